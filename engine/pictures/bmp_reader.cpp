/*
 * Turns the bytes of a BMP file into a new picture with its top row first. The checks run in an
 * order that matters: signature, header sizes, dimensions, then whether the pixel rows fit in the
 * file, so that later code can read at computed offsets. The bit depth then chooses the path: 24
 * and 32 bits copy rows as they are, while 16 bits and the palette depths are expanded to three
 * bytes a pixel. A failed check writes a warning with the file name and gives null.
 */
#include "engine/pictures/bmp_reader.h"

#include <algorithm>
#include <bit>

#include "io/byte_cursor.h"
#include "io/warnings.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // the smallest header with the fields below
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
// Where the three colour masks of a bit-field bitmap sit, both right after a 40-byte header and
// inside the longer headers.
constexpr size_t kMasksOffset = 54;

// One colour channel of a packed pixel: where its bits are and how to widen them to 8 bits.
struct C_CHANNEL {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;  // the largest value of the channel's bits

    // A zero mask leaves shift and maximum at 0, since shifting by its 32 trailing zeros would be
    // undefined; Extract then gives 0.
    explicit C_CHANNEL(uint32_t channelMask) : mask(channelMask) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            maximum = mask >> shift;
        }
    }
    uint8_t Extract(uint32_t pixel) const {
        if (maximum == 0) {
            return 0;
        }
        // Scales to 0..255 with rounding. For mask 0x03E0 the shift is 5 and the maximum 31, so
        // pixel 0x0200 holds 16 and gives (16 * 255 + 15) / 31 = 132. The 64-bit value keeps the
        // product from overflowing with wide masks.
        const uint64_t value = (pixel & mask) >> shift;
        return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
    }
};

// Bitmap rows are stored bottom first, so picture row 0 comes from file row height - 1. The
// padding at the end of a file row is left behind, as just width times pixel size is copied.
void CopyRows(const uint8_t* pixels, uint32_t fileRowSize, C_PICTURE& picture) {
    const uint32_t height = picture.Height();
    const uint32_t rowBytes = picture.Width() * picture.BytesPerPixel();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = pixels + size_t{height - 1 - y} * fileRowSize;
        std::copy(source, source + rowBytes, picture.Row(y));
    }
}

// Returns how many pixels named an index past the palette.
uint64_t ExpandPalette(const uint8_t* pixels, uint32_t fileRowSize, uint32_t bitsPerPixel,
                       const uint8_t* palette, uint32_t paletteCount, C_PICTURE& picture) {
    uint64_t pastPalette = 0;
    const uint32_t height = picture.Height();
    const uint32_t perByte = 8 / bitsPerPixel;
    const uint32_t indexMask = (1u << bitsPerPixel) - 1;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = pixels + size_t{height - 1 - y} * fileRowSize;
        uint8_t* target = picture.Row(y);
        for (uint32_t x = 0; x < picture.Width(); ++x, target += 3) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4 and x =
            // 1 gives shift 0, both from byte 0.
            const uint32_t shift = 8 - bitsPerPixel * (x % perByte + 1);
            const uint32_t index = (source[x / perByte] >> shift) & indexMask;
            // An index past the palette's end reads as black rather than past the palette.
            if (index < paletteCount) {
                // Palette entries are four bytes apart; the fourth byte is dropped.
                std::copy(palette + index * 4, palette + index * 4 + 3, target);
            } else {
                // Nothing is written here, so the black comes from what the new picture already
                // holds.
                ++pastPalette;
            }
        }
    }
    return pastPalette;
}

void ExpandPacked16(const uint8_t* pixels, uint32_t fileRowSize, const C_CHANNEL (&channels)[3],
                    C_PICTURE& picture) {
    const uint32_t height = picture.Height();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = pixels + size_t{height - 1 - y} * fileRowSize;
        uint8_t* target = picture.Row(y);
        for (uint32_t x = 0; x < picture.Width(); ++x, target += 3) {
            const uint32_t pixel = ReadLe16(source, size_t{x} * 2);
            // The channels arrive as red, green, blue, while the picture stores blue first.
            target[0] = channels[2].Extract(pixel);
            target[1] = channels[1].Extract(pixel);
            target[2] = channels[0].Extract(pixel);
        }
    }
}

}  // namespace

std::unique_ptr<C_PICTURE> ReadBmpPicture(const uint8_t* data, size_t size,
                                          std::string_view fileName) {
    if (!data || size == 0) {
        WarnAtLine(fileName, 0, "empty file; expected a BMP picture");
        return nullptr;
    }
    if (size < 2 || data[0] != 'B' || data[1] != 'M') {
        WarnAtLine(fileName, 0, "not a BMP picture: it does not begin with \"BM\"");
        return nullptr;
    }
    // The fixed-offset header reads below go as far as byte 49, so this check must come before
    // them.
    if (size < kFileHeaderSize + kInfoHeaderSize) {
        WarnAtOffset(fileName, size, "the file ends inside its %zu bytes of headers",
                     kFileHeaderSize + kInfoHeaderSize);
        return nullptr;
    }
    const uint32_t headerSize = ReadLe32(data, 14);
    // At least 54 bytes are known to be present here, so the subtraction cannot wrap.
    if (headerSize < kInfoHeaderSize || headerSize > size - kFileHeaderSize) {
        WarnAtOffset(fileName, 14,
                     "an information header of %u bytes is not read (at least %u, within the "
                     "file)",
                     headerSize, kInfoHeaderSize);
        return nullptr;
    }
    const uint32_t pixelOffset = ReadLe32(data, 10);
    const int32_t width = static_cast<int32_t>(ReadLe32(data, 18));
    // Read as signed, so a top-down picture shows its negative height and is refused below.
    const int32_t height = static_cast<int32_t>(ReadLe32(data, 22));
    const uint32_t bitsPerPixel = ReadLe16(data, 28);
    const uint32_t compression = ReadLe32(data, 30);
    const uint32_t imageSize = ReadLe32(data, 34);
    const uint32_t colorsUsed = ReadLe32(data, 46);

    // The signs are tested before the casts to unsigned, and the product is taken in 64 bits so
    // that it cannot overflow.
    if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxPictureSide ||
        static_cast<uint32_t>(height) > kMaxPictureSide ||
        uint64_t(width) * uint64_t(height) > kMaxPicturePixels) {
        WarnAtOffset(fileName, 18,
                     "a size of %d x %d is not read (top-down, empty or over the picture limits)",
                     width, height);
        return nullptr;
    }
    // File rows are padded to whole 4-byte units: a width of 5 at 24 bits is 120 bits, which gives
    // (120 + 31) / 32 * 4 = 16 bytes, 15 of them pixels.
    const uint64_t fileRowSize = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const uint64_t rowsSize = fileRowSize * uint64_t(height);
    // The image size field is 0 for uncompressed pictures or, as writers pad it, may be
    // larger than the rows: only the rows themselves must be in the file.
    (void)imageSize;
    // The row loops do no bounds checks of their own and rest on this one. The offset is compared
    // first so that the subtraction cannot wrap.
    if (pixelOffset > size || rowsSize > size - pixelOffset) {
        // A compression or depth the reader does not read is the better reason.
        if (compression == kCompressionNone || compression == kCompressionBitFields) {
            WarnAtOffset(fileName, pixelOffset,
                         "the file ends inside the pixel rows: %llu bytes of rows, %zu in the "
                         "file",
                         static_cast<unsigned long long>(rowsSize),
                         pixelOffset > size ? size_t{0} : size - pixelOffset);
        } else {
            WarnAtOffset(fileName, 30, "compression %u is not read", compression);
        }
        return nullptr;
    }
    const uint8_t* pixels = data + pixelOffset;
    const uint32_t rowSize = static_cast<uint32_t>(fileRowSize);
    // Row size for the three-byte pictures, rounded up to a multiple of 4: width 5 gives (15 + 3)
    // & ~3 = 16 bytes.
    const uint32_t paddedRow24 = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const auto notRead = [&] {
        WarnAtOffset(fileName, 30, "compression %u of a %u-bit picture is not read", compression,
                     bitsPerPixel);
        return nullptr;
    };

    std::unique_ptr<C_PICTURE> picture;
    switch (bitsPerPixel) {
        case 24:
            if (compression != kCompressionNone) {
                return notRead();
            }
            picture = C_PICTURE::Create(width, height, E_PICTURE_LAYOUT::Bgr, paddedRow24);
            // A null from Create skips the copy and reaches the caller through the final return.
            if (picture) {
                CopyRows(pixels, rowSize, *picture);
            }
            break;
        case 32:
            if (compression == kCompressionBitFields) {
                // Only the masks of the usual layout keep the bytes as they are.
                if (size < kMasksOffset + 12 || ReadLe32(data, kMasksOffset) != 0xFF0000 ||
                    ReadLe32(data, kMasksOffset + 4) != 0xFF00 ||
                    ReadLe32(data, kMasksOffset + 8) != 0xFF) {
                    WarnAtOffset(fileName, kMasksOffset,
                                 "32-bit colour masks other than FF0000, FF00, FF are not read");
                    return nullptr;
                }
            } else if (compression != kCompressionNone) {
                return notRead();
            }
            picture = C_PICTURE::Create(width, height, E_PICTURE_LAYOUT::Bgra);
            if (picture) {
                // Little-endian pixels already lie blue, green, red, then the fourth byte, so rows
                // are copied whole, fourth byte included.
                CopyRows(pixels, rowSize, *picture);
            }
            break;
        case 16: {
            // Five bits each for red, green and blue, used unless the file brings its own masks.
            uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
            if (compression == kCompressionBitFields) {
                if (size < kMasksOffset + 12) {
                    WarnAtOffset(fileName, size, "the file ends inside the colour masks");
                    return nullptr;
                }
                for (int i = 0; i < 3; ++i) {
                    // Pixels have 16 bits here. Higher mask bits would raise the channel's maximum
                    // beyond what a pixel can reach and darken the result.
                    masks[i] = ReadLe32(data, kMasksOffset + 4 * i) & 0xFFFF;
                }
            } else if (compression != kCompressionNone) {
                return notRead();
            }
            const C_CHANNEL channels[3] = {C_CHANNEL(masks[0]), C_CHANNEL(masks[1]),
                                           C_CHANNEL(masks[2])};
            picture = C_PICTURE::Create(width, height, E_PICTURE_LAYOUT::Bgr, paddedRow24);
            if (picture) {
                ExpandPacked16(pixels, rowSize, channels, *picture);
            }
            break;
        }
        case 1:
        case 4:
        case 8: {
            if (compression != kCompressionNone) {
                return notRead();
            }
            const uint32_t maxColors = 1u << bitsPerPixel;
            // Zero stands for the full palette, such as 16 colours at 4 bits.
            const uint32_t paletteCount = colorsUsed == 0 ? maxColors : colorsUsed;
            // The palette follows the information header, whose length varies: 14 + 40 = 54 for
            // the shortest one.
            const size_t paletteOffset = kFileHeaderSize + headerSize;
            if (paletteCount > maxColors) {
                WarnAtOffset(fileName, 46, "a palette of %u colours is more than %u bits name",
                             paletteCount, bitsPerPixel);
                return nullptr;
            }
            if (paletteOffset > size || size_t{paletteCount} * 4 > size - paletteOffset) {
                WarnAtOffset(fileName, paletteOffset,
                             "the file ends inside the palette of %u colours", paletteCount);
                return nullptr;
            }
            picture = C_PICTURE::Create(width, height, E_PICTURE_LAYOUT::Bgr, paddedRow24);
            if (picture) {
                const uint64_t pastPalette = ExpandPalette(
                    pixels, rowSize, bitsPerPixel, data + paletteOffset, paletteCount, *picture);
                // Stray indexes spoil single pixels, so the picture is still returned, with one
                // warning giving their total.
                if (pastPalette != 0) {
                    WarnAtOffset(fileName, pixelOffset,
                                 "%llu pixels name a colour past the palette's %u: drawn black",
                                 static_cast<unsigned long long>(pastPalette), paletteCount);
                }
            }
            break;
        }
        default:
            WarnAtOffset(fileName, 28, "a depth of %u bits per pixel is not read", bitsPerPixel);
            return nullptr;
    }
    return picture;
}
