#pragma once
// What vorntool view draws, as a function of its own so that the golden-image tests draw the
// same picture in-process.

#include <cstdint>
#include <string>
#include <vector>

struct C_MODEL_VIEW {
    std::string model;      // drawn through the model front door, geometry on
    std::string animation;  // optional: played (looping) for timeMs on the model
    std::string morph;      // optional: played for timeMs on the model's first mesh
    double timeMs = 0.0;
    uint32_t width = 320;
    uint32_t height = 240;
};

// Draws VIEW headless through the OpenGL back end with a camera framing the model's bounds and
// one white light from behind the camera. RGBA receives width x height pixels, top row first.
// False with *ERROR set when a file cannot be read or no OpenGL context can be had.
bool RenderModelView(const C_MODEL_VIEW& view, std::vector<uint8_t>* rgba, std::string* error);
