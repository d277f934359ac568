#pragma once
// What an action asks of the video player: the scenario makes these, the player shows them.

#include <cstdint>
#include <string>

class C_MESH;

// A video an action starts: it replaces one that plays and begins after DELAY ms, on MESH when
// set, else full screen when FULL_SCREEN, else in a framed window.
struct C_VIDEO_REQUEST {
    std::string path;
    uint32_t delay = 0;
    C_MESH* mesh = nullptr;
    bool fullScreen = false;
};
