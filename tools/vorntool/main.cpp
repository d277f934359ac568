// vorntool: inspect, convert, pack, lint and render game data.

#include <cstdio>
#include <cstring>
#include <iterator>

#include "tools/vorntool/tool_command.h"

// Picks a command by the first argument and hands it the rest of the command line. The commands
// are constants defined elsewhere, each carrying a name, a summary, a help text and a run
// function. A table of pointers to them serves both the general help and the lookup in main, so
// the two cannot disagree. The exit status is the command's own, 0 after help, or 2 when no known
// command was given.
extern const C_TOOL_COMMAND kVzCommand;
extern const C_TOOL_COMMAND kGamesCommand;
extern const C_TOOL_COMMAND kTextTableCommand;
extern const C_TOOL_COMMAND kWordListCommand;
extern const C_TOOL_COMMAND kPictureInfoCommand;
extern const C_TOOL_COMMAND kPictureConvertCommand;
extern const C_TOOL_COMMAND kZonesCommand;
extern const C_TOOL_COMMAND kAseCommand;
extern const C_TOOL_COMMAND kRoadsCommand;
extern const C_TOOL_COMMAND kPathCommand;
extern const C_TOOL_COMMAND kStraightenCommand;
extern const C_TOOL_COMMAND kModelCommand;
extern const C_TOOL_COMMAND kSampleCommand;
extern const C_TOOL_COMMAND kMorphCommand;
extern const C_TOOL_COMMAND kViewCommand;
extern const C_TOOL_COMMAND kLevelCommand;
extern const C_TOOL_COMMAND kRenderCommand;
extern const C_TOOL_COMMAND kClickCommand;
extern const C_TOOL_COMMAND kCheckCommand;
extern const C_TOOL_COMMAND kBakeCommand;
extern const C_TOOL_COMMAND kScenarioCommand;
extern const C_TOOL_COMMAND kPlayCommand;
extern const C_TOOL_COMMAND kSoundCommand;
extern const C_TOOL_COMMAND kSoundsCommand;
extern const C_TOOL_COMMAND kVideoInfoCommand;
extern const C_TOOL_COMMAND kVideoFrameCommand;
extern const C_TOOL_COMMAND kLevelCodeCommand;
extern const C_TOOL_COMMAND kThemeCommand;

namespace {

// A command can be reached only if it is listed here; the extern declaration alone is not enough.
// The order is that of the help listing, and names must differ because the first match wins.
const C_TOOL_COMMAND* const kCommands[] = {
    &kVzCommand,          &kGamesCommand,          &kTextTableCommand,  &kWordListCommand,
    &kPictureInfoCommand, &kPictureConvertCommand, &kZonesCommand,      &kAseCommand,
    &kRoadsCommand,       &kPathCommand,           &kStraightenCommand, &kModelCommand,
    &kSampleCommand,      &kMorphCommand,          &kViewCommand,       &kLevelCommand,
    &kRenderCommand,      &kClickCommand,          &kCheckCommand,      &kBakeCommand,
    &kScenarioCommand,    &kPlayCommand,           &kSoundCommand,      &kSoundsCommand,
    &kVideoInfoCommand,   &kVideoFrameCommand,     &kThemeCommand,      &kLevelCodeCommand,
};

bool IsHelp(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
           std::strcmp(arg, "help") == 0;
}

void PrintToolHelp(FILE* out) {
    std::fputs(
        "usage: vorntool COMMAND [ARGS...]\n"
        "       vorntool COMMAND --help\n"
        "\n"
        "The content tool of Vorn: inspect, convert and pack game data. Game paths may be\n"
        "written with backslashes and in any letter case. Results go to stdout as JSON; an\n"
        "error is one line on stderr with exit status 1 (2 for a usage error).\n"
        "\n"
        "commands:\n",
        out);
    for (const C_TOOL_COMMAND* command : kCommands) {
        std::fprintf(out, "  %-16s %s\n", command->name, command->summary);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A missing command is a usage error, so the help goes to stderr and stdout stays empty.
    if (argc < 2) {
        PrintToolHelp(stderr);
        return 2;
    }
    if (IsHelp(argv[1])) {
        PrintToolHelp(stdout);
        return 0;
    }
    for (const C_TOOL_COMMAND* command : kCommands) {
        if (std::strcmp(argv[1], command->name) != 0) {
            continue;
        }
        // Runs before the command sees its arguments, so -h wins in any position. The bare word
        // help is let through, since it may be a file or node name.
        for (int i = 2; i < argc; ++i) {
            if (IsHelp(argv[i]) && std::strcmp(argv[i], "help") != 0) {
                std::fputs(command->help, stdout);
                return 0;
            }
        }
        // Drops the program name: for "vorntool model a.x" the command gets argc 2 and argv[0]
        // "model", so its own arguments start at index 1.
        return command->run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "vorntool: unknown command '%s'; see vorntool --help\n", argv[1]);
    return 2;
}
