#pragma once
// Byte streams: the abstract C_STREAM every reader and writer of the game talks to, the
// C_MEMORY_BLOCK buffer and the C_MEMORY_STREAM over it. Sizes, counts and positions are 32-bit.

#include <cstdint>
#include <memory>

// An abstract byte stream. The virtual slots keep this order: Read, Write, Seek, Tell,
// GetSize, destructor. Out-parameters may be null when the caller does not want them.
class C_STREAM {
public:
    // Reads COUNT bytes. False when they could not all be read; BYTES_READ tells how many were.
    virtual bool Read(void* buffer, uint32_t count, uint32_t* bytesRead) = 0;
    // Writes COUNT bytes, flushing them to the medium when FLUSH is set. False when they could
    // not all be written; BYTES_WRITTEN tells how many were.
    virtual bool Write(const void* buffer, uint32_t count, uint32_t* bytesWritten, bool flush) = 0;
    // Moves the position: ORIGIN 0 from the start, 1 from the current position, 2 from the end.
    // False (position unchanged) when the target is not a valid position.
    virtual bool Seek(int32_t offset, uint32_t origin, uint32_t* newPosition) = 0;
    virtual uint32_t Tell() = 0;
    virtual uint32_t GetSize() = 0;
    virtual ~C_STREAM() = default;

protected:
    C_STREAM() = default;
    C_STREAM(const C_STREAM&) = delete;
    C_STREAM& operator=(const C_STREAM&) = delete;
};

// A contiguous byte buffer. An owned block frees its bytes with itself; a wrapped block only
// points at a caller's bytes, which must outlive it.
class C_MEMORY_BLOCK {
public:
    // A new owned block of SIZE bytes (zero-filled slack of SLACK bytes after them, for readers
    // that copy in fixed-size chunks). Null when the memory cannot be had.
    static std::unique_ptr<C_MEMORY_BLOCK> Create(uint32_t size, uint32_t slack = 0);
    // A block over a caller's buffer; the block never frees it.
    static std::unique_ptr<C_MEMORY_BLOCK> Wrap(void* data, uint32_t size);

    ~C_MEMORY_BLOCK();
    C_MEMORY_BLOCK(const C_MEMORY_BLOCK&) = delete;
    C_MEMORY_BLOCK& operator=(const C_MEMORY_BLOCK&) = delete;

    uint8_t* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }
    bool Owned() const { return m_owned; }

private:
    C_MEMORY_BLOCK(uint8_t* data, uint32_t size, bool owned)
        : m_data(data), m_size(size), m_owned(owned) {}

    uint8_t* m_data;
    uint32_t m_size;
    bool m_owned;
};

// A stream over a memory block, which it owns (the block object; the bytes only when the block
// owns them). Reads and writes never go past the block: there are no partial transfers.
class C_MEMORY_STREAM : public C_STREAM {
public:
    explicit C_MEMORY_STREAM(std::unique_ptr<C_MEMORY_BLOCK> block);

    bool Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    bool Write(const void* buffer, uint32_t count, uint32_t* bytesWritten, bool flush) override;
    // Origin 2 counts OFFSET back from the end and fails on an empty block. Targets before the
    // start or past the end of the block fail.
    bool Seek(int32_t offset, uint32_t origin, uint32_t* newPosition) override;
    uint32_t Tell() override { return m_position; }
    uint32_t GetSize() override { return m_block ? m_block->Size() : 0; }

    // The block read from (null only after ReleaseBlock).
    C_MEMORY_BLOCK* Block() const { return m_block.get(); }
    // Hands the block to the caller; the stream is empty afterwards.
    std::unique_ptr<C_MEMORY_BLOCK> ReleaseBlock();

private:
    std::unique_ptr<C_MEMORY_BLOCK> m_block;
    uint32_t m_position = 0;
};
