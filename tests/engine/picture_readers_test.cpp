// The engine's own BMP and TGA readers, over file images built in memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pictures/bmp_reader.h"
#include "engine/pictures/tga_reader.h"
#include "io/byte_cursor.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A BMP with a 40-byte header, PALETTE (4 bytes per entry) and ROWS (bottom row first, each
// already padded) after it.
Bytes MakeBmp(int32_t width, int32_t height, uint32_t bits, const Bytes& rows,
              const Bytes& palette = {}, uint32_t compression = 0) {
    // The 54 bytes are the 14-byte file header and the 40-byte info header. They start as zeros,
    // so fields not written below stay 0.
    Bytes file(54 + palette.size());
    file[0] = 'B';
    file[1] = 'M';
    WriteLe32(file.data(), 2, static_cast<uint32_t>(file.size() + rows.size()));
    // The rows are not appended yet, so the current size is the offset where the pixels will
    // begin.
    WriteLe32(file.data(), 10, static_cast<uint32_t>(file.size()));
    WriteLe32(file.data(), 14, 40);
    // The cast keeps the bit pattern of a negative value, which the signed field in the file
    // needs.
    WriteLe32(file.data(), 18, static_cast<uint32_t>(width));
    WriteLe32(file.data(), 22, static_cast<uint32_t>(height));
    WriteLe16(file.data(), 26, 1);
    WriteLe16(file.data(), 28, bits);
    WriteLe32(file.data(), 30, compression);
    WriteLe32(file.data(), 34, static_cast<uint32_t>(rows.size()));
    WriteLe32(file.data(), 46, static_cast<uint32_t>(palette.size() / 4));
    std::copy(palette.begin(), palette.end(), file.begin() + 54);
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

// 3 x 2 at 24 bits: rows of 9 bytes padded to 12. The file's first row is the bottom one.
Bytes Bmp24() {
    // The reader must turn the rows over: the 0x11 row, second in the file, becomes row 0 of the
    // picture.
    return MakeBmp(3, 2, 24,
                   {
                       0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0,  // bottom
                       0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0, 0, 0,  // top
                   });
}

TEST(BmpReader, Keeps24BitBytesWithPaddedRowsTopDown) {
    const Bytes file = Bmp24();
    const auto picture = ReadBmpPicture(file.data(), file.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 3u);
    EXPECT_EQ(picture->Height(), 2u);
    EXPECT_EQ(picture->BitsPerPixel(), 24u);
    EXPECT_EQ(picture->BytesPerPixel(), 3u);
    EXPECT_EQ(picture->RowSize(), 12u);
    EXPECT_EQ(picture->TotalSize(), 24u);
    EXPECT_EQ(picture->Layout(), E_PICTURE_LAYOUT::Bgr);
    // Blue first: the big-endian reading of the bytes, and the colour they stand for.
    EXPECT_EQ(picture->GetPixel(0, 0), 0x111213u);
    EXPECT_EQ(picture->GetArgb(0, 0), 0xFF131211u);
    // Pixel 2 of the lower row starts at byte 6 of the file's first row: 07 08 09. GetArgb reads
    // the same bytes as blue, green, red and so gives 0xFF090807.
    EXPECT_EQ(picture->GetPixel(2, 1), 0x070809u);
    EXPECT_EQ(picture->GetArgb(2, 1), 0xFF090807u);
}

TEST(BmpReader, ImageSizeFieldZeroOrPaddedReadsTheRows) {
    // 0 is allowed for uncompressed pictures; writers pad the field past the rows (and past
    // the file's end); only the rows themselves must be there.
    for (const uint32_t imageSize : {0u, 18u, 20u, 4096u}) {
        Bytes file = Bmp24();
        // The rows really take 24 bytes. 18 counts them without padding, 20 fits neither count,
        // and 4096 runs far past the 78-byte file; all must give the same picture.
        WriteLe32(file.data(), 34, imageSize);
        const auto picture = ReadBmpPicture(file.data(), file.size());
        ASSERT_TRUE(picture) << imageSize;
        EXPECT_EQ(picture->GetPixel(1, 0), 0x141516u) << imageSize;
    }
    // One byte less cuts only the padding of the last row, and that is still refused: rows must be
    // present at their full padded size. Both temporaries live until the call ends, so the pointer
    // stays valid.
    EXPECT_FALSE(ReadBmpPicture(Bmp24().data(), Bmp24().size() - 1));
}

TEST(BmpReader, Keeps32BitAlpha) {
    // A 32-bit row is a multiple of 4 already, so no padding is needed. The second four bytes are
    // the top pixel.
    const Bytes file = MakeBmp(1, 2, 32, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80});
    const auto picture = ReadBmpPicture(file.data(), file.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->BitsPerPixel(), 32u);
    EXPECT_EQ(picture->Layout(), E_PICTURE_LAYOUT::Bgra);
    EXPECT_EQ(picture->GetPixel(0, 0), 0x50607080u);
    EXPECT_EQ(picture->GetArgb(0, 0), 0x80706050u);
    EXPECT_EQ(picture->GetArgb(0, 1), 0x40302010u);
}

// Palette and 16-bit bitmaps become 24-bit pixels; one case per depth.
struct C_EXPAND_CASE {
    // Also used as the test's name, so letters, digits and underscores only, and unique within the
    // table.
    const char* name;
    uint32_t bits;
    Bytes palette;
    Bytes row;  // one row of 2 pixels, padded
    uint32_t compression;
    Bytes masks;  // bit-field masks after the header
    // The expected GetArgb values of the two pixels, not the raw bytes.
    uint32_t left, right;
};

class BmpExpand : public testing::TestWithParam<C_EXPAND_CASE> {};

TEST_P(BmpExpand, GivesTwentyFourBits) {
    const C_EXPAND_CASE& c = GetParam();
    Bytes file = MakeBmp(2, 1, c.bits, c.row, c.palette, c.compression);
    // Inserting at 54 is right only while the palette is empty; otherwise the masks would push in
    // front of it. The rows with masks here have none.
    if (!c.masks.empty()) {
        // The masks sit between the header and the pixels.
        file.insert(file.begin() + 54, c.masks.begin(), c.masks.end());
        // The pixels have moved back by the masks' length, here to 54 + 12 = 66, so the offset
        // field has to follow.
        WriteLe32(file.data(), 10, 54 + static_cast<uint32_t>(c.masks.size()));
    }
    const auto picture = ReadBmpPicture(file.data(), file.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->BitsPerPixel(), 24u);
    // Two 24-bit pixels take 6 bytes, padded to 8, whatever the depth in the file was.
    EXPECT_EQ(picture->RowSize(), 8u);
    EXPECT_EQ(picture->GetArgb(0, 0), c.left);
    EXPECT_EQ(picture->GetArgb(1, 0), c.right);
}

// Entries are blue, green, red and an unused byte, so the four colours are red, green, blue and
// grey. The unused 0 must not turn into alpha 0.
const Bytes kPalette4 = {0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0,
                         0xFF, 0x00, 0x00, 0, 0x80, 0x80, 0x80, 0};

// Pixels are packed from the high bits down: at 4 bits 0x03 is index 0, then 3, and at 1 bit 0x40
// is index 0, then 1. 16-bit words are little-endian, so 00 7C is 0x7C00, the top five colour
// bits, which is full red in 5-5-5. With masks, E0 07 is 0x07E0, all six green bits. A full 5- or
// 6-bit channel must widen to 0xFF, not 0xF8 or 0xFC.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpExpand,
    testing::Values(
        C_EXPAND_CASE{"Palette8", 8, kPalette4, {2, 1, 0, 0}, 0, {}, 0xFF0000FF, 0xFF00FF00},
        C_EXPAND_CASE{"Palette4", 4, kPalette4, {0x03, 0, 0, 0}, 0, {}, 0xFFFF0000, 0xFF808080},
        C_EXPAND_CASE{"Palette1",
                      1,
                      {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0},
                      {0x40, 0, 0, 0},
                      0,
                      {},
                      0xFF000000,
                      0xFFFFFFFF},
        // An index past the palette's end reads as black.
        C_EXPAND_CASE{
            "IndexPastPalette", 8, kPalette4, {9, 3, 0, 0}, 0, {}, 0xFF000000, 0xFF808080},
        C_EXPAND_CASE{"Rgb555", 16, {}, {0x00, 0x7C, 0x1F, 0x00}, 0, {}, 0xFFFF0000, 0xFF0000FF},
        C_EXPAND_CASE{"Rgb565",
                      16,
                      {},
                      {0xE0, 0x07, 0x00, 0xF8},
                      3,
                      {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
                      0xFF00FF00,
                      0xFFFF0000}),
    [](const testing::TestParamInfo<C_EXPAND_CASE>& info) { return info.param.name; });

// Every header field is checked against the file before anything is read.
struct C_BAD_CASE {
    // Names the test, for the BMP and the TGA refusals alike.
    const char* name;
    Bytes file;
};

class BmpRefuses : public testing::TestWithParam<C_BAD_CASE> {};

TEST_P(BmpRefuses, BadHeader) {
    const Bytes& file = GetParam().file;
    // The empty case passes size 0 and possibly a null pointer, so the size has to be tested
    // before any byte is read.
    EXPECT_FALSE(ReadBmpPicture(file.data(), file.size()));
}

// FILE is taken by value, so the edit lands on a copy and calls can be nested to change several
// fields. OFFSET plus 4 must lie within the file.
Bytes Patched32(Bytes file, size_t offset, uint32_t value) {
    WriteLe32(file.data(), offset, value);
    return file;
}

Bytes Patched16(Bytes file, size_t offset, uint32_t value) {
    WriteLe16(file.data(), offset, value);
    return file;
}

// Used only to shorten; a larger SIZE would append zeros instead.
Bytes Truncated(Bytes file, size_t size) {
    file.resize(size);
    return file;
}

// Mostly one fault per file, so that each check is reached on its own. 0x4142 is stored as 42 41,
// leaving 'B' right and 'M' wrong. A height of 0xFFFFFFFE is -2, so top-down bitmaps are refused
// too. In 32 bits, 0x10000 * 0x10000 wraps to 0, and 0xFFFFFFF0 + 24 wraps to 8, so a careless sum
// would pass both. PaletteTooLong claims three entries where one bit can pick only two, though 12
// bytes would still fit in the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpRefuses,
    testing::Values(
        C_BAD_CASE{"Empty", {}}, C_BAD_CASE{"HeaderOnly", Truncated(Bmp24(), 53)},
        C_BAD_CASE{"NotBm", Patched16(Bmp24(), 0, 0x4142)},
        C_BAD_CASE{"ZeroWidth", Patched32(Bmp24(), 18, 0)},
        C_BAD_CASE{"ZeroHeight", Patched32(Bmp24(), 22, 0)},
        C_BAD_CASE{"NegativeWidth", Patched32(Bmp24(), 18, 0xFFFFFFFD)},
        C_BAD_CASE{"NegativeHeight", Patched32(Bmp24(), 22, 0xFFFFFFFE)},
        C_BAD_CASE{"HugeWidth", Patched32(Bmp24(), 18, 0x7FFFFFFF)},
        C_BAD_CASE{"HugeBoth", Patched32(Patched32(Bmp24(), 18, 0x10000), 22, 0x10000)},
        // 4000 x 4000 at 24 bits is fine as a size but far more than the file holds.
        C_BAD_CASE{"MoreRowsThanFile",
                   Patched32(Patched32(Patched32(Bmp24(), 18, 4000), 22, 4000), 34, 0)},
        C_BAD_CASE{"OffsetPastEnd", Patched32(Bmp24(), 10, 1000)},
        C_BAD_CASE{"OffsetNearUint32Max", Patched32(Bmp24(), 10, 0xFFFFFFF0)},
        C_BAD_CASE{"PixelsCutShort", Truncated(Bmp24(), 54 + 20)},
        C_BAD_CASE{"Os2Header", Patched32(Bmp24(), 14, 12)},
        C_BAD_CASE{"HeaderPastEnd", Patched32(Bmp24(), 14, 4000)},
        C_BAD_CASE{"Rle8", MakeBmp(2, 1, 8, {0, 0, 0, 0}, kPalette4, 1)},
        C_BAD_CASE{"UnusualDepth", Patched16(Bmp24(), 28, 2)},
        C_BAD_CASE{"ZeroDepth", Patched16(Bmp24(), 28, 0)},
        C_BAD_CASE{"PaletteTooLong", Patched32(MakeBmp(2, 1, 1, {0, 0, 0, 0}, Bytes(8)), 46, 3)},
        C_BAD_CASE{"PalettePastEnd", Patched32(MakeBmp(2, 1, 8, {0, 0, 0, 0}, kPalette4), 46,
                                               200)},
        C_BAD_CASE{"Bitfields32Swapped",
                   [] {
                       // Built in steps inside a lambda because the table needs a single
                       // expression.
                       Bytes file = MakeBmp(1, 1, 32, {1, 2, 3, 4}, {}, 3);
                       // As little-endian words the masks are 0x000000FF for red, 0x0000FF00 for
                       // green and 0x00FF0000 for blue. That puts red first in memory, against the
                       // blue-first order in which 32-bit pixels are kept, so loading it would
                       // swap the two colours.
                       const Bytes masks = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0};
                       file.insert(file.begin() + 54, masks.begin(), masks.end());
                       WriteLe32(file.data(), 10, 66);
                       return file;
                   }()}),
    [](const testing::TestParamInfo<C_BAD_CASE>& info) { return info.param.name; });

// ---- TGA ----

// An 18-byte TGA header followed by EXTRA (identifier, colour map, pixels as given).
Bytes MakeTga(uint8_t type, uint32_t width, uint32_t height, uint8_t bits, const Bytes& extra,
              uint8_t descriptor = 0, uint8_t idLength = 0) {
    // Zeros mean no colour map; tests that want one set bytes 1, 5 and 7 themselves. The
    // identifier length is only declared here, and its bytes must come first in EXTRA.
    Bytes file(18);
    file[0] = idLength;
    file[2] = type;
    WriteLe16(file.data(), 12, width);
    WriteLe16(file.data(), 14, height);
    file[16] = bits;
    file[17] = descriptor;
    file.insert(file.end(), extra.begin(), extra.end());
    return file;
}

// 2 x 2, 32 bits, bottom row first in the file. Each pixel B G R A.
const Bytes kTgaPixels32 = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // bottom row
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,  // top row
};

TEST(TgaReader, RotatesEachWordLeftByEightBitsAndTurnsRowsTopDown) {
    const Bytes file = MakeTga(2, 2, 2, 32, kTgaPixels32);
    const auto picture = ReadTgaPicture(file.data(), file.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->BitsPerPixel(), 32u);
    EXPECT_EQ(picture->RowSize(), 8u);
    EXPECT_EQ(picture->Layout(), E_PICTURE_LAYOUT::Abgr);
    // The file's word 0x14131211 rotated is 0x13121114; its bytes run 14 11 12 13.
    EXPECT_EQ(picture->Pixels()[0], 0x14);
    // GetPixel shows the stored order, alpha first, while GetArgb undoes the rotation and gives
    // the file's own word back.
    EXPECT_EQ(picture->GetPixel(0, 0), 0x14111213u);
    EXPECT_EQ(picture->GetArgb(0, 0), 0x14131211u);
    EXPECT_EQ(picture->GetArgb(1, 1), 0x08070605u);
}

TEST(TgaReader, FollowsTheTopDownOriginBit) {
    // In 0x28, bit 0x20 says the first row is the top one, and the low 8 is the number of alpha
    // bits. The same pixels as before now begin with 01 02 03 04 at (0, 0).
    const Bytes file = MakeTga(2, 2, 2, 32, kTgaPixels32, 0x28);
    const auto picture = ReadTgaPicture(file.data(), file.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetArgb(0, 0), 0x04030201u);
}

TEST(TgaReader, SkipsImageIdentifierAndColourMap) {
    // The order is fixed by the format: identifier, colour map, pixels. Here the pixels start at
    // 18 + 3 + 6 = 27.
    Bytes extra = {'i', 'd', '!'};
    extra.insert(extra.end(), {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF});  // two 24-bit map entries
    extra.insert(extra.end(), kTgaPixels32.begin(), kTgaPixels32.end());
    Bytes file = MakeTga(2, 2, 2, 32, extra, 0, 3);
    // A map is present, but the image type stays 2, so the reader has to step over it without
    // using it.
    file[1] = 1;
    // Two entries of 24 bits make the 6 bytes to skip; an error in either field would shift every
    // pixel.
    WriteLe16(file.data(), 5, 2);
    file[7] = 24;
    const auto picture = ReadTgaPicture(file.data(), file.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetArgb(0, 0), 0x14131211u);
}

TEST(TgaReader, Reads24BitAndRunLengthImages) {
    // TGA rows have no padding, so 6 bytes are the whole image. 24-bit pixels are not rotated and
    // stay blue first.
    const Bytes file24 = MakeTga(2, 2, 1, 24, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
    const auto picture24 = ReadTgaPicture(file24.data(), file24.size());
    ASSERT_TRUE(picture24);
    EXPECT_EQ(picture24->Layout(), E_PICTURE_LAYOUT::Bgr);
    EXPECT_EQ(picture24->GetArgb(1, 0), 0xFF060504u);

    // A run of three pixels then one raw pixel, crossing the row boundary.
    const Bytes rle =
        MakeTga(10, 2, 2, 32, {0x82, 0x10, 0x20, 0x30, 0x40, 0x00, 0x50, 0x60, 0x70, 0x80});
    const auto picture = ReadTgaPicture(rle.data(), rle.size());
    ASSERT_TRUE(picture);
    // The high bit of 0x82 marks a run, and the low bits plus one give its length, 3. Decoding
    // goes in file order, bottom row first: the run fills (0, 1), (1, 1) and then (0, 0), and the
    // raw packet 0x00 supplies the single pixel left, (1, 0).
    EXPECT_EQ(picture->GetArgb(0, 1), 0x40302010u);
    EXPECT_EQ(picture->GetArgb(1, 1), 0x40302010u);
    EXPECT_EQ(picture->GetArgb(0, 0), 0x40302010u);
    EXPECT_EQ(picture->GetArgb(1, 0), 0x80706050u);

    // A packet running past the last pixel is cut at the image's end.
    const Bytes overlong = MakeTga(10, 1, 1, 24, {0x85, 0x01, 0x02, 0x03});
    // 0x85 claims six pixels where the image has one; the surplus is dropped and the picture still
    // loads.
    ASSERT_TRUE(ReadTgaPicture(overlong.data(), overlong.size()));
}

class TgaRefuses : public testing::TestWithParam<C_BAD_CASE> {};

TEST_P(TgaRefuses, BadFile) {
    const Bytes& file = GetParam().file;
    EXPECT_FALSE(ReadTgaPicture(file.data(), file.size()));
}

// PixelsCutShort keeps 15 of 16 pixel bytes. IdentifierPastEnd claims 200 bytes where 4 follow the
// header. RleCutShort has a whole run of two pixels, then a raw packet that ends after two of its
// four bytes. For run-length data the file's length cannot be compared with width times height as
// it can for raw pixels, so RleHugeClaim checks that a tiny file cannot ask for 0xFFFF by 0xFFFF
// pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, TgaRefuses,
    testing::Values(
        C_BAD_CASE{"Empty", {}}, C_BAD_CASE{"ShortHeader", Truncated(MakeTga(2, 1, 1, 32, {}), 17)},
        C_BAD_CASE{"PixelsCutShort", Truncated(MakeTga(2, 2, 2, 32, kTgaPixels32), 18 + 15)},
        C_BAD_CASE{"ZeroWidth", MakeTga(2, 0, 2, 32, kTgaPixels32)},
        C_BAD_CASE{"ZeroHeight", MakeTga(2, 2, 0, 32, kTgaPixels32)},
        C_BAD_CASE{"HugeSize", MakeTga(2, 0xFFFF, 0xFFFF, 32, kTgaPixels32)},
        C_BAD_CASE{"ColourMapped", MakeTga(1, 2, 2, 32, kTgaPixels32)},
        C_BAD_CASE{"Greyscale", MakeTga(3, 2, 2, 32, kTgaPixels32)},
        C_BAD_CASE{"SixteenBits", MakeTga(2, 2, 2, 16, kTgaPixels32)},
        C_BAD_CASE{"IdentifierPastEnd", MakeTga(2, 1, 1, 32, {1, 2, 3, 4}, 0, 200)},
        C_BAD_CASE{"ColourMapPastEnd",
                   [] {
                       // The map claims 0xFFFF entries of 4 bytes, 262140 in all, against 4 bytes
                       // after the header.
                       Bytes file = MakeTga(2, 1, 1, 32, {1, 2, 3, 4});
                       file[1] = 1;
                       WriteLe16(file.data(), 5, 0xFFFF);
                       file[7] = 32;
                       return file;
                   }()},
        C_BAD_CASE{"RleCutShort", MakeTga(10, 2, 2, 32, {0x81, 1, 2, 3, 4, 0x00, 5, 6})},
        C_BAD_CASE{"RleHugeClaim", MakeTga(10, 0xFFFF, 0xFFFF, 32, {0xFF, 1, 2, 3, 4})}),
    [](const testing::TestParamInfo<C_BAD_CASE>& info) { return info.param.name; });

}  // namespace
