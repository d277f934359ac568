#pragma once
// Click maps for tests, drawn as text: one string per row, top row first, one letter per pixel:
// W white, K black, B blue, G green, R red, Y grey, X a colour outside the six, anything else
// a filler colour the walks never reach.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/click_map.h"

inline uint32_t ClickArtValue(char c) {
    switch (c) {
        case 'W':
            return kClickWhite;
        case 'K':
            return kClickBlack;
        case 'B':
            return kClickBlue;
        case 'G':
            return kClickGreen;
        case 'R':
            return kClickRed;
        case 'Y':
            return kClickGrey;
        case 'X':
            return 0x123456;
        default:
            return 0x010203;
    }
}

// An uncompressed bitmap file of the art with BITS (24 or 32) bits per pixel.
inline std::vector<uint8_t> ClickBitmap(const std::vector<std::string>& art, uint32_t bits = 24) {
    const uint32_t width = static_cast<uint32_t>(art.empty() ? 0 : art[0].size());
    const uint32_t height = static_cast<uint32_t>(art.size());
    const uint32_t bytes = bits / 8;
    const uint32_t rowSize = (width * bytes + 3) & ~3u;
    std::vector<uint8_t> file(54 + size_t{rowSize} * height, 0);
    const auto put32 = [&file](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = static_cast<uint8_t>(bits);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = file.data() + 54 + size_t{height - 1 - y} * rowSize;  // bottom-up
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t value = ClickArtValue(art[y][x]);
            row[x * bytes] = static_cast<uint8_t>(value >> 16);
            row[x * bytes + 1] = static_cast<uint8_t>(value >> 8);
            row[x * bytes + 2] = static_cast<uint8_t>(value);
        }
    }
    return file;
}

inline std::unique_ptr<C_CLICK_MAP> ClickMapFromArt(const std::vector<std::string>& art) {
    const std::vector<uint8_t> file = ClickBitmap(art);
    return C_CLICK_MAP::CreateFromBmp(file.data(), file.size());
}
