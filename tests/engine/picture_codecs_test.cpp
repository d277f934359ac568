// JPEG and PNG through libjpeg and libpng, and the PNG writer. Files are made in memory with
// the libraries' own encoders, so each case shows one colour type or one kind of damage.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "engine/pictures/image_codecs.h"
#include "engine/pictures/png_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 3 x 2 RGBA pixels, every channel different.
const Bytes kRgba = {
    0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00,
    0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0,
};

// Turns RGBA bytes into 0xAARRGGBB, the order GetArgb returns. Pixel 1 (00 FF 00 80) becomes
// 0x8000FF00. The bytes are widened to uint32_t first because an alpha of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t ArgbAt(const Bytes& rgba, size_t index) {
    const uint8_t* p = rgba.data() + index * 4;
    return (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

Bytes EncodeRgba() {
    Bytes png;
    // EXPECT is used because the ASSERT macros need a function returning void. The stride 0 stands
    // for packed rows, here 12 bytes.
    EXPECT_TRUE(EncodePngRgba(3, 2, kRgba.data(), 0, png));
    return png;
}

TEST(PngCodec, RoundTripKeepsAlphaWhenAsked) {
    const Bytes png = EncodeRgba();
    ASSERT_TRUE(IsPngData(png.data(), png.size()));
    const auto picture = DecodePngPicture(png.data(), png.size(), true);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Layout(), E_PICTURE_LAYOUT::Bgra);
    EXPECT_EQ(picture->RowSize(), 12u);
    for (uint32_t i = 0; i < 6; ++i) {
        // The running index splits into column and row: 4 is column 1 of row 1.
        EXPECT_EQ(picture->GetArgb(i % 3, i / 3), ArgbAt(kRgba, i)) << i;
    }
}

TEST(PngCodec, DropsAlphaForTheLoadersTwentyFourBits) {
    const Bytes png = EncodeRgba();
    const auto picture = DecodePngPicture(png.data(), png.size(), false);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->BitsPerPixel(), 24u);
    // Three pixels of 3 bytes make 9, so rows are not padded to a multiple of four.
    EXPECT_EQ(picture->RowSize(), 9u);
    // Pixel (1, 1) is red 0x50, green 0x60, blue 0x70. GetPixel has blue in the high byte and red
    // in the low one, the reverse of GetArgb.
    EXPECT_EQ(picture->GetPixel(1, 1), 0x706050u);  // blue first
    for (uint32_t i = 0; i < 6; ++i) {
        // Alpha is discarded, not blended in: the fully transparent blue pixel comes back as
        // 0xFF0000FF.
        EXPECT_EQ(picture->GetArgb(i % 3, i / 3), ArgbAt(kRgba, i) | 0xFF000000) << i;
    }
}

TEST(PngWriter, HonoursStrideAndRefusesEmptyPictures) {
    Bytes padded(2 * 16, 0xEE);  // rows of 16 bytes, 12 used
    std::copy(kRgba.begin(), kRgba.begin() + 12, padded.begin());
    std::copy(kRgba.begin() + 12, kRgba.end(), padded.begin() + 16);
    Bytes png;
    ASSERT_TRUE(EncodePngRgba(3, 2, padded.data(), 16, png));
    const auto picture = DecodePngPicture(png.data(), png.size(), true);
    ASSERT_TRUE(picture);
    // The first pixel of row 1 shows whether the stride was used. A writer that took rows as
    // packed would read it at offset 12, inside the 0xEE filling, and give 0xEEEEEEEE.
    EXPECT_EQ(picture->GetArgb(0, 1), ArgbAt(kRgba, 3));

    // PNG still holds the file from the successful call, so the check after this one shows that a
    // refusal also clears the output.
    EXPECT_FALSE(EncodePngRgba(0, 2, kRgba.data(), 0, png));
    EXPECT_TRUE(png.empty());
}

// PNGs of other colour types, written with libpng's simplified encoder.
struct C_PNG_CASE {
    // Becomes the test's name suffix, so it must be unique within the suite and made of letters
    // and digits only.
    const char* name;
    uint32_t format;  // PNG_FORMAT_*
    Bytes pixels;     // 2 x 1, in the format's channel order (16-bit formats: native shorts)
    Bytes colormap;   // RGBA entries, for colour-mapped formats
    // Decides the depth expected when alpha is asked for: 32 bits if true, otherwise 24.
    bool hasAlpha;
    uint32_t left, right;  // expected with the alpha kept
};

class PngFormats : public testing::TestWithParam<C_PNG_CASE> {};

TEST_P(PngFormats, DecodeToBgrOrBgra) {
    const C_PNG_CASE& c = GetParam();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = c.format;
    // Four bytes make an entry, so the 8-byte map of the palette case counts 2; formats without a
    // map get 0 and a null pointer.
    image.colormap_entries = static_cast<png_uint_32>(c.colormap.size() / 4);
    png_alloc_size_t size = 0;
    // This libpng macro takes the addresses itself, hence no & on image and size. It only works
    // out the length, which the real write below needs as its buffer size.
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, c.pixels.data(), 0,
                                                c.colormap.empty() ? nullptr : c.colormap.data()));
    Bytes png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, c.pixels.data(), 0,
                                          c.colormap.empty() ? nullptr : c.colormap.data()));
    // The write stores the number of bytes actually produced in size, so anything beyond it is cut
    // off before decoding.
    png.resize(size);

    const auto kept = DecodePngPicture(png.data(), png.size(), true);
    ASSERT_TRUE(kept);
    // Asking for alpha does not add a channel: a picture without transparency stays at 24 bits.
    EXPECT_EQ(kept->BitsPerPixel(), c.hasAlpha ? 32u : 24u);
    EXPECT_EQ(kept->GetArgb(0, 0), c.left);
    EXPECT_EQ(kept->GetArgb(1, 0), c.right);

    const auto dropped = DecodePngPicture(png.data(), png.size(), false);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->BitsPerPixel(), 24u);
    EXPECT_EQ(dropped->GetArgb(0, 0), c.left | 0xFF000000);
}

Bytes Shorts(std::initializer_list<uint16_t> values) {
    Bytes bytes;
    for (uint16_t v : values) {
        // Samples are copied in the host's byte order because libpng's simplified interface reads
        // 16-bit pixels as native integers.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + 2);
    }
    return bytes;
}

// Expected values are 0xAARRGGBB. Grey 0x40 with alpha 0x10 spreads to 0x10404040. In the palette
// case the pixels are indices 1 and 0, so the left one is the second entry, 0x00405060, whose
// colour survives although its alpha is 0.
INSTANTIATE_TEST_SUITE_P(
    Types, PngFormats,
    testing::Values(
        C_PNG_CASE{"Grey", PNG_FORMAT_GRAY, {0x00, 0x80}, {}, false, 0xFF000000, 0xFF808080},
        C_PNG_CASE{
            "GreyAlpha", PNG_FORMAT_GA, {0x40, 0x10, 0xC0, 0xFF}, {}, true, 0x10404040, 0xFFC0C0C0},
        C_PNG_CASE{"Rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {}, false, 0xFF010203, 0xFF040506},
        // Linear 16-bit full-scale values stay full-scale after the cut to 8 bits.
        C_PNG_CASE{"Rgba16",
                   PNG_FORMAT_LINEAR_RGB_ALPHA,
                   Shorts({0xFFFF, 0, 0, 0xFFFF, 0, 0xFFFF, 0, 0xFFFF}),
                   {},
                   true,
                   0xFFFF0000,
                   0xFF00FF00},
        // A colour map with transparency: palette plus tRNS in the file.
        C_PNG_CASE{"PaletteTransparent",
                   PNG_FORMAT_RGBA_COLORMAP,
                   {1, 0},
                   {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x00},
                   true,
                   0x00405060,
                   0xFF102030}),
    [](const testing::TestParamInfo<C_PNG_CASE>& info) { return info.param.name; });

// Shared by the PNG and JPEG refusal suites; the file is built in full before the test body
// receives it.
struct C_BAD_CASE {
    const char* name;
    Bytes file;
};

class PngRefuses : public testing::TestWithParam<C_BAD_CASE> {};

TEST_P(PngRefuses, Damaged) {
    const Bytes& file = GetParam().file;
    EXPECT_FALSE(DecodePngPicture(file.data(), file.size(), true));
    // Both alpha settings must refuse the file, so neither decoding path may hand back a partial
    // picture.
    EXPECT_FALSE(DecodePngPicture(file.data(), file.size(), false));
}

Bytes Changed(Bytes file, size_t offset, uint8_t value) {
    // FILE is a copy, so the caller's bytes stay as they were. The offset is not checked and must
    // lie inside the file.
    file[offset] = value;
    return file;
}

Bytes Cut(Bytes file, size_t size) {
    // SIZE must not exceed the file's length, as resize would then append zeros instead of
    // cutting.
    file.resize(size);
    return file;
}

// Width at offset 16 and height at 20 of the IHDR data, big-endian; the CRC is then wrong,
// so HugeDimensions also gets the CRC mended.
Bytes WithSize(uint32_t width, uint32_t height) {
    Bytes file = EncodeRgba();
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        file[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum covers the 4-byte chunk type and 13 bytes of data, 17 from offset 12, and is
    // stored right behind them at 29. Without mending it, every size case would fail on the
    // checksum and never reach the size checks.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, file.data() + 12, 17));
    for (int i = 0; i < 4; ++i) {
        file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    return file;
}

// A text chunk whose length claims 2 GB, right after the header: refused before libpng can
// allocate a buffer of that length.
Bytes WithHugeChunk() {
    Bytes file = EncodeRgba();
    const Bytes chunk = {0x7D, 0x00, 0x00, 0x1A, 'z', 'T', 'X', 't', 'C', 'o', 'm', 0, 0, 0x78};
    // Offset 33 is the end of the header chunk: 8 bytes of signature, 4 of length, 4 of type, 13
    // of data and 4 of checksum.
    file.insert(file.begin() + 33, chunk.begin(), chunk.end());
    return file;
}

// The cases range from no bytes at all to files whose header is well formed but whose contents
// cannot match it. 16384 x 16384 is over 268 million pixels, about 1 GB at 4 bytes each, and 3 x
// 200 promises 200 rows where the data holds two. The 20 bytes cut off are more than the closing
// 12-byte IEND chunk, so the cut reaches what stands before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngRefuses,
    testing::Values(C_BAD_CASE{"Empty", {}}, C_BAD_CASE{"SignatureOnly", Cut(EncodeRgba(), 8)},
                    C_BAD_CASE{"BadSignature", Changed(EncodeRgba(), 1, 'Q')},
                    C_BAD_CASE{"HeaderCrc", Changed(EncodeRgba(), 29, 0x00)},
                    C_BAD_CASE{"CutInImageData", Cut(EncodeRgba(), EncodeRgba().size() - 20)},
                    C_BAD_CASE{"ZeroWidth", WithSize(0, 2)},
                    C_BAD_CASE{"HugeDimensions", WithSize(16384, 16384)},
                    C_BAD_CASE{"TooWide", WithSize(100000, 1)},
                    C_BAD_CASE{"MoreRowsThanData", WithSize(3, 200)},
                    C_BAD_CASE{"ChunkLengthPastEnd", WithHugeChunk()}),
    [](const testing::TestParamInfo<C_BAD_CASE>& info) { return info.param.name; });

// ---- JPEG ----

// A WIDTH x HEIGHT JPEG of a gradient (or grey), quality 95, from libjpeg's encoder.
Bytes MakeJpeg(uint32_t width, uint32_t height, bool grey) {
    // A colour picture needs at least 2 pixels each way, since the gradient divides by width - 1
    // and height - 1. libjpeg's standard error handler ends the process on a fatal error, so a
    // failed encode does not return here.
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality follows
    // because this call would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row(width * info.input_components);
    // jpeg_write_scanlines advances next_scanline, which is both the loop counter and the row
    // number for the green gradient.
    while (info.next_scanline < height) {
        for (uint32_t x = 0; x < width; ++x) {
            if (grey) {
                row[x] = 0x80;
            } else {
                // Red runs from 0 at the left edge to 255 at the right: with width 32, x = 31
                // gives 31 * 255 / 31 = 255.
                row[x * 3] = static_cast<uint8_t>(x * 255 / (width - 1));
                row[x * 3 + 1] = static_cast<uint8_t>(info.next_scanline * 255 / (height - 1));
                row[x * 3 + 2] = 0x40;
            }
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    // Finishing flushes the last bytes and sets the final buffer and size, so neither may be read
    // earlier.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes file(buffer, buffer + size);
    // libjpeg allocated the buffer with malloc and leaves it to the caller; the vector above has
    // its own copy.
    std::free(buffer);
    return file;
}

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

TEST(JpegCodec, DecodesTwentyFourBitTopDownRows) {
    const Bytes jpeg = MakeJpeg(32, 16, false);
    ASSERT_TRUE(IsJpegData(jpeg.data(), jpeg.size()));
    const auto picture = DecodeJpegPicture(jpeg.data(), jpeg.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 32u);
    EXPECT_EQ(picture->Height(), 16u);
    EXPECT_EQ(picture->Layout(), E_PICTURE_LAYOUT::Bgr);
    EXPECT_EQ(picture->RowSize(), 96u);
    // Lossy: corners within a few steps of the gradient's values.
    const uint32_t topLeft = picture->GetArgb(0, 0);
    // Green is 255 only in the last row, so this corner also proves that row 15 is the bottom one.
    const uint32_t bottomRight = picture->GetArgb(31, 15);
    EXPECT_NEAR(Channel(topLeft, 16), 0, 12);
    EXPECT_NEAR(Channel(topLeft, 8), 0, 12);
    EXPECT_NEAR(Channel(topLeft, 0), 0x40, 12);
    EXPECT_NEAR(Channel(bottomRight, 16), 255, 12);
    EXPECT_NEAR(Channel(bottomRight, 8), 255, 12);
    EXPECT_EQ(topLeft >> 24, 0xFFu);
}

TEST(JpegCodec, GreyBecomesThreeEqualChannels) {
    const Bytes jpeg = MakeJpeg(8, 8, true);
    const auto picture = DecodeJpegPicture(jpeg.data(), jpeg.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->BitsPerPixel(), 24u);
    // An exact comparison works despite the lossy format: 0x80 is the middle level that JPEG
    // subtracts before its transform, so a flat picture of it is all zeros and loses nothing.
    EXPECT_EQ(picture->GetArgb(3, 3), 0xFF808080u);
}

class JpegRefuses : public testing::TestWithParam<C_BAD_CASE> {};

TEST_P(JpegRefuses, Damaged) {
    const Bytes& file = GetParam().file;
    EXPECT_FALSE(DecodeJpegPicture(file.data(), file.size()));
}

// The frame header's height and width (big-endian) follow its marker FF C0 by 5 and 7 bytes.
Bytes WithJpegSize(uint16_t width, uint16_t height) {
    Bytes file = MakeJpeg(16, 16, false);
    // The search starts behind the two-byte start marker, and the bound i + 8 keeps the last write
    // inside the file. Only the first FF C0 is changed; if there were none, the file would come
    // back unaltered.
    for (size_t i = 2; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 5] = static_cast<uint8_t>(height >> 8);
            file[i + 6] = static_cast<uint8_t>(height);
            file[i + 7] = static_cast<uint8_t>(width >> 8);
            file[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return file;
}

// The size cases keep the scan of a 16 x 16 picture and change only the header, so 4000 x 4000
// claims 16 million pixels from data for 256. CutInScan encodes the same picture twice, once for
// the bytes and once for the length to halve.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegRefuses,
    testing::Values(C_BAD_CASE{"Empty", {}}, C_BAD_CASE{"MarkersOnly", {0xFF, 0xD8, 0xFF}},
                    C_BAD_CASE{"CutInHeader", Cut(MakeJpeg(16, 16, false), 40)},
                    C_BAD_CASE{"CutInScan",
                               Cut(MakeJpeg(64, 64, false), MakeJpeg(64, 64, false).size() / 2)},
                    C_BAD_CASE{"Garbage", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34,
                                                0x56, 0x78, 0x9A}},
                    C_BAD_CASE{"ZeroWidth", WithJpegSize(0, 16)},
                    C_BAD_CASE{"MorePixelsThanBytesHold", WithJpegSize(4000, 4000)}),
    [](const testing::TestParamInfo<C_BAD_CASE>& info) { return info.param.name; });

}  // namespace
