// The level music schedule over our mixer pulled frame by frame, as vorntool play runs it: the
// streams end because their sound was mixed, not because a test moved them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/level_music.h"
#include "audio/mixer.h"
#include "audio/wave_file.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFrameMs = 20;
constexpr uint64_t kFrameTime = kFrameMs * 10'000;
constexpr int32_t kMusicVolume = -1500;
// 0.3 s of ambience at 0.25 and 0.5 s of music at 0.5, so that each one's level shows whose
// sound is heard.
constexpr float kAmbienceLevel = 0.25f;
constexpr float kMusicLevel = 0.5f;

class MusicSchedule : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::path(::testing::TempDir()) / "music_schedule" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_folder);
        Write("Ambience.wav", 0.3, kAmbienceLevel);
        Write("Music.wav", 0.5, kMusicLevel);
        m_mixer.StartCapture();
        ASSERT_TRUE(m_music.OpenMusic((m_folder / "Music.wav").c_str()));
        ASSERT_TRUE(m_music.OpenAmbience((m_folder / "Ambience.wav").c_str()));
        m_music.StartAmbience();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void Write(const char* name, double seconds, float level) {
        const auto frames = static_cast<size_t>(seconds * 44100);
        std::ofstream(m_folder / name, std::ios::binary)
            << EncodeWave16(std::vector<float>(frames * 2, level), {44100, 2});
    }
    // One frame of the game at game time T: the schedule, then the frame's sound mixed.
    void Frame() {
        m_music.ScheduleMusic(m_t);
        m_mixer.Advance(kFrameMs);
        m_t += kFrameMs;
    }
    // The last sample mixed.
    float Heard() const { return m_mixer.Captured().back(); }

    fs::path m_folder;
    C_MIXER m_mixer{C_SOUND_FORMAT{}, E_MIXER_DRIVE::kPulled};
    C_LEVEL_MUSIC m_music{m_mixer, kMusicVolume};
    uint32_t m_t = 0;
};

TEST_F(MusicSchedule, TheAmbienceLoopsWithinAFrameOfItsEndWhileNoMusicPlays) {
    const C_AUDIO_STREAM& ambience = *m_music.Ambience();
    int loops = 0;
    uint64_t previous = 0;
    for (int frame = 0; frame < 100; ++frame) {
        Frame();
        const uint64_t position = ambience.StoredPosition();
        if (position < previous) {
            ++loops;
            // Read at its end in one frame, started again from the top in the next.
            EXPECT_EQ(previous, 3'000'000u);
            EXPECT_LE(position, kFrameTime);
        } else if (frame > 0) {
            EXPECT_LE(position - previous, kFrameTime);
        }
        previous = position;
    }
    // 2 s of 0.3 s loops.
    EXPECT_EQ(loops, 6);
    EXPECT_TRUE(ambience.IsPlaying());
    EXPECT_NEAR(Heard(), kAmbienceLevel, 1e-4f);
}

TEST_F(MusicSchedule, TheTimerStartsTheMusicAndItsEndBringsTheAmbienceBackWhereItStopped) {
    for (int frame = 0; frame < 7; ++frame) {
        Frame();
    }
    // The music's pause is counted in game time: jump to its last frame.
    m_t = C_LEVEL_MUSIC::kMusicPause;
    Frame();
    EXPECT_FALSE(m_music.MusicPlaying());
    const uint64_t stoppedAt = m_music.Ambience()->StoredPosition();
    Frame();
    ASSERT_TRUE(m_music.MusicPlaying());
    Frame();
    EXPECT_NEAR(Heard(), kMusicLevel * GainOfVolume(kMusicVolume), 1e-4f);

    // The schedule reads the music's position each frame: the frames mixed since its start.
    uint64_t lastPosition = m_music.LastMusicPosition();
    EXPECT_EQ(lastPosition, kFrameTime);
    while (m_music.MusicPlaying() && m_t < 400'000) {
        Frame();
        if (m_music.MusicPlaying()) {
            EXPECT_EQ(m_music.LastMusicPosition(), lastPosition + kFrameTime);
            lastPosition = m_music.LastMusicPosition();
        }
    }
    ASSERT_FALSE(m_music.MusicPlaying());
    const uint32_t ended = m_t - kFrameMs;
    EXPECT_EQ(m_music.LastMusicEnd(), ended);
    EXPECT_EQ(m_music.LastMusicPosition(), 5'000'000u);
    // In the frame the music ended the ambience took over at full volume, from where the
    // music had stopped it (plus the few ms its stop's ramp played on).
    const C_AUDIO_STREAM& ambience = *m_music.Ambience();
    EXPECT_TRUE(ambience.IsPlaying());
    EXPECT_EQ(ambience.Volume(), kFullVolume);
    Frame();
    EXPECT_NEAR(Heard(), kAmbienceLevel, 1e-4f);
    const uint64_t ramp = C_MIXER::kRampMs * 10'000;
    EXPECT_GE(ambience.StoredPosition(), stoppedAt + kFrameTime);
    EXPECT_LE(ambience.StoredPosition(), stoppedAt + kFrameTime + ramp + kFrameTime);

    // The next start is six minutes after the end.
    m_t = ended + C_LEVEL_MUSIC::kMusicPause;
    Frame();
    EXPECT_FALSE(m_music.MusicPlaying());
    Frame();
    EXPECT_TRUE(m_music.MusicPlaying());
}

TEST_F(MusicSchedule, AnActionStartingTheMusicWhileItPlaysChangesNothing) {
    Frame();
    m_music.StartMusic();
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    const uint64_t position = m_music.LastMusicPosition();
    m_music.StartMusic();
    Frame();
    EXPECT_EQ(m_music.LastMusicPosition(), position + kFrameTime);
}

}  // namespace
