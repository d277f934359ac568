/*
 * Implements the memory-backed side of the byte streams. A stream takes over a block, and each
 * transfer checks its whole range against the block size before copying, so a failed one moves
 * neither bytes nor position. The position stays between 0 and the block size, and once the block
 * is released the stream behaves as one of size 0.
 */
#include "io/stream.h"

#include <cstring>
#include <new>

std::unique_ptr<C_MEMORY_BLOCK> C_MEMORY_BLOCK::Create(uint32_t size, uint32_t slack) {
    const uint64_t total = uint64_t{size} + slack;
    // new[] of zero bytes still gives a distinct pointer, so an empty owned block has data.
    uint8_t* data = new (std::nothrow) uint8_t[total == 0 ? 1 : total];
    if (!data) {
        return nullptr;
    }
    if (slack != 0) {
        std::memset(data + size, 0, slack);
    }
    C_MEMORY_BLOCK* block = new (std::nothrow) C_MEMORY_BLOCK(data, size, true);
    // No block took over the bytes, so they are freed here; the return below then yields null.
    if (!block) {
        delete[] data;
    }
    return std::unique_ptr<C_MEMORY_BLOCK>(block);
}

std::unique_ptr<C_MEMORY_BLOCK> C_MEMORY_BLOCK::Wrap(void* data, uint32_t size) {
    return std::unique_ptr<C_MEMORY_BLOCK>(
        new (std::nothrow) C_MEMORY_BLOCK(static_cast<uint8_t*>(data), data ? size : 0, false));
}

C_MEMORY_BLOCK::~C_MEMORY_BLOCK() {
    if (m_owned) {
        delete[] m_data;
    }
}

C_MEMORY_STREAM::C_MEMORY_STREAM(std::unique_ptr<C_MEMORY_BLOCK> block)
    : m_block(std::move(block)) {}

bool C_MEMORY_STREAM::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    if (bytesRead) {
        *bytesRead = 0;
    }
    // The 64-bit sum cannot wrap: position 16 plus a count of 0xFFFFFFFF would come to 15 in 32
    // bits and pass. A zero count succeeds even with a null buffer.
    if (uint64_t{m_position} + count > GetSize() || (count != 0 && !buffer)) {
        return false;
    }
    if (count != 0) {
        std::memcpy(buffer, m_block->Data() + m_position, count);
    }
    m_position += count;
    if (bytesRead) {
        *bytesRead = count;
    }
    return true;
}

bool C_MEMORY_STREAM::Write(const void* buffer, uint32_t count, uint32_t* bytesWritten,
                            bool /*flush*/) {
    if (bytesWritten) {
        *bytesWritten = 0;
    }
    if (uint64_t{m_position} + count > GetSize() || (count != 0 && !buffer)) {
        return false;
    }
    if (count != 0) {
        std::memcpy(m_block->Data() + m_position, buffer, count);
    }
    m_position += count;
    if (bytesWritten) {
        *bytesWritten = count;
    }
    return true;
}

bool C_MEMORY_STREAM::Seek(int32_t offset, uint32_t origin, uint32_t* newPosition) {
    const int64_t size = GetSize();
    int64_t target;
    switch (origin) {
        case 0:
            target = offset;
            break;
        case 1:
            target = int64_t{m_position} + offset;
            break;
        case 2:
            if (size == 0) {
                return false;
            }
            // With size 10, offset 3 gives position 7; a negative offset lands past the end and
            // fails below.
            target = size - offset;
            break;
        default:
            return false;
    }
    if (target < 0 || target > size) {
        return false;
    }
    m_position = static_cast<uint32_t>(target);
    if (newPosition) {
        *newPosition = m_position;
    }
    return true;
}

std::unique_ptr<C_MEMORY_BLOCK> C_MEMORY_STREAM::ReleaseBlock() {
    // The size becomes 0 with the block gone, so the position must return to 0 to stay in range.
    m_position = 0;
    return std::move(m_block);
}
