#pragma once
// Videos of the demo game made from code: frames of RGB pixels encoded with FFmpeg into the two
// kinds of file the game's video player reads, Windows Media video (wmv2 in ASF, ".wmv") and
// MPEG-4 part 2 in AVI (".avi"), with bit-exact flags, a fixed quantiser and no B-frames, so
// that the same frames give the same bytes on every run.

#include <cstdint>
#include <vector>

enum class E_VIDEO_FILE : uint8_t { kWmv, kAvi };

struct C_VIDEO_CLIP {
    uint32_t width = 256;   // even; a multiple of 4 keeps the game's 24-bit rows packed
    uint32_t height = 192;  // even
    uint32_t framesPerSecond = 10;
    // Each frame width x height pixels of red, green, blue bytes, top row first.
    std::vector<std::vector<uint8_t>> frames;
};

// The file of CLIP. False (with a line on stderr, OUT empty) when the clip has no frames, a
// frame or size is wrong, or FFmpeg lacks the codec.
bool EncodeVideo(const C_VIDEO_CLIP& clip, E_VIDEO_FILE kind, std::vector<uint8_t>* out);

// A rectangle of pixels: left, top, width, height.
struct C_PIXEL_RECT {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The RGB pixels of a WIDTH x HEIGHT picture made from the AREA of SOURCE (rows of
// SOURCE_WIDTH pixels of red, green, blue, alpha bytes, top row first), each pixel the mean of
// the source pixels that fall in it: a smaller picture without the stairs of a sampled one.
// Black where the area leaves SOURCE.
std::vector<uint8_t> ShrinkRgba(const std::vector<uint8_t>& source, uint32_t sourceWidth,
                                C_PIXEL_RECT area, uint32_t width, uint32_t height);
