// A level's sound-list file, line by line, read as the level reads it and loaded into the
// sound list as the running game loads it, over real files and our mixer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_list.h"
#include "audio/wave_file.h"
#include "level/vorn_level.h"

namespace {

namespace fs = std::filesystem;

class SoundListFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::path(::testing::TempDir()) / "sound_list_file";
        fs::create_directories(m_folder / "sub");
        const std::string wave = EncodeWave16(std::vector<float>(200, 0.25f), {22050, 1});
        for (const char* name : {"a.wav", "c.WAV", "sub/b.wav", "f g.wav", "g.wav", "d.mp3"}) {
            std::ofstream(m_folder / name, std::ios::binary) << wave;
        }
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
    C_MIXER m_mixer{C_SOUND_FORMAT{}, E_MIXER_DRIVE::kPulled};
};

TEST_F(SoundListFile, EveryRuleOfTheFormatLineByLine) {
    struct C_CASE {
        std::string text;
        // Name -> file under the folder, of what the list holds after loading.
        std::map<std::string, std::string> sounds;
    };
    std::vector<C_CASE> cases = {
        {"ARFROMFILE(\"a.wav\", A);", {{"A", "a.wav"}}},
        {"ARFROMFILE a.wav A", {{"A", "a.wav"}}},
        {"arFromFile\ta.wav\tA\r\n", {{"A", "a.wav"}}},
        {"ARFROMFILE=a.wav;A", {{"A", "a.wav"}}},
        {"ARFROMFILE a.wav A and more words", {{"A", "a.wav"}}},
        {"  ARFROMFILE c.WAV C // the comment is cut off", {{"C", "c.WAV"}}},
        // A single slash is part of the file name; the first "//" starts the comment.
        {"ARFROMFILE sub/b.wav B", {{"B", "sub/b.wav"}}},
        {"ARFROMFILE a.wav A// B", {{"A", "a.wav"}}},
        {"ARFROMFILE a.wav //A", {}},
        {"// ARFROMFILE a.wav A", {}},
        {"", {}},
        {"\r\n\r\n", {}},
        {"PLAYSOUND a.wav A", {}},
        {"ARFROMFILES a.wav A", {}},
        {"ARFROMFILE a.wav", {}},
        {"ARFROMFILE", {}},
        // A double quote separates, and so does a blank inside quotes: the file is "f", which
        // has no extension, under the name "g.wav".
        {"ARFROMFILE(\"f g.wav\", F);", {}},
        {"ARFROMFILE\"a.wav\"A", {{"A", "a.wav"}}},
        // Only extensions that begin with w load; missing files are skipped.
        {"ARFROMFILE d.mp3 D", {}},
        {"ARFROMFILE missing.wav M", {}},
        {"ARFROMFILE sub A", {}},
        // Names are exact; a later entry of a name replaces an earlier one, when it loads.
        {"ARFROMFILE a.wav A\nARFROMFILE c.WAV a", {{"A", "a.wav"}, {"a", "c.WAV"}}},
        {"ARFROMFILE a.wav A\nARFROMFILE c.WAV A", {{"A", "c.WAV"}}},
        {"ARFROMFILE a.wav A\nARFROMFILE missing.wav A\nARFROMFILE d.mp3 A", {{"A", "a.wav"}}},
    };
    // A line past 1023 characters is cut there: its words beyond are lost.
    cases.push_back({"ARFROMFILE a.wav" + std::string(1100, ' ') + "TOO_FAR\nARFROMFILE c.WAV C",
                     {{"C", "c.WAV"}}});
    const std::string folder = m_folder.string() + "/";
    for (const C_CASE& c : cases) {
        const std::string& text = c.text;
        C_SOUND_LIST list;
        for (const C_LEVEL_SOUND& sound :
             ReadSoundList(text.data(), static_cast<uint32_t>(text.size()), folder)) {
            list.Add(m_mixer, sound.name, sound.file.c_str());
        }
        EXPECT_EQ(list.Size(), c.sounds.size()) << c.text;
        for (const auto& [name, file] : c.sounds) {
            const C_AUDIO_EFFECT* effect = list.Find(name);
            ASSERT_NE(effect, nullptr) << c.text << ": " << name;
            EXPECT_EQ(effect->File(), folder + file) << c.text;
        }
    }
}

}  // namespace
