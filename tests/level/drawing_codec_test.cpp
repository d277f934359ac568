/*
 * Checks two reversible byte transforms, zero-run packing and word scrambling, against bytes
 * worked out by hand and by round trips. Header writes the eight bytes in front of packed data, a
 * signature and the unpacked size, both little endian; Stream puts a body behind them, so a test
 * can state a size that its body does not match.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "io/byte_cursor.h"
#include "level/drawing_codec.h"

namespace {

using C_BYTES = std::vector<uint8_t>;

C_BYTES Header(uint32_t signature, uint32_t size) {
    C_BYTES bytes;
    AppendLe32(&bytes, signature);
    AppendLe32(&bytes, size);
    return bytes;
}

C_BYTES Stream(uint32_t statedSize, const C_BYTES& body) {
    C_BYTES bytes = Header(kZeroRunSignature, statedSize);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A run byte is 0xF0 plus the number of zeros, so three zeros become 0xF3. A plain byte from 0xF0
// up would read as a run and gets 0xF0 in front, while 0xEF passes as it is.
TEST(ZeroRunCodec, PacksRunsAndEscapesHighBytes) {
    const C_BYTES plain = {1, 0, 0, 0, 0xF5, 0xEF, 0xF0};
    C_BYTES packed;
    PackZeroRuns(plain.data(), plain.size(), &packed);
    EXPECT_EQ(packed, Stream(7, {1, 0xF3, 0xF0, 0xF5, 0xEF, 0xF0, 0xF0}));
}

TEST(ZeroRunCodec, RoundTrips) {
    C_BYTES everyByte;
    for (int i = 0; i < 256; ++i) {
        everyByte.push_back(static_cast<uint8_t>(i));
    }
    // One run byte counts to 15 at most, so the 40 zeros need three of them, such as 15 + 15 + 10.
    const C_BYTES cases[] = {
        {},
        C_BYTES(40, 0),  // longer than one run byte can say
        {0xFF, 0xF0, 0xF1, 0, 0xF0},
        everyByte,
    };
    for (const C_BYTES& plain : cases) {
        C_BYTES packed, unpacked;
        PackZeroRuns(plain.data(), plain.size(), &packed);
        ASSERT_TRUE(UnpackZeroRuns(packed.data(), packed.size(), &unpacked));
        EXPECT_EQ(unpacked, plain);
    }
}

TEST(ZeroRunCodec, UnpacksOnlyWhatIsSound) {
    struct C_CASE {
        const char* what;
        C_BYTES stream;
        bool read;
        C_BYTES expected;
    };
    // Only a missing or wrong header is refused; a body that disagrees with the stated size is
    // read as far as both reach. In the crossing case 0xFF means 15 zeros, but after the 7 only
    // two fit into the stated 3.
    const C_CASE cases[] = {
        {"no header", {0x30, 0x46, 0x44}, false, {}},
        {"wrong signature", Header(0xCC444631, 0), false, {}},
        {"ends before the stated size", Stream(10, {7, 0xF2}), true, {7, 0, 0}},
        {"runs on past the stated size", Stream(2, {7, 8, 9}), true, {7, 8}},
        {"a run crossing the stated size", Stream(3, {7, 0xFF}), true, {7, 0, 0}},
        {"an escape cut off by the end", Stream(5, {7, 0xF0}), true, {7}},
        // The allocation follows the stream: two bytes can give at most 30.
        {"a huge stated size", Stream(0xFFFFFFFF, {0xFF, 0xFF}), true, C_BYTES(30, 0)},
    };
    for (const C_CASE& c : cases) {
        // The 42 must be gone afterwards in every case, also when the stream is refused.
        C_BYTES out = {42};
        EXPECT_EQ(UnpackZeroRuns(c.stream.data(), c.stream.size(), &out), c.read) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(WordScrambler, UnscramblesZerosToTheKey) {
    // Every front word becomes key ^ front ^ back and every back word key ^ front: over zeros
    // that is the key everywhere a word is touched; the middle byte of an odd size stays.
    C_BYTES even(8, 0);
    UnscrambleWords(even.data(), even.size());
    EXPECT_EQ(even, (C_BYTES{0x3C, 0x5A, 0x3C, 0x5A, 0x3C, 0x5A, 0x3C, 0x5A}));
    C_BYTES odd(5, 0);
    UnscrambleWords(odd.data(), odd.size());
    EXPECT_EQ(odd, (C_BYTES{0x3C, 0x5A, 0x00, 0x3C, 0x5A}));
}

TEST(WordScrambler, LeavesShortDataAndRoundTrips) {
    for (size_t size = 0; size <= 41; ++size) {
        C_BYTES plain(size);
        for (size_t i = 0; i < size; ++i) {
            plain[i] = static_cast<uint8_t>(i * 37 + 11);
        }
        C_BYTES bytes = plain;
        ScrambleWords(bytes.data(), bytes.size());
        // Size 4 holds two whole words and still stays as it is.
        if (size < 5) {
            EXPECT_EQ(bytes, plain) << size;
        } else {
            EXPECT_NE(bytes, plain) << size;
        }
        UnscrambleWords(bytes.data(), bytes.size());
        EXPECT_EQ(bytes, plain) << size;
    }
}

}  // namespace
