/*
 * Tests memory blocks, which own their bytes or wrap the caller's, and the streams that read,
 * write and seek in them. A stream takes over the block it is built on and keeps one position for
 * reading and writing. The block fixes the size, so a request that does not fit fails as a whole,
 * reports 0 bytes and leaves the position alone. The tests therefore check the position after a
 * failure as well as the result.
 */
#include "io/stream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The block wraps BYTES without copying, so the array has to outlive the stream, and tests can see
// writes in it directly.
C_MEMORY_STREAM StreamOver(char* bytes, uint32_t size) {
    return C_MEMORY_STREAM(C_MEMORY_BLOCK::Wrap(bytes, size));
}

TEST(MemoryBlock, OwnedBlockHasItsSizeAndWrappedBlockPointsAtTheCallersBytes) {
    const std::unique_ptr<C_MEMORY_BLOCK> owned = C_MEMORY_BLOCK::Create(10);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->Owned());
    EXPECT_EQ(owned->Size(), 10u);
    EXPECT_NE(owned->Data(), nullptr);

    char bytes[4] = {1, 2, 3, 4};
    const std::unique_ptr<C_MEMORY_BLOCK> wrapped = C_MEMORY_BLOCK::Wrap(bytes, sizeof(bytes));
    EXPECT_FALSE(wrapped->Owned());
    EXPECT_EQ(wrapped->Data(), reinterpret_cast<uint8_t*>(bytes));
    EXPECT_EQ(wrapped->Size(), 4u);
}

TEST(MemoryBlock, SlackAfterTheDataIsZero) {
    // The second argument asks for 8 bytes of slack after the 3 of data. They can be read through
    // Data but are not counted in Size.
    const std::unique_ptr<C_MEMORY_BLOCK> block = C_MEMORY_BLOCK::Create(3, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Size(), 3u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(block->Data()[3 + i], 0) << i;
    }
}

TEST(MemoryStream, ReadOfExactlyTheRemainingBytesSucceedsAndOneMoreFails) {
    char bytes[] = "abcdef";
    C_MEMORY_STREAM stream = StreamOver(bytes, 6);
    char out[8] = {};
    uint32_t read = 99;
    ASSERT_TRUE(stream.Read(out, 2, &read));
    EXPECT_EQ(read, 2u);

    // Four bytes are left, so asking for five takes none of them.
    EXPECT_FALSE(stream.Read(out, 5, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(stream.Tell(), 2u);

    ASSERT_TRUE(stream.Read(out, 4, &read));
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(out, 4), "cdef");
    EXPECT_EQ(stream.Tell(), 6u);
    // At the end a read of nothing still succeeds, and the count pointer may be null.
    EXPECT_TRUE(stream.Read(out, 0, nullptr));
    EXPECT_FALSE(stream.Read(out, 1, nullptr));
}

TEST(MemoryStream, ReadNearTheTopOfThe32BitRangeDoesNotWrap) {
    char bytes[8] = {};
    C_MEMORY_STREAM stream = StreamOver(bytes, 8);
    ASSERT_TRUE(stream.Seek(4, 0, nullptr));
    char out[8];
    // The length is 4294967293. Added to position 4 in 32 bits it would wrap to 1, which looks as
    // if it fitted in 8 bytes.
    EXPECT_FALSE(stream.Read(out, UINT32_MAX - 2, nullptr));
    EXPECT_EQ(stream.Tell(), 4u);
}

TEST(MemoryStream, WriteThatDoesNotFitWritesNothing) {
    char bytes[] = "......";
    C_MEMORY_STREAM stream = StreamOver(bytes, 6);
    uint32_t written = 99;
    ASSERT_TRUE(stream.Write("abcd", 4, &written, false));
    EXPECT_EQ(written, 4u);
    EXPECT_FALSE(stream.Write("xyz", 3, &written, true));
    EXPECT_EQ(written, 0u);
    EXPECT_STREQ(bytes, "abcd..");
    EXPECT_EQ(stream.Tell(), 4u);
    ASSERT_TRUE(stream.Write("xy", 2, nullptr, false));
    EXPECT_STREQ(bytes, "abcdxy");
}

struct C_SEEK_CASE {
    uint32_t start;
    int32_t offset;
    uint32_t origin;
    bool ok;
    uint32_t position;  // after the call
};

TEST(MemoryStream, SeekFromStartCurrentAndEnd) {
    // From the end, the offset counts backwards: 2 gives 8 - 2 = 6, and -1 would lie past the end
    // and fails. Position 8, just after the last byte, is allowed, but 9 is not. A failed seek
    // stays at its start.
    const C_SEEK_CASE cases[] = {
        {0, 3, 0, true, 3},  {5, 0, 0, true, 0},   {2, 2, 1, true, 4},  {4, -4, 1, true, 0},
        {0, 2, 2, true, 6},  {0, 0, 2, true, 8},   {0, 8, 2, true, 0},  {0, 8, 0, true, 8},
        {3, 9, 0, false, 3}, {3, -4, 1, false, 3}, {3, 9, 2, false, 3}, {3, -1, 2, false, 3},
        {3, 0, 3, false, 3}, {3, 6, 1, false, 3},
    };
    char bytes[8] = {};
    for (const C_SEEK_CASE& c : cases) {
        C_MEMORY_STREAM stream = StreamOver(bytes, 8);
        ASSERT_TRUE(stream.Seek(static_cast<int32_t>(c.start), 0, nullptr));
        uint32_t reported = 99;
        EXPECT_EQ(stream.Seek(c.offset, c.origin, &reported), c.ok)
            << c.start << " " << c.offset << " " << c.origin;
        EXPECT_EQ(stream.Tell(), c.position) << c.start << " " << c.offset << " " << c.origin;
        if (c.ok) {
            EXPECT_EQ(reported, c.position);
        }
    }
}

TEST(MemoryStream, SeekFromTheEndOfAnEmptyBlockFails) {
    C_MEMORY_STREAM stream(C_MEMORY_BLOCK::Create(0));
    EXPECT_EQ(stream.GetSize(), 0u);
    // Even offset 0 from the end fails on an empty block, though it is accepted for the 8-byte one
    // above. Seeking to 0 from the start still works.
    EXPECT_FALSE(stream.Seek(0, 2, nullptr));
    EXPECT_TRUE(stream.Seek(0, 0, nullptr));
}

TEST(MemoryStream, ReleasedBlockLeavesAnEmptyStream) {
    C_MEMORY_STREAM stream(C_MEMORY_BLOCK::Create(5));
    // The caller owns the block from here on. The stream stays usable without one: it has size 0
    // and refuses to read or write.
    const std::unique_ptr<C_MEMORY_BLOCK> block = stream.ReleaseBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Size(), 5u);
    EXPECT_EQ(stream.Block(), nullptr);
    EXPECT_EQ(stream.GetSize(), 0u);
    char out;
    EXPECT_FALSE(stream.Read(&out, 1, nullptr));
    EXPECT_FALSE(stream.Write(&out, 1, nullptr, false));
}

}  // namespace
