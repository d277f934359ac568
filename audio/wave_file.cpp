/*
 * Builds the whole file in one string: a 44-byte header, then the samples, written byte by byte in
 * little-endian order whatever the machine's own.
 */
#include "audio/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

std::string EncodeWave16(const std::vector<float>& frames, C_SOUND_FORMAT format) {
    const uint32_t channels = static_cast<uint32_t>(format.channels);
    const uint32_t rate = static_cast<uint32_t>(format.rate);
    const uint32_t dataBytes = static_cast<uint32_t>(frames.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    const auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const auto u16 = [&out](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    out += "RIFF";
    // Counts what follows this field: the other 36 header bytes and the samples.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (const float sample : frames) {
        // Clamping keeps the product within 16 bits. 0.5 gives 16383.5, rounded to 16384 in the
        // default mode; -1 gives -32767.
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lrint(clamped * 32767.0f))));
    }
    return out;
}
