#pragma once
// The running game's state as one JSON object, every name as the data spells it, for tools
// that check a replay and for tests. The output depends only on the state: keys come in a
// fixed order and numbers in the shortest form that reads back the same.

#include <string>

class C_VORN_RLGAME;

// What a dump leaves out: the game time, and what only echoes the pointer (the hovered zone,
// the cursor, the status line), which moves whether or not the game takes any input.
struct C_DUMP_PARTS {
    bool time = true;
    bool pointer = true;
};

std::string DumpGameState(const C_VORN_RLGAME& game, C_DUMP_PARTS parts = {});
