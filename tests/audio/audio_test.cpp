// Volumes, effect file names, the silent audio and the level sound list.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/audio.h"
#include "audio/silent_audio.h"
#include "audio/sound_list.h"

namespace {

// Checks two plain rules from tables of cases, the gain of a volume and which file names count as
// effects, then drives the silent audio through a fixture. Each fixture test writes small files to
// a folder of its own, makes effects and streams from them and reads the results back from play
// states, counters and the list of recent starts. The sound list test plays through the same
// audio, so that list shows which file a name really started.
TEST(AudioVolume, GainIsTenToTheVolumeOverTwoThousandAndSilenceIsZero) {
    struct C_CASE {
        int32_t volume;
        float gain;
    };
    // -1500 gives 10^(-0.75), about 0.178. The ends leave the formula: -10000 would give 1e-5 but
    // must be exactly silent, and 500 would give 1.78 but is held at 1.
    const C_CASE cases[] = {
        {0, 1.0f},
        {-2000, 0.1f},
        {-6000, 0.001f},
        {-1500, 0.17782794f},
        {-9000, 3.1622777e-5f},
        {-10000, 0.0f},
        {-20000, 0.0f},
        {500, 1.0f},
    };
    for (const C_CASE& c : cases) {
        // The band scales with the gain, so small gains are checked as strictly as large ones;
        // where the gain is 0 it shrinks to 1e-9, which a leftover 1e-5 would fail.
        EXPECT_NEAR(GainOfVolume(c.volume), c.gain, c.gain * 1e-4f + 1e-9f) << c.volume;
    }
}

TEST(AudioEffectName, OnlyExtensionsBeginningWithWLoad) {
    struct C_CASE {
        const char* file;
        bool effect;
    };
    // What counts is the first letter after the last dot of the name itself, in either case:
    // "a.b.w" passes, while a dot in a folder, as in "Sounds.wav\\Step", gives the file no
    // extension.
    const C_CASE cases[] = {
        {"Step.wav", true},
        {"Step.WAV", true},
        {"Step.wma", true},
        {"Step.mp3", false},
        {"Step", false},
        {"Step.", false},
        {"..\\Data\\Levels\\Level01\\Sounds\\Step", false},
        {"Sounds.wav\\Step", false},
        {"a.b.w", true},
    };
    for (const C_CASE& c : cases) {
        EXPECT_EQ(IsEffectFileName(c.file), c.effect) << c.file;
    }
}

class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture do not see each
        // other's files.
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // A file of FOLDER that exists (its bytes are never decoded by the silent audio).
    std::string Make(const char* name) {
        const std::string path = (m_folder / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path) << "RIFF";
        return path;
    }
    // Gives a path in the same folder without creating anything there.
    std::string Missing(const char* name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
    C_SILENT_AUDIO m_audio;
};

TEST_F(SilentAudio, MakesEffectsAndStreamsOnlyOfFilesThatExist) {
    EXPECT_NE(m_audio.LoadEffect(Make("Door.wav").c_str()), nullptr);
    EXPECT_EQ(m_audio.LoadEffect(Missing("Gone.wav").c_str()), nullptr);
    // This file exists, so the null comes from its extension alone.
    EXPECT_EQ(m_audio.LoadEffect(Make("Door.mp3").c_str()), nullptr);
    EXPECT_EQ(m_audio.LoadEffect(nullptr), nullptr);
    EXPECT_NE(m_audio.OpenStream(Make("Music.wma").c_str()), nullptr);
    EXPECT_EQ(m_audio.OpenStream(Missing("Ambience.wma").c_str()), nullptr);
    EXPECT_EQ(m_audio.OpenStream(nullptr), nullptr);
    // A folder is not a file.
    EXPECT_EQ(m_audio.OpenStream(m_folder.string().c_str()), nullptr);
}

TEST_F(SilentAudio, StreamReportsWhatWouldPlayAndNeverAdvances) {
    const std::unique_ptr<C_AUDIO_STREAM> stream = m_audio.OpenStream(Make("Music.wma").c_str());
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->IsPlaying());
    stream->SetVolume(-1500);
    stream->Play();
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_EQ(stream->Volume(), -1500);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(stream->ReadPosition(), 0u);
        stream->LoopIfEnded();
        EXPECT_FALSE(stream->AtEnd());
    }
    stream->Stop();
    EXPECT_FALSE(stream->IsPlaying());
}

TEST_F(SilentAudio, RemembersTheLastEffectsStartedOldestFirst) {
    const std::string door = Make("Door.wav");
    const std::string step = Make("Step.wav");
    const std::unique_ptr<C_AUDIO_EFFECT> doorEffect = m_audio.LoadEffect(door.c_str());
    const std::unique_ptr<C_AUDIO_EFFECT> stepEffect = m_audio.LoadEffect(step.c_str());
    ASSERT_NE(doorEffect, nullptr);
    ASSERT_NE(stepEffect, nullptr);
    stepEffect->LoopForever();
    EXPECT_EQ(stepEffect->Repeats(), C_AUDIO_EFFECT::kRepeatForever);

    // The second start of the same effect gets an entry of its own: door, step, step.
    doorEffect->Play();
    stepEffect->Play();
    stepEffect->Play();
    EXPECT_EQ(stepEffect->PlaysSinceStop(), 2u);
    ASSERT_EQ(m_audio.RecentEffects().size(), 3u);
    EXPECT_EQ(m_audio.RecentEffects().front(), door);
    EXPECT_EQ(m_audio.RecentEffects().back(), step);
    stepEffect->Stop();
    EXPECT_EQ(stepEffect->PlaysSinceStop(), 0u);

    // As many further starts as the list can hold push out the door, so the oldest entry is now a
    // step and the size stays at the limit.
    for (size_t i = 0; i < C_AUDIO::kRecentEffects; ++i) {
        stepEffect->Play();
    }
    EXPECT_EQ(m_audio.RecentEffects().size(), C_AUDIO::kRecentEffects);
    EXPECT_EQ(m_audio.RecentEffects().front(), step);

    m_audio.SetSoundVolume(-600);
    EXPECT_EQ(m_audio.SoundVolume(), -600);
}

TEST_F(SilentAudio, SoundListPlaysByExactNameAndALaterEntryReplaces) {
    const std::string door = Make("Door.wav");
    const std::string knock = Make("Knock.wav");
    C_SOUND_LIST list;
    EXPECT_TRUE(list.Add(m_audio, "DOOR", door.c_str()));
    EXPECT_FALSE(list.Add(m_audio, "BELL", Missing("Bell.wav").c_str()));
    EXPECT_FALSE(list.Add(m_audio, "MP3", Make("Tune.mp3").c_str()));
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_TRUE(list.Add(m_audio, "DOOR", knock.c_str()));
    EXPECT_EQ(list.Size(), 1u);

    EXPECT_EQ(list.Find("door"), nullptr);
    EXPECT_FALSE(list.Play("BELL"));
    // A single recent entry also shows that the failed "BELL" above started nothing.
    ASSERT_TRUE(list.Play("DOOR"));
    ASSERT_EQ(m_audio.RecentEffects().size(), 1u);
    EXPECT_EQ(m_audio.RecentEffects().back(), knock);
}

}  // namespace
