#pragma once
// Little-endian bytes in memory, for every binary reader and writer of the game's files: fields
// read and written at fixed offsets (the caller checks OFFSET + field size against the data
// first), words appended to a growing file, and a cursor that checks what remains before every
// read and fails, unmoved, when the bytes run out.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline uint16_t ReadLe16(const uint8_t* data, size_t offset) {
    return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}

inline uint32_t ReadLe32(const uint8_t* data, size_t offset) {
    return uint32_t{data[offset]} | (uint32_t{data[offset + 1]} << 8) |
           (uint32_t{data[offset + 2]} << 16) | (uint32_t{data[offset + 3]} << 24);
}

inline void WriteLe16(uint8_t* data, size_t offset, uint16_t value) {
    data[offset] = static_cast<uint8_t>(value);
    data[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteLe32(uint8_t* data, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        data[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void AppendLe16(std::vector<uint8_t>* out, uint16_t value) {
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendLe32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out->push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Reads from a byte range the caller keeps alive. A read that does not fit in what remains
// returns false and leaves the cursor where it was.
class C_BYTE_CURSOR {
public:
    C_BYTE_CURSOR() = default;
    C_BYTE_CURSOR(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    size_t Remaining() const { return m_size - m_position; }
    size_t Position() const { return m_position; }
    const uint8_t* Here() const { return m_data + m_position; }

    bool Skip(size_t count) {
        if (count > Remaining()) {
            return false;
        }
        m_position += count;
        return true;
    }
    bool U8(uint8_t* value) {
        if (Remaining() < 1) {
            return false;
        }
        *value = m_data[m_position++];
        return true;
    }
    bool U16(uint16_t* value) {
        if (Remaining() < 2) {
            return false;
        }
        *value = ReadLe16(m_data, m_position);
        m_position += 2;
        return true;
    }
    bool U32(uint32_t* value) {
        if (Remaining() < 4) {
            return false;
        }
        *value = ReadLe32(m_data, m_position);
        m_position += 4;
        return true;
    }
    bool I32(int32_t* value) { return Bits32(value); }
    bool F32(float* value) { return Bits32(value); }
    // A zero-terminated text of at most MAX_LENGTH characters; false (cursor unmoved) when no
    // terminator comes within the remaining bytes or the limit.
    bool String(std::string* out, size_t maxLength) {
        const size_t limit = Remaining() < maxLength + 1 ? Remaining() : maxLength + 1;
        const void* zero = std::memchr(Here(), 0, limit);
        if (!zero) {
            return false;
        }
        const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - Here());
        out->assign(reinterpret_cast<const char*>(Here()), length);
        m_position += length + 1;
        return true;
    }
    // A cursor over the next COUNT bytes (fewer when fewer remain); this one moves past them.
    C_BYTE_CURSOR Take(size_t count) {
        const size_t n = count < Remaining() ? count : Remaining();
        C_BYTE_CURSOR part(Here(), n);
        m_position += n;
        return part;
    }

private:
    // A 32-bit word taken as a value of the same size and bits.
    template <class T>
    bool Bits32(T* value) {
        static_assert(sizeof(T) == sizeof(uint32_t));
        uint32_t bits = 0;
        if (!U32(&bits)) {
            return false;
        }
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};
