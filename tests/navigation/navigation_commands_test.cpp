// The roads, path and straighten commands of vorntool, run as the program runs them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/tool_command_runner.h"
#include "tools/vorntool/tool_command.h"

extern const C_TOOL_COMMAND kRoadsCommand;
extern const C_TOOL_COMMAND kPathCommand;
extern const C_TOOL_COMMAND kStraightenCommand;

namespace {

const std::string kSquare = VORN_FIXTURES_DIR "/navigation/square_with_wall.VRD";

using C_OUTPUT = C_TOOL_RUN;
// A reference to the function, so this is a second name for it and not a wrapper.
constexpr auto& RunCommand = RunToolCommand;

TEST(RoadsCommand, PrintsTheNetworkAndTheGraphEdges) {
    // Landmark 5 has user type 3 and is outside the graph, so the road 5-6 is listed under roads
    // while edges stays empty. Colours are printed in decimal: 65280 is 0x00FF00 and 16711680 is
    // 0xFF0000.
    const C_OUTPUT run =
        RunCommand(kRoadsCommand, {VORN_FIXTURES_DIR "/navigation/crlf_usertype3.VRD"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "{\"landmarks\":[{\"id\":5,\"position\":[1.5,-2,3],\"usertype\":3,\"properties\":"
              "\"\"},{\"id\":6,\"position\":[0,0,0],\"usertype\":0,\"properties\":\"\"}],"
              "\"roads\":[{\"a\":5,\"b\":6,\"usertype\":0,\"properties\":\"\"}],"
              "\"usertypes\":[{\"name\":\"Unamed\",\"color\":65280},{\"name\":\"Unamed\","
              "\"color\":16711680},{\"name\":\"Unamed\",\"color\":16711680},{\"name\":"
              "\"Unamed\",\"color\":16711680}],\"edges\":[]}\n");
    const C_OUTPUT square = RunCommand(kRoadsCommand, {kSquare});
    EXPECT_NE(square.out.find("\"properties\":\"corner \\\"south west\\\"\""), std::string::npos);
    EXPECT_NE(square.out.find("{\"from\":2,\"to\":3,\"rail\":true}"), std::string::npos);
    EXPECT_NE(square.out.find("{\"from\":1,\"to\":2,\"rail\":false}"), std::string::npos);
}

TEST(PathCommand, FindsPathsWithClosedEdges) {
    // The square has the roads 1-2, 2-3, 3-4 and 4-1. Closing 4:1 both ways also shuts the step
    // from 1 to 4, but closing it one way does not. In the last case 1 can only go to 4, and 4
    // cannot go on to 3; having no path prints null and still counts as success.
    struct {
        std::vector<std::string> args;
        const char* out;
    } const cases[] = {
        // Both ways round the square cost the same: the corner opened last is taken.
        {{kSquare, "1", "3"}, "[1,4,3]\n"},
        {{kSquare, "1", "1"}, "[1]\n"},
        {{kSquare, "1", "3", "--close", "4:1"}, "[1,2,3]\n"},
        {{kSquare, "1", "3", "--close-one-way", "1:4"}, "[1,2,3]\n"},
        {{kSquare, "1", "3", "--close-one-way", "4:1"}, "[1,4,3]\n"},
        {{kSquare, "1", "3", "--close-one-way", "1:2", "--close", "4:3"}, "null\n"},
    };
    for (const auto& c : cases) {
        const C_OUTPUT run = RunCommand(kPathCommand, c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.args.size();
    }
}

TEST(StraightenCommand, StraightensAgainstTheWalls) {
    // The inner wall on the diagonal hides corner 3 from corner 1.
    const C_OUTPUT blocked =
        RunCommand(kStraightenCommand, {kSquare, "1,0,1", "2", "3", "99,0,99"});
    EXPECT_EQ(blocked.status, 0) << blocked.err;
    EXPECT_EQ(blocked.out, "[[1,0,1],[100,0,0],[100,0,100],[99,0,99]]\n");
    // Nothing stands between the two points, so landmark 4 falls out of the path.
    const C_OUTPUT open = RunCommand(kStraightenCommand, {kSquare, "1,0,1", "4", "1,0,99"});
    EXPECT_EQ(open.out, "[[1,0,1],[1,0,99]]\n");
}

TEST(NavigationCommands, FailuresAreOneLineWithTheirStatus) {
    // Status 1 is for well-formed requests that the data cannot meet: a missing file, landmark 10,
    // which is in the network but not in the graph, or 1:3, which no road joins. Status 2 is for
    // arguments that cannot be read, such as x for an id, an option without its value, or a point
    // with two coordinates.
    struct {
        const C_TOOL_COMMAND* command;
        std::vector<std::string> args;
        int status;
    } const cases[] = {
        {&kRoadsCommand, {"/nonexistent/Roads.VRD"}, 1},
        {&kRoadsCommand, {}, 2},
        {&kPathCommand, {"/nonexistent/Roads.VRD", "1", "2"}, 1},
        {&kPathCommand, {kSquare, "1", "10"}, 1},
        {&kPathCommand, {kSquare, "1", "2", "--close", "1:3"}, 1},
        {&kPathCommand, {kSquare, "1", "x"}, 2},
        {&kPathCommand, {kSquare, "1", "2", "--close"}, 2},
        {&kPathCommand, {kSquare, "1", "2", "--open", "1:2"}, 2},
        {&kStraightenCommand, {kSquare, "1,0,1", "7", "1,0,2"}, 1},
        {&kStraightenCommand, {kSquare, "1,0", "1,0,2"}, 2},
        {&kStraightenCommand, {kSquare, "1,0,1"}, 2},
    };
    for (const auto& c : cases) {
        const C_OUTPUT run = RunCommand(*c.command, c.args);
        EXPECT_EQ(run.status, c.status) << c.command->name << " " << c.args.size();
        EXPECT_EQ(run.out, "");
        // On an empty text find gives npos and size() - 1 wraps round to the same value, so
        // without this check the next line would pass for a missing message.
        ASSERT_FALSE(run.err.empty());
        // The first line break being the last character means there is exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

}  // namespace
