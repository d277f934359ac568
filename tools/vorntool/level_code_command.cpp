// vorntool level-code make LEVEL COUNTER | check CODE: the level codes of the front end.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "hud/level_code.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

constexpr const char* kName = "level-code";

// A whole decimal number from 0 to LIMIT - 1.
bool ParseBelow(const char* text, long limit, long* value) {
    // strtol alone would also take leading blanks and a sign; asking for a digit first rules them
    // out, so a number that passes is never negative.
    if (text == nullptr || *text < '0' || *text > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(text, &end, 10);
    // errno catches a number too large for long, and *end a text that goes on after the digits.
    // With a limit of 18, "17" passes while "18" and "17a" fail. VALUE may have been written even
    // when the result is false.
    return errno == 0 && *end == '\0' && *value < limit;
}

int RunLevelCode(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0) {
        if (argc != 3) {
            return ToolUsage(kName, "check expects one code");
        }
        const C_LEVEL_CODE code = CheckLevelCode(argv[2]);
        C_JSON_WRITER json;
        json.BeginObject();
        json.Key("valid");
        json.Bool(code.valid);
        json.Key("game");
        json.Int(code.game);
        json.Key("level");
        json.Int(code.level);
        json.Key("counter");
        json.Int(code.counter);
        json.EndObject();
        PrintLine(json.Text());
        // A code that is not valid still prints its whole object; a script can tell the two cases
        // apart by the exit status.
        return code.valid ? 0 : 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "make") == 0) {
        long level = 0;
        long counter = 0;
        // -1 marks that no salt was asked for; ParseBelow cannot produce it.
        long salt = -1;
        if (argc == 6 && std::strcmp(argv[4], "--salt") == 0) {
            if (!ParseBelow(argv[5], level_code::kSaltCount, &salt)) {
                return ToolUsage(kName, "--salt expects a salt from 0 to 7");
            }
        } else if (argc != 4) {
            return ToolUsage(kName, "make expects a level and a counter");
        }
        // Only 4 or 6 arguments get this far, so argv[2] and argv[3] exist.
        if (!ParseBelow(argv[2], level_code::kLevelLimit, &level)) {
            return ToolFail("%s: a level code holds a level from 0 to %d", argv[2],
                            level_code::kLevelLimit - 1);
        }
        if (!ParseBelow(argv[3], level_code::kCounterLimit, &counter)) {
            return ToolFail("%s: a level code holds a counter from 0 to %d", argv[3],
                            level_code::kCounterLimit - 1);
        }
        // The 15-bit number that draws the salt asked for, else one drawn at random.
        const uint32_t random15 = salt >= 0
                                      ? (static_cast<uint32_t>(salt) << 15) / level_code::kSaltCount
                                      : std::random_device()() & 0x7FFFu;
        // For a given salt, random15 is the lowest number of that salt's share when 0 to 32767 is
        // cut into 8 equal parts: salt 3 gives 3 * 32768 / 8 = 12288 and salt 7 gives 28672, which
        // still fits 15 bits. The other case keeps the low 15 bits of a random number.
        PrintLine(MakeLevelCode(level_code::kGame, static_cast<int32_t>(level),
                                static_cast<int32_t>(counter), random15));
        return 0;
    }
    return ToolUsage(kName, "expects make or check");
}

}  // namespace

extern const C_TOOL_COMMAND kLevelCodeCommand = {
    kName,
    "make a level code, or read one back",
    "usage: vorntool level-code make LEVEL COUNTER [--salt S]\n"
    "       vorntool level-code check CODE\n"
    "\n"
    "make prints the ten-letter code of game 0 that resumes at LEVEL (0 to 17) with COUNTER\n"
    "(0 to 13) pieces of the first object, with a random salt, or salt S (0 to 7).\n"
    "check reads CODE as the password window does and prints\n"
    "  {\"valid\":BOOL,\"game\":N,\"level\":N,\"counter\":N}\n"
    "(-1 for the fields of a text that cannot be read); exit status 0 when the code is valid,\n"
    "1 when not.\n",
    RunLevelCode,
};
