/*
 * Builds small binary files as std::string pieces, least significant byte first, which tests join
 * with + and hand to a reader through a raw byte pointer. The wider builders rest on the 16-bit
 * one, so byte order is settled in one place whatever the host's.
 */
#pragma once
// Byte builders and fixture access for the model reader tests.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/gro3d.h"

namespace models_test {

inline std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(VORN_FIXTURES_DIR "/engine/models/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points into the string's own storage, so S must outlive the pointer and stay unchanged while it
// is in use.
inline const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

inline std::string U8(uint8_t v) {
    return std::string(1, static_cast<char>(v));
}
inline std::string U16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
inline std::string U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16));
}
inline std::string F32(float f) {
    // Copying the bits keeps the float's exact pattern: 1.0f comes out as 00 00 80 3F.
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return U32(bits);
}
inline std::string Floats(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) {
        out += F32(f);
    }
    return out;
}
inline std::string Name(std::string_view text) {
    return std::string(text) + '\0';
}
// A 3DS chunk: identifier, length including the 6-byte header, body.
inline std::string Chunk(uint16_t id, std::initializer_list<std::string> parts) {
    std::string body;
    for (const std::string& p : parts) {
        body += p;
    }
    // A body of 4 bytes gets the length 10; nested chunks are passed in as finished parts.
    return U16(id) + U32(static_cast<uint32_t>(body.size() + 6)) + body;
}

// A 2 x 2 24-bit BMP file, enough for a texture in the cache.
inline std::string TinyBmp() {
    std::string pixels;
    for (int row = 0; row < 2; ++row) {
        // The explicit length 6 keeps the zero bytes, and two more pad the row to a multiple of
        // four.
        pixels += std::string("\xFF\x00\x00\x00\xFF\x00", 6) + std::string(2, '\0');
    }
    std::string info = U32(40) + U32(2) + U32(2) + U16(1) + U16(24) + U32(0) +
                       U32(static_cast<uint32_t>(pixels.size())) + U32(2835) + U32(2835) + U32(0) +
                       U32(0);
    // With 40 bytes of info and 16 of pixels the file size is 70 and the pixels start at 54.
    return "BM" + U32(static_cast<uint32_t>(14 + info.size() + pixels.size())) + U32(0) +
           U32(static_cast<uint32_t>(14 + info.size())) + info + pixels;
}

using C_ROOT = std::unique_ptr<C_GRO3D>;

}  // namespace models_test
