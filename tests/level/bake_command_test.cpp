// vorntool bake over copies of level folders, run in-process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "tests/tools/tool_command_runner.h"
#include "tools/vorntool/tool_command.h"

extern const C_TOOL_COMMAND kBakeCommand;

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of a level folder that a test bakes into, without the pictures it had.
class BakeCommand : public testing::Test {
protected:
    void TearDown() override { fs::remove_all(m_folder); }
    void CopyLevel(const fs::path& from) {
        m_folder = fs::path(testing::TempDir()) / ("bake_" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::copy(from, m_folder, fs::copy_options::recursive);
        for (const char* picture : {"Screen.bmp", "Loading.tga", "Click.vz"}) {
            fs::remove(m_folder / picture);
        }
    }
    fs::path m_folder;
};

// The demo's level 1 baked from its own files gives the very background and click map the
// generator wrote (the same renderer, and the ground list read as the game reads it), and a
// loading picture that is that background in the half-light (the generator draws the study's
// from a scene of its own, with the door shut).
TEST_F(BakeCommand, GivesTheGeneratedPicturesOfLevelOne) {
    const fs::path level = fs::path(VORN_BINARY_DIR) / "dist/Data/Levels/Level01";
    if (!fs::is_directory(level)) {
        GTEST_SKIP() << "the demo data has not been generated into " << level;
    }
    CopyLevel(level);
    const C_TOOL_RUN run = RunToolCommand(kBakeCommand, {m_folder.string(), "--clear", "141018"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "{\"written\":[\"Screen.bmp\",\"Loading.tga\",\"Click.vz\"],"
              "\"ground\":[\"Floor\",\"Rug\",\"Ramp\",\"Upper\"]}\n");
    for (const char* picture : {"Screen.bmp", "Click.vz"}) {
        const std::string baked = Bytes(m_folder / picture);
        EXPECT_FALSE(baked.empty()) << picture;
        EXPECT_TRUE(baked == Bytes(level / picture)) << picture << " differs";
    }
    const std::unique_ptr<C_PICTURE> screen =
        PictureFromFile((m_folder / "Screen.bmp").string().c_str());
    const std::unique_ptr<C_PICTURE> loading =
        PictureFromFile((m_folder / "Loading.tga").string().c_str());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->Width(), 1024u);
    ASSERT_EQ(loading->Height(), 768u);
    int wrong = 0;
    for (uint32_t y = 0; y < 768; ++y) {
        for (uint32_t x = 0; x < 1024; ++x) {
            const uint32_t s = screen->GetArgb(x, y);
            const uint32_t dusk = 0xFF000000u | ((s >> 16 & 0xFF) * 2 / 5 + 6) << 16 |
                                  ((s >> 8 & 0xFF) * 2 / 5 + 10) << 8 | ((s & 0xFF) * 2 / 5 + 18);
            wrong += loading->GetArgb(x, y) != dusk;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Without a ground list there is nothing to click on: the background and the loading picture
// are made, and no click map.
TEST_F(BakeCommand, MakesNoClickMapWithoutGrounds) {
    CopyLevel(fs::path(VORN_FIXTURES_DIR) / "level/levels/room");
    fs::remove(m_folder / "Grounds.vni");
    const C_TOOL_RUN run = RunToolCommand(kBakeCommand, {m_folder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "{\"written\":[\"Screen.bmp\",\"Loading.tga\"],\"ground\":[]}\n");
    // 1024 x 768 at 24 bits, rows padded to 4 bytes: 54 bytes of headers and 2359296 of pixels.
    EXPECT_EQ(fs::file_size(m_folder / "Screen.bmp"), 54u + 1024u * 768u * 3u);
    EXPECT_TRUE(fs::exists(m_folder / "Loading.tga"));
    EXPECT_FALSE(fs::exists(m_folder / "Click.vz"));
}

// What cannot be baked is one line and exit 1, a wrong command line exit 2, and nothing is
// written either way.
TEST_F(BakeCommand, RefusesWhatCannotBeBaked) {
    struct C_CASE {
        const char* spoilt;  // a file of the folder written over, or null
        const char* text;
        std::vector<std::string> args;  // after the folder
        int status;
    };
    const C_CASE cases[] = {
        {"Level.x", "not a scene", {}, 1},
        {"Cam.vz", "not compressed", {}, 1},
        {"Lights.vz", "", {}, 1},
        {nullptr, nullptr, {"--clear", "12345"}, 2},   // a colour of five digits
        {nullptr, nullptr, {"--clear", "12345G"}, 2},  // and one that is not hexadecimal
        {nullptr, nullptr, {"--clear"}, 2},
        {nullptr, nullptr, {"elsewhere"}, 2},  // two folders
    };
    for (const C_CASE& c : cases) {
        CopyLevel(fs::path(VORN_FIXTURES_DIR) / "level/levels/room");
        if (c.spoilt != nullptr) {
            std::ofstream(m_folder / c.spoilt, std::ios::binary) << c.text;
        }
        std::vector<std::string> args = {m_folder.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const C_TOOL_RUN run = RunToolCommand(kBakeCommand, args);
        const std::string what = c.spoilt ? c.spoilt : args.back();
        EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << what << ": " << run.out;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
        for (const char* picture : {"Screen.bmp", "Loading.tga", "Click.vz"}) {
            EXPECT_FALSE(fs::exists(m_folder / picture)) << what << ": " << picture;
        }
    }
    // Not a folder, and no folder at all.
    EXPECT_EQ(RunToolCommand(kBakeCommand, {(m_folder / "Level.x").string()}).status, 1);
    EXPECT_EQ(RunToolCommand(kBakeCommand, {}).status, 2);
}

}  // namespace
