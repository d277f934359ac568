#include "engine/pictures/tga_reader.h"

#include <algorithm>
#include <vector>

#include "io/byte_cursor.h"
#include "io/warnings.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTypeTrueColor = 2;
constexpr uint8_t kTypeTrueColorRle = 10;
constexpr uint8_t kDescriptorTopDown = 0x20;
// A run-length packet of one header byte and one pixel stands for at most 128 pixels.
constexpr uint64_t kMaxPixelsPerPacket = 128;

// The TGA image types the format knows: none, colour-mapped, true-colour and grey, plain and
// run-length packed, and the packed kinds of Huffman-coded files.
bool IsTgaType(uint8_t type) {
    return type <= 3 || (type >= 9 && type <= 11) || type == 32 || type == 33;
}

// The last packet of a packed image when it holds more pixels than the image has room left
// for: where its header byte is, how many pixels it names and how many are kept.
struct C_CUT_PACKET {
    bool cut = false;
    bool raw = false;
    // A raw packet whose named pixels also run past the end of the file.
    bool pastFile = false;
    size_t at = 0;
    size_t named = 0;
    size_t kept = 0;
};

// Unpacks the run-length packets of DATA into exactly OUT.size() bytes of pixels. False when
// the packets end before the image is complete; *END is where the packets were left: at the
// data's end then, else after the last packet read. *CUT tells of a last packet cut short.
bool UnpackRle(const uint8_t* data, size_t size, uint32_t bytesPerPixel, std::vector<uint8_t>& out,
               size_t* end, C_CUT_PACKET* cut) {
    size_t in = 0;
    size_t written = 0;
    *end = size;
    while (written < out.size()) {
        if (in >= size) {
            return false;
        }
        const size_t at = in;
        const uint8_t packet = data[in++];
        const size_t named = (packet & 0x7F) + size_t{1};
        const size_t count = std::min<size_t>(named, (out.size() - written) / bytesPerPixel);
        if (packet & 0x80) {
            if (size - in < bytesPerPixel) {
                return false;
            }
            for (size_t i = 0; i < count; ++i) {
                std::copy(data + in, data + in + bytesPerPixel, out.data() + written);
                written += bytesPerPixel;
            }
            in += bytesPerPixel;
        } else {
            const size_t bytes = count * bytesPerPixel;
            if (size - in < bytes) {
                return false;
            }
            std::copy(data + in, data + in + bytes, out.data() + written);
            written += bytes;
            // A raw packet running past the image's end is cut there: its extra pixels are
            // not image data.
            in += named * bytesPerPixel;
            cut->pastFile = in > size;
            in = std::min(in, size);
        }
        if (count < named) {
            cut->cut = true;
            cut->raw = (packet & 0x80) == 0;
            cut->at = at;
            cut->named = named;
            cut->kept = count;
        }
    }
    *end = in;
    return true;
}

}  // namespace

std::unique_ptr<C_PICTURE> ReadTgaPicture(const uint8_t* data, size_t size,
                                          std::string_view fileName) {
    if (!data || size == 0) {
        WarnAtLine(fileName, 0, "empty file; expected a TGA picture");
        return nullptr;
    }
    if (size < kHeaderSize) {
        WarnAtLine(fileName, 0, "not a TGA picture: shorter than its %zu-byte header", kHeaderSize);
        return nullptr;
    }
    const uint8_t idLength = data[0];
    const uint8_t colorMapType = data[1];
    const uint8_t imageType = data[2];
    const uint32_t colorMapLength = ReadLe16(data, 5);
    const uint32_t colorMapEntryBits = data[7];
    const uint32_t width = ReadLe16(data, 12);
    const uint32_t height = ReadLe16(data, 14);
    const uint32_t bitsPerPixel = data[16];
    const uint8_t descriptor = data[17];

    if (imageType != kTypeTrueColor && imageType != kTypeTrueColorRle) {
        if (!IsTgaType(imageType) || colorMapType > 1) {
            WarnAtLine(fileName, 0, "not a TGA picture: image type %u, colour map type %u",
                       imageType, colorMapType);
        } else {
            WarnAtOffset(fileName, 2,
                         "image type %u is not read (only true colour, plain or packed)",
                         imageType);
        }
        return nullptr;
    }
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        WarnAtOffset(fileName, 16, "a depth of %u bits per pixel is not read", bitsPerPixel);
        return nullptr;
    }
    if (width == 0 || height == 0) {
        WarnAtOffset(fileName, 12, "a size of %u x %u is empty", width, height);
        return nullptr;
    }
    // The image identifier and a colour map, when present, come before the pixels.
    size_t pixelOffset = kHeaderSize + idLength;
    if (colorMapType == 1) {
        pixelOffset += colorMapLength * ((colorMapEntryBits + 7) / 8);
    }
    if (pixelOffset > size) {
        WarnAtOffset(fileName, kHeaderSize,
                     "the file ends inside the image identifier and colour map (%zu bytes)",
                     pixelOffset - kHeaderSize);
        return nullptr;
    }
    const uint8_t* source = data + pixelOffset;
    const size_t available = size - pixelOffset;
    const uint32_t bytesPerPixel = bitsPerPixel / 8;
    const uint64_t pixelCount = uint64_t{width} * height;
    const uint64_t imageBytes = pixelCount * bytesPerPixel;

    std::vector<uint8_t> unpacked;
    if (imageType == kTypeTrueColor) {
        if (imageBytes > available) {
            WarnAtOffset(fileName, pixelOffset,
                         "the file ends inside the pixel rows: %llu bytes of rows, %zu in the "
                         "file",
                         static_cast<unsigned long long>(imageBytes), available);
            return nullptr;
        }
    } else {
        // Checked before unpacking so that a short file cannot claim a huge image.
        if (pixelCount > kMaxPicturePixels ||
            pixelCount > (available / (1 + bytesPerPixel) + 1) * kMaxPixelsPerPacket) {
            WarnAtOffset(fileName, 12,
                         "a size of %u x %u is more than the picture limits or the %zu bytes "
                         "of packets can hold",
                         width, height, available);
            return nullptr;
        }
        unpacked.resize(static_cast<size_t>(imageBytes));
        size_t end = 0;
        C_CUT_PACKET cut;
        if (!UnpackRle(source, available, bytesPerPixel, unpacked, &end, &cut)) {
            WarnAtOffset(fileName, pixelOffset + end,
                         "the file ends inside the packed pixels of a %u x %u picture", width,
                         height);
            return nullptr;
        }
        if (cut.cut) {
            WarnAtOffset(fileName, pixelOffset + cut.at,
                         "a %s packet of %zu pixels is cut to %zu by the end of the image%s",
                         cut.raw ? "raw" : "run-length", cut.named, cut.kept,
                         cut.pastFile ? " and of the file" : "");
        }
        source = unpacked.data();
    }

    std::unique_ptr<C_PICTURE> picture = C_PICTURE::Create(
        width, height, bytesPerPixel == 4 ? E_PICTURE_LAYOUT::Abgr : E_PICTURE_LAYOUT::Bgr);
    if (!picture) {
        return nullptr;
    }
    const bool topDown = (descriptor & kDescriptorTopDown) != 0;
    const size_t fileRowSize = size_t{width} * bytesPerPixel;
    for (uint32_t row = 0; row < height; ++row) {
        const uint8_t* in = source + row * fileRowSize;
        uint8_t* out = picture->Row(topDown ? row : height - 1 - row);
        if (bytesPerPixel == 3) {
            std::copy(in, in + fileRowSize, out);
            continue;
        }
        // The little-endian word A R G B rotated left by 8 bits is R G B A, whose bytes in
        // memory run alpha, blue, green, red.
        for (uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[3];
            out[1] = in[0];
            out[2] = in[1];
            out[3] = in[2];
        }
    }
    return picture;
}
