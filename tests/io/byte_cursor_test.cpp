/*
 * Checks a cursor that reads little-endian numbers and zero-terminated strings out of a byte
 * range, and the helpers that append, write and read such fields. The tests lay out the bytes by
 * hand, read them in order and then look at the position and the remaining count. A successful
 * read moves the cursor past what it took, so each expectation depends on the reads before it.
 */
#include "io/byte_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ByteCursor, ReadsLittleEndianValuesInOrder) {
    Bytes bytes = {0x7F};
    AppendLe16(&bytes, 0xBEEF);
    // Read as signed, these four bytes are -2.
    AppendLe32(&bytes, 0xFFFFFFFE);
    AppendLe32(&bytes, 0x3FC00000);  // 1.5f
    C_BYTE_CURSOR in(bytes.data(), bytes.size());
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    float f32 = 0;
    ASSERT_TRUE(in.U8(&u8) && in.U16(&u16) && in.I32(&i32) && in.F32(&f32));
    EXPECT_EQ(u8, 0x7F);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(f32, 1.5f);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_FALSE(in.U8(&u8));
}

// Every read that does not fit fails and leaves the cursor and the value where they were.
TEST(ByteCursor, ReadsThatDoNotFitLeaveTheCursorUnmoved) {
    const Bytes bytes = {1, 2, 3};
    C_BYTE_CURSOR in(bytes.data(), bytes.size());
    ASSERT_TRUE(in.Skip(1));
    uint32_t u32 = 99;
    float f32 = 9;
    std::string text = "kept";
    // One of three bytes is skipped, so two remain: too few for four-byte values or Skip(3), but
    // enough for the U16 below, which makes 0x0302 of 2 and 3.
    EXPECT_FALSE(in.U32(&u32));
    EXPECT_FALSE(in.F32(&f32));
    EXPECT_FALSE(in.Skip(3));
    EXPECT_FALSE(in.String(&text, 16));  // no terminator
    EXPECT_EQ(u32, 99u);
    EXPECT_EQ(f32, 9.0f);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(in.Position(), 1u);
    uint16_t u16 = 0;
    EXPECT_TRUE(in.U16(&u16));
    EXPECT_EQ(u16, 0x0302);

    // A null pointer counts as an empty range, whatever size comes with it.
    C_BYTE_CURSOR none(nullptr, 10);
    EXPECT_EQ(none.Remaining(), 0u);
}

TEST(ByteCursor, StringsEndAtTheirTerminatorWithinTheLimit) {
    const Bytes bytes = {'a', 'b', 0, 'c', 'd', 'e', 0};
    C_BYTE_CURSOR in(bytes.data(), bytes.size());
    std::string text;
    ASSERT_TRUE(in.String(&text, 2));
    EXPECT_EQ(text, "ab");
    // The limit leaves out the terminator. The failed read stays at 3, so the same string can be
    // read again with a larger limit.
    EXPECT_FALSE(in.String(&text, 2));  // "cde" is longer than the limit
    EXPECT_EQ(in.Position(), 3u);
    ASSERT_TRUE(in.String(&text, 3));
    EXPECT_EQ(text, "cde");
}

TEST(ByteCursor, TakeGivesAtMostWhatRemains) {
    const Bytes bytes = {1, 2, 3, 4, 5};
    C_BYTE_CURSOR in(bytes.data(), bytes.size());
    C_BYTE_CURSOR part = in.Take(2);
    EXPECT_EQ(part.Remaining(), 2u);
    EXPECT_EQ(part.Here(), bytes.data());
    EXPECT_EQ(in.Position(), 2u);
    C_BYTE_CURSOR rest = in.Take(100);
    EXPECT_EQ(rest.Remaining(), 3u);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ByteCursor, FieldWritesReadBack) {
    Bytes bytes(6, 0);
    WriteLe16(bytes.data(), 0, 0x1234);
    WriteLe32(bytes.data(), 2, 0xA1B2C3D4);
    EXPECT_EQ(bytes, (Bytes{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1}));
    EXPECT_EQ(ReadLe16(bytes.data(), 0), 0x1234);
    EXPECT_EQ(ReadLe32(bytes.data(), 2), 0xA1B2C3D4u);
}

}  // namespace
