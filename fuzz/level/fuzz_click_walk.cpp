// The click-map walk over small maps of the six colours and one more: every walk ends, on a
// pixel of the map or with no target.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/level/click_map_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    // Bytes: width, height, start x, start y (bit 7 of y: grey counts as white), then pixels.
    const int32_t width = data[0] % 24 + 1;
    const int32_t height = data[1] % 24 + 1;
    const int32_t startX = data[2] % 26 - 1;  // one step off each side too
    const int32_t startY = (data[3] & 0x7F) % 26 - 1;
    const bool greyAsWhite = (data[3] & 0x80) != 0;
    static const char kLetters[] = "WKBGRYX";
    std::vector<std::string> art(height, std::string(width, 'W'));
    size_t next = 4;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width && next < size; ++x) {
            art[y][x] = kLetters[data[next++] % 7];
        }
    }
    const std::unique_ptr<C_CLICK_MAP> map = ClickMapFromArt(art);
    if (!map) {
        __builtin_trap();
    }
    int32_t x = 0, y = 0;
    if (map->Walk(startX, startY, greyAsWhite, &x, &y) && !map->Contains(x, y)) {
        __builtin_trap();
    }
    return 0;
}
