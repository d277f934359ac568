#pragma once
// Little-endian field reads for the engine's own picture readers, which take the fields of a
// file's header at fixed offsets. Callers check OFFSET + field size against the data first.

#include <cstddef>
#include <cstdint>

inline uint16_t ReadLe16(const uint8_t* data, size_t offset) {
    return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}

inline uint32_t ReadLe32(const uint8_t* data, size_t offset) {
    return uint32_t{data[offset]} | (uint32_t{data[offset + 1]} << 8) |
           (uint32_t{data[offset + 2]} << 16) | (uint32_t{data[offset + 3]} << 24);
}
