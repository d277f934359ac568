// The level music schedule over streams whose position the test moves.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "audio/audio.h"
#include "audio/level_music.h"

namespace {

// A stream that stands where the test puts it and counts what it was asked.
class C_TEST_STREAM final : public C_AUDIO_STREAM {
public:
    explicit C_TEST_STREAM(const char* file) : C_AUDIO_STREAM(file) {}

    uint64_t position = 0;
    uint64_t duration = 10'000'000;
    int rewinds = 0;
    int starts = 0;

protected:
    void StartPlaying() override { ++starts; }
    void StopPlaying() override {}
    void SeekToStart() override {
        ++rewinds;
        position = 0;
    }
    void ApplyVolume(int32_t) override {}
    uint64_t CurrentPosition() const override { return position; }
    uint64_t Duration() const override { return duration; }
};

// Opens a test stream for every file named in FILES; keeps a view of each one it opened.
class C_TEST_AUDIO final : public C_AUDIO {
public:
    std::set<std::string> files;
    std::map<std::string, C_TEST_STREAM*> opened;

    std::unique_ptr<C_AUDIO_STREAM> OpenStream(const char* file) override {
        if (files.count(file) == 0) {
            return nullptr;
        }
        auto stream = std::make_unique<C_TEST_STREAM>(file);
        opened[file] = stream.get();
        return stream;
    }
    const char* Name() const override { return "test"; }

protected:
    std::unique_ptr<C_AUDIO_EFFECT> MakeEffect(const char*) override { return nullptr; }
    void ApplySoundVolume(int32_t) override {}
};

constexpr int32_t kMusicVolume = -1500;

class LevelMusic : public ::testing::Test {
protected:
    // Opens the music (when WITH_MUSIC) and the ambience, and starts the ambience, as a level
    // load does.
    void Load(bool withMusic) {
        m_audio.files = {"Ambience.wma"};
        if (withMusic) {
            m_audio.files.insert("Music.wma");
        }
        EXPECT_EQ(m_music.OpenMusic("Music.wma"), withMusic);
        ASSERT_TRUE(m_music.OpenAmbience("Ambience.wma"));
        m_music.StartAmbience();
        m_ambience = m_audio.opened["Ambience.wma"];
        m_stream = withMusic ? m_audio.opened["Music.wma"] : nullptr;
    }

    C_TEST_AUDIO m_audio;
    C_LEVEL_MUSIC m_music{m_audio, kMusicVolume};
    C_TEST_STREAM* m_ambience = nullptr;
    C_TEST_STREAM* m_stream = nullptr;
};

TEST_F(LevelMusic, OpenedMusicIsSilentAndStoppedAndTheAmbiencePlaysFull) {
    Load(true);
    EXPECT_FALSE(m_music.MusicPlaying());
    EXPECT_FALSE(m_stream->IsPlaying());
    EXPECT_EQ(m_stream->Volume(), kSilentVolume);
    EXPECT_TRUE(m_ambience->IsPlaying());
    EXPECT_EQ(m_ambience->Volume(), kFullVolume);
}

TEST_F(LevelMusic, StartMusicStopsTheAmbienceAndPlaysTheMusicFromItsStart) {
    Load(true);
    m_stream->position = 4'000'000;
    m_music.StartMusic();
    EXPECT_TRUE(m_music.MusicPlaying());
    EXPECT_EQ(m_stream->rewinds, 1);
    EXPECT_EQ(m_stream->position, 0u);
    EXPECT_TRUE(m_stream->IsPlaying());
    EXPECT_EQ(m_stream->Volume(), kMusicVolume);
    EXPECT_FALSE(m_ambience->IsPlaying());
    EXPECT_EQ(m_ambience->Volume(), kSilentVolume);

    // Asked again while it plays: nothing happens, the music is not rewound.
    m_stream->position = 2'000'000;
    m_music.StartMusic();
    EXPECT_EQ(m_stream->rewinds, 1);
    EXPECT_EQ(m_stream->starts, 1);
    EXPECT_EQ(m_stream->position, 2'000'000u);
}

TEST_F(LevelMusic, WithoutMusicTheAmbienceStopsAndStaysSilent) {
    Load(false);
    EXPECT_EQ(m_music.Music(), nullptr);
    m_music.StartMusic();
    EXPECT_FALSE(m_music.MusicPlaying());
    EXPECT_FALSE(m_ambience->IsPlaying());
    EXPECT_EQ(m_ambience->Volume(), kSilentVolume);
    // The schedule keeps asking and the ambience stays stopped.
    m_music.ScheduleMusic(400'000);
    m_music.ScheduleMusic(400'016);
    EXPECT_FALSE(m_music.MusicPlaying());
    EXPECT_FALSE(m_ambience->IsPlaying());
    m_music.StopMusic();
    EXPECT_TRUE(m_ambience->IsPlaying());
}

TEST_F(LevelMusic, ScheduleStartsTheMusicSixMinutesAfterTheStartAndAfterEachEnd) {
    Load(true);
    m_music.ScheduleMusic(0);
    m_music.ScheduleMusic(C_LEVEL_MUSIC::kMusicPause);
    EXPECT_FALSE(m_music.MusicPlaying());
    m_music.ScheduleMusic(C_LEVEL_MUSIC::kMusicPause + 1);
    ASSERT_TRUE(m_music.MusicPlaying());

    // Playing: the position is read each frame; at the end the ambience resumes at once, from
    // where the music stopped it, at full volume.
    m_stream->position = 3'000'000;
    m_ambience->position = 7'000'000;
    m_music.ScheduleMusic(370'000);
    EXPECT_EQ(m_music.LastMusicPosition(), 3'000'000u);
    EXPECT_TRUE(m_music.MusicPlaying());
    m_stream->position = m_stream->duration;
    m_music.ScheduleMusic(420'000);
    EXPECT_FALSE(m_music.MusicPlaying());
    EXPECT_EQ(m_music.LastMusicEnd(), 420'000u);
    EXPECT_FALSE(m_stream->IsPlaying());
    EXPECT_EQ(m_stream->Volume(), kSilentVolume);
    EXPECT_TRUE(m_ambience->IsPlaying());
    EXPECT_EQ(m_ambience->Volume(), kFullVolume);
    EXPECT_EQ(m_ambience->rewinds, 0);

    m_music.ScheduleMusic(420'000 + C_LEVEL_MUSIC::kMusicPause);
    EXPECT_FALSE(m_music.MusicPlaying());
    m_music.ScheduleMusic(420'000 + C_LEVEL_MUSIC::kMusicPause + 1);
    EXPECT_TRUE(m_music.MusicPlaying());
}

TEST_F(LevelMusic, AmbienceLoopsWhileNoMusicPlaysAndNotBeforeItsEnd) {
    Load(true);
    m_ambience->position = m_ambience->duration - 1;
    m_music.ScheduleMusic(1000);
    EXPECT_EQ(m_ambience->rewinds, 0);
    m_ambience->position = m_ambience->duration;
    m_music.ScheduleMusic(1016);
    EXPECT_EQ(m_ambience->rewinds, 1);
    EXPECT_EQ(m_ambience->position, 0u);

    // A stream of unknown length never counts as ended.
    m_ambience->duration = 0;
    m_ambience->position = 5;
    m_music.ScheduleMusic(1032);
    EXPECT_EQ(m_ambience->rewinds, 1);
}

TEST_F(LevelMusic, NothingStartsTheMusicWhileTheGameDoesNotRun) {
    Load(true);
    m_music.SetGameRunning(false);
    m_music.StartMusic();
    m_music.ScheduleMusic(1'000'000);
    EXPECT_FALSE(m_music.MusicPlaying());
    EXPECT_TRUE(m_ambience->IsPlaying());
}

TEST_F(LevelMusic, CloseSilencesAndStopsBothStreams) {
    Load(true);
    m_music.StartMusic();
    m_music.Close();
    EXPECT_FALSE(m_music.MusicPlaying());
    EXPECT_EQ(m_music.Music(), nullptr);
    EXPECT_EQ(m_music.Ambience(), nullptr);
    // Asking for music with no streams left changes nothing and does not crash.
    m_music.StartMusic();
    m_music.ScheduleMusic(2'000'000);
    m_music.StopMusic();
    EXPECT_FALSE(m_music.MusicPlaying());
}

}  // namespace
