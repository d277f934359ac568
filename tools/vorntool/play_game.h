#pragma once
// What vorntool play needs of the running game: the state factory of the game it runs (from a
// chosen level), its state as JSON at a game time, and the checks a random player's run must
// pass after every frame.

#include <cstdint>
#include <string>
#include <vector>

#include "app/vorn_app.h"

struct C_MONKEY_SCENE;

// The running game of VornGame; LEVEL >= 0 replaces the games list's first level.
F_STATE_FACTORY PlayedGameFactory(int level);
// The running game's state, with the game time NOW_MS; false while there is no running game.
bool DumpPlayedGame(C_VORN_APP& app, uint32_t nowMs, std::string* json);
// The running game's state as the random player's input can change it: DumpPlayedGame's less
// the game time and what only echoes the pointer. False while there is no running game.
bool PlayedGameInputState(C_VORN_APP& app, std::string* state);
// False, with *PROBLEM, when the running game's state breaks one of its rules.
bool CheckPlayedGame(C_VORN_APP& app, std::string* problem);
// The levels of the games list's first game that can be loaded, in order, its main level not
// among them (read in the program folder).
std::vector<int32_t> PlayedGameLevels();
// What the random player sees of the running game now; false while there is none.
bool PlayedGameScene(C_VORN_APP& app, C_MONKEY_SCENE* scene);
