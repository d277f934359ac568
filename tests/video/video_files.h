#pragma once
// Small videos the video tests make with FFmpeg's encoders: frame i is filled with the colour
// FrameColour(i) and carries its index as a row of eight blocks along the top, white for a set
// bit (the highest first), so a test can tell which frame it sees and that it stands upright.

#include <cstdint>
#include <string>

enum class E_TEST_VIDEO : uint8_t {
    kWmv,   // wmv2 in ASF
    kAvi,   // MPEG-4 part 2 in AVI
    kMjpeg  // Motion JPEG in AVI
};

struct C_TEST_VIDEO_SHAPE {
    E_TEST_VIDEO kind = E_TEST_VIDEO::kAvi;
    uint32_t width = 64;
    uint32_t height = 48;
    uint32_t frames = 10;
    // Frames per second.
    uint32_t rate = 25;
    // The ground is a moving pattern of rings and gradients instead of a flat colour, so the
    // decoder has work like a rendered scene's (for benchmarks).
    bool busy = false;
};

// The side of one index block in pixels.
inline constexpr uint32_t kTestBlock = 8;

// 0x00RRGGBB of frame INDEX's ground: saturated colours far apart.
uint32_t FrameColour(uint32_t index);

// Writes the video of SHAPE to PATH; false (with a test failure added) when FFmpeg refuses.
bool WriteTestVideo(const std::string& path, const C_TEST_VIDEO_SHAPE& shape);
