// vorntool sound and sounds, run in-process over files the test makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/wave_file.h"
#include "tests/tools/tool_command_runner.h"

// Drives the two sound commands through RunToolCommand and checks the exit status, the error text
// and what each produces: a wave file from one, a line of JSON from the other. The fixture makes a
// folder for each test, and the tests fill it with waves from EncodeWave16, so every expected
// level and length follows from numbers in the test itself. Status 0 is success, 1 a file or
// folder that fails, and 2 a wrong command line.
extern const C_TOOL_COMMAND kSoundCommand;
extern const C_TOOL_COMMAND kSoundsCommand;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The 16-bit samples of a wave file EncodeWave16 wrote.
std::vector<int16_t> Samples(const std::string& wave) {
    // The samples start after a 44-byte header. WAVE must be at least that long, because the
    // subtraction is unsigned and would wrap to a huge count.
    std::vector<int16_t> samples((wave.size() - 44) / 2);
    std::memcpy(samples.data(), wave.data() + 44, samples.size() * 2);
    return samples;
}

class SoundCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture never see each other's
        // files.
        m_folder = fs::path(::testing::TempDir()) / "sound_commands" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_folder / "Sounds");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // A wave file of FRAMES frames of LEVEL at FORMAT.
    std::string Wave(const std::string& name, size_t frames, C_SOUND_FORMAT format,
                     float level = 0.5f) {
        const fs::path path = m_folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a command opens the file.
        std::ofstream(path, std::ios::binary) << EncodeWave16(
            std::vector<float>(frames * static_cast<size_t>(format.channels), level), format);
        return path.string();
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }
    std::string Out() const { return (m_folder / "out.wav").string(); }

    fs::path m_folder;
};

TEST_F(SoundCommands, SoundWritesTheMixAtTheVolumeAtTheMixersRateOfTheSoundsLength) {
    struct C_CASE {
        C_SOUND_FORMAT format;
        const char* name;
        const char* volume;
        float level;
    };
    // The volume is in hundredths of a decibel, a gain of 10^(volume/2000): -2000 gives 0.1, so
    // 0.5 becomes 0.05, and -600 gives 0.50118723. The lowest, -10000, is expected as silence.
    const C_CASE cases[] = {
        {{44100, 2}, "full.wav", "0", 0.5f},
        {{22050, 1}, "mono.wav", "-2000", 0.05f},
        {{48000, 2}, "quiet.wav", "-10000", 0.0f},
        // Not an effect's extension: played as a stream, the same way.
        {{32000, 1}, "stream.ogx", "-600", 0.5f * 0.50118723f},
    };
    for (const C_CASE& c : cases) {
        // As many frames as the rate make one second whatever the format, so each output should
        // hold 44100 stereo frames, which is 88200 samples.
        const std::string in = Wave(c.name, static_cast<size_t>(c.format.rate), c.format);
        const C_TOOL_RUN run = RunToolCommand(kSoundCommand, {in, Out(), "--volume", c.volume});
        // Stops the test here on failure, since Samples needs a complete file to read.
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::string wave = ReadFile(Out());
        EXPECT_EQ(wave.substr(0, 4), "RIFF");
        const std::vector<int16_t> samples = Samples(wave);
        EXPECT_NEAR(static_cast<double>(samples.size()), 2 * 44100.0, 2.0) << c.name;
        // Half a second in, well past the ramp at the start, where the level is steady.
        const int16_t middle = samples[samples.size() / 2];
        EXPECT_NEAR(middle, c.level * 32767, 3.0) << c.name;
        // Ramped in: the first frame rises by no more than a full-scale ramp's step.
        EXPECT_LE(std::abs(samples[0]), 0.5 * 32767 / (44100 * C_MIXER::kRampMs / 1000) + 1)
            << c.name;
    }
}

TEST_F(SoundCommands, BrokenInputIsOneLineAndNoOutput) {
    std::string garbled = EncodeWave16(std::vector<float>(2000, 0.5f), {44100, 2});
    // Overwrites the WAVE form type and the id of the first chunk. The leading RIFF and the file's
    // length stay as they were.
    garbled.replace(8, 8, "JUNKJUNK");
    Write("garbled.wav", garbled);
    Write("text.wav", "// not a sound at all\n");
    // The last two are a file that was never written and the folder SetUp made.
    const std::string cases[] = {"garbled.wav", "text.wav", "missing.wav", "Sounds"};
    for (const std::string& name : cases) {
        const C_TOOL_RUN run = RunToolCommand(kSoundCommand, {(m_folder / name).string(), Out()});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(Out())) << name;
    }
    // None of these files exist, yet the status is 2 and not 1: the arguments are judged before
    // any file is opened.
    const std::vector<std::vector<std::string>> usage = {{},
                                                         {"a.wav"},
                                                         {"a.wav", "b.wav", "--volume"},
                                                         {"a.wav", "b.wav", "--volume", "x"},
                                                         {"a.wav", "b.wav", "--loud"}};
    for (const auto& args : usage) {
        EXPECT_EQ(RunToolCommand(kSoundCommand, args).status, 2) << args.size();
    }
}

TEST_F(SoundCommands, SoundsListsTheLevelsSoundsAndTellsWhatDoesNotOpen) {
    // 4410 frames at 22050 Hz last 200 ms, the durationMs expected below.
    Wave("Sounds/Door.wav", 4410, {22050, 1});
    Wave("Sounds/Key.wav", 44100, {44100, 2});
    // The bytes are a valid wave, so it is the mp3 extension that keeps this one from opening.
    Write("Sounds/Tune.mp3", EncodeWave16(std::vector<float>(100, 0.1f), {44100, 1}));
    fs::create_directories(m_folder / "Sounds" / "Ambience");
    Wave("Sounds/Ambience/Ambience.wma", 22050, {22050, 1});
    // Three spellings of an entry: as a call with quotes, in lower case without punctuation, and
    // bare. File names are relative to the Sounds folder.
    Write("Sounds.arL",
          "// the level's effects\n"
          "ARFROMFILE(\"Door.wav\", DOOR);\n"
          "arfromfile Key.wav KEY\n"
          "ARFROMFILE Tune.mp3 TUNE\n");
    C_TOOL_RUN run = RunToolCommand(kSoundsCommand, {m_folder.string()});
    // One sound that does not open makes the status 1, but the whole list is still printed, in the
    // file's order and without a duration for that sound.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "{\"sounds\":["
              "{\"name\":\"DOOR\",\"file\":\"Sounds/Door.wav\",\"opens\":true,\"durationMs\":200},"
              "{\"name\":\"KEY\",\"file\":\"Sounds/Key.wav\",\"opens\":true,\"durationMs\":1000},"
              "{\"name\":\"TUNE\",\"file\":\"Sounds/Tune.mp3\",\"opens\":false}],"
              "\"ambience\":{\"present\":true,\"opens\":true,\"durationMs\":1000},"
              "\"music\":{\"present\":false,\"opens\":false}}\n");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("Tune.mp3"), std::string::npos) << run.err;

    // Replaces the list. Tune.mp3 is still in the folder but no longer listed, and there is still
    // no music, so neither counts as a failure.
    Write("Sounds.arL", "ARFROMFILE Door.wav DOOR\n");
    run = RunToolCommand(kSoundsCommand, {m_folder.string()});
    EXPECT_EQ(run.status, 0) << run.err;

    run = RunToolCommand(kSoundsCommand, {(m_folder / "nowhere").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
