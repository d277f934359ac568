// vorntool games FILE: the games list as the game reads it.

#include "game/games.h"
#include "game/process_values.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// argc counts the command's own name in argv[0], so one file makes it 2.
int RunGames(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("games", "expects one file");
    }
    // A missing file is a valid (empty) games list to the game, but a tool run on a name that
    // is not there is almost always a typing error.
    std::string bytes;
    // The bytes go unused: the reading is only a test, and InitFromFile below is given the name.
    if (!ReadInputFile(argv[1], bytes)) {
        return ToolFail("%s: cannot be read", argv[1]);
    }

    C_VORN_GAMES games;
    // The current game and the level numbers further down are read from g_process, not from the
    // list object, so InitFromFile has to run before the output is built.
    games.InitFromFile(argv[1]);

    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("games");
    json.BeginArray();
    for (const int number : games.Numbers()) {
        // Numbers() supplies the very keys that Find is asked for, so the pointer is used without
        // a null test.
        const C_VORN_GAME& game = *games.Find(number);
        json.BeginObject();
        json.Key("number");
        json.Int(game.number);
        json.Key("first");
        json.Int(game.first);
        json.Key("last");
        json.Int(game.last);
        json.Key("endscreen");
        json.Int(game.endScreen);
        json.Key("main");
        json.Int(game.main);
        json.EndObject();
    }
    json.EndArray();
    json.Key("current");
    // No current game prints null, which cannot be mistaken for a game's number.
    if (g_process.currentGame != nullptr) {
        json.Int(g_process.currentGame->number);
    } else {
        json.Null();
    }
    json.Key("main_level");
    json.Int(g_process.mainLevel);
    json.Key("new_game_first_level");
    json.Int(g_process.newGameFirstLevel);
    json.Key("current_level");
    json.Int(g_process.currentLevel);
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

}  // namespace

// The extern gives the constant external linkage, which a const at namespace scope lacks by
// default. The lambda hands RunGames to RunReportingWarnings, so that the readers' warnings can
// count towards the exit status.
extern const C_TOOL_COMMAND kGamesCommand = {
    "games",
    "print the games list of a Games.ini as JSON",
    "usage: vorntool games FILE\n"
    "\n"
    "Reads FILE as the game reads Games.ini (section GAMES, key LIST; per game the keys BGN,\n"
    "END, ENDSCREEN and MAIN) and prints the list and the level numbers the game starts with:\n"
    "  {\"games\":[{\"number\":N,\"first\":N,\"last\":N,\"endscreen\":N,\"main\":N},...],\n"
    "   \"current\":N or null,\"main_level\":N,\"new_game_first_level\":N,\"current_level\":N}\n"
    "Games whose BGN is 0 are not listed. Exit status 1 when FILE cannot be read.\n"
    "With --strict, any warning of the readers makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunGames); },
};
