// vorntool bake over copies of level folders, run in-process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The demo's level 1 baked from its own files gives the very bytes the generator wrote: the
// same renderer, and the ground list read as the game reads it.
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
    for (const char* picture : {"Screen.bmp", "Loading.tga", "Click.vz"}) {
        const std::string baked = Bytes(m_folder / picture);
        EXPECT_FALSE(baked.empty()) << picture;
        EXPECT_TRUE(baked == Bytes(level / picture)) << picture << " differs";
    }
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
    CopyLevel(fs::path(VORN_FIXTURES_DIR) / "level/levels/room");
    const std::string dir = m_folder.string();
    std::ofstream(m_folder / "Cam.vz", std::ios::binary) << "not compressed";
    struct C_CASE {
        std::vector<std::string> args;
        int status;
    };
    const C_CASE cases[] = {
        {{dir}, 1},                       // a camera that does not expand
        {{dir + "/Level.x"}, 1},          // not a folder
        {{}, 2},                          // no folder
        {{dir, "--clear", "12345"}, 2},   // a colour of five digits
        {{dir, "--clear", "12345G"}, 2},  // and one that is not hexadecimal
        {{dir, dir}, 2},                  // two folders
    };
    for (const C_CASE& c : cases) {
        const C_TOOL_RUN run = RunToolCommand(kBakeCommand, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        // One line of error, or the usage line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(m_folder / "Screen.bmp"));
    EXPECT_FALSE(fs::exists(m_folder / "Loading.tga"));
    EXPECT_FALSE(fs::exists(m_folder / "Click.vz"));
}

}  // namespace
