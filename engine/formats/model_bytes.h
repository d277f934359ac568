#pragma once
// Pieces shared by the binary model readers (3DS, MD2): a cursor over a file's bytes that never
// reads past its end, and a handle that gives a mesh's reference back when it goes out of scope.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/pictures/picture_bytes.h"
#include "engine/render/mesh.h"

// Little-endian reads from a byte range the caller keeps alive. Every read checks the bytes
// that remain first; a read that does not fit fails and leaves the cursor where it was.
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
    bool I32(int32_t* value) {
        uint32_t bits = 0;
        if (!U32(&bits)) {
            return false;
        }
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }
    bool F32(float* value) {
        uint32_t bits = 0;
        if (!U32(&bits)) {
            return false;
        }
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }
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
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};

// Meshes made from one file share nothing on the device side, so a reader that copies arrays
// into several meshes (a frame or a material group each) could ask for far more memory than the
// file holds: readers stop making meshes once they would pass this many bytes per file byte
// (real models stay well below 20).
inline constexpr size_t kMeshBytesPerFileByte = 64;
// What a mesh costs beside its arrays, for that budget.
inline constexpr size_t kMeshOverheadBytes = 1024;
