// vorntool check over the build's demo levels, each clean, and check --coverage over hand-made
// levels: the report and its JSON form, the findings of several levels, and the refusals.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/tool_command_runner.h"
#include "tools/vorntool/tool_command.h"

extern const C_TOOL_COMMAND kCheckCommand;

namespace {

namespace fs = std::filesystem;

std::string Level(const char* name) {
    return std::string(VORN_FIXTURES_DIR) + "/level/levels/" + name;
}

// A copy of the room fixture with a script of its own.
class CoverageOfARoom : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::path(testing::TempDir()) / ("check_coverage_" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::copy(Level("room"), m_folder, fs::copy_options::recursive);
        std::ofstream(m_folder / "rscenar.vra", std::ios::binary)
            << "// the room\r\nVAR SEEN 0\r\nACTION\r\n{\r\nSetAction(EXIT, ACTOR_ZIMPET)\r\n"
               "SetText(ROOM_EXIT)\r\nSetObjectAction(E_NONE)\r\n}\r\n";
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path m_folder;
};

TEST_F(CoverageOfARoom, TellsWhatIsUnusedGroupByGroup) {
    const C_TOOL_RUN run = RunToolCommand(kCheckCommand, {"--coverage", m_folder.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(run.out.substr(at, end - at));
    }
    // No finding: the six groups alone, in their order.
    ASSERT_EQ(lines.size(), 6u) << run.out;
    const char* const starts[] = {
        "commands: 8 of 71 used; unused: DisableZone, InventoryAdd,",
        "action fields: 5 of 59 used; unused: requiredObject, conditions,",
        "periodic fields: 0 of 6 used; unused: node, animations, period, periodRange,",
        "effects: 1 of 6 used; unused: E_TAKE, E_USE_AND_LET,",
        "video kinds: 0 of 3 used; unused: mesh, fullscreen, framed",
        "video decoders: 0 of 2 used; unused: wmv, other",
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
    }
    // The commands the script runs are not among the unused.
    for (const char* used : {" //,", " VAR,", " ACTION,", " SetAction,", " SetText,", " {,"}) {
        EXPECT_EQ(lines[0].find(used), std::string::npos) << used;
    }
}

TEST_F(CoverageOfARoom, JsonHoldsTheFindingsOfEveryLevelAndEachGroup) {
    const C_TOOL_RUN run = RunToolCommand(
        kCheckCommand, {"--coverage", "--json", m_folder.string(), Level("zlevel_only")});
    EXPECT_EQ(run.status, 1);
    const std::string& out = run.out;
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // The findings of several levels name their folder.
    EXPECT_EQ(out.rfind("{\"findings\":[\"" + Level("zlevel_only") + ": missing: Screen.bmp\"", 0),
              0u)
        << out;
    EXPECT_EQ(out.find(m_folder.string() + ": "), std::string::npos) << out;
    EXPECT_NE(out.find("\"effects\":{\"used\":[\"E_NONE\"],\"unused\":[\"E_TAKE\","),
              std::string::npos);
    EXPECT_NE(out.find("\"videoKinds\":{\"used\":[],\"unused\":[\"mesh\",\"fullscreen\","
                       "\"framed\"]}"),
              std::string::npos);
}

TEST_F(CoverageOfARoom, RefusesBadFoldersAndCommandLinesInOneLine) {
    struct C_CASE {
        std::vector<std::string> args;
        int status;
    };
    const std::string room = m_folder.string();
    const C_CASE cases[] = {
        {{"--coverage", room, room + "/Level.x"}, 1},
        {{"--coverage", room + "/none"}, 1},
        {{room + "/none"}, 1},
        {{"--coverage"}, 2},
        {{room, room}, 2},
        {{"--json", room}, 2},
        {{"--coverage", "--frob", room}, 2},
        {{}, 2},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
        const C_TOOL_RUN run = RunToolCommand(kCheckCommand, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// Every level folder the build made, whichever there are, has nothing to tell.
TEST(DemoLevels, EveryLevelChecksClean) {
    const fs::path levels = fs::path(VORN_BINARY_DIR) / "dist" / "Data" / "Levels";
    std::vector<std::string> folders;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(levels, error)) {
        if (entry.is_directory() && entry.path().filename().string().rfind("Level", 0) == 0) {
            folders.push_back(entry.path().string());
        }
    }
    std::sort(folders.begin(), folders.end());
    // The menu and the first room at least; later levels join as the build makes them.
    ASSERT_GE(folders.size(), 2u) << levels;
    EXPECT_EQ(fs::path(folders[0]).filename(), "Level00");
    EXPECT_EQ(fs::path(folders[1]).filename(), "Level01");
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        const C_TOOL_RUN run = RunToolCommand(kCheckCommand, {folder});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
