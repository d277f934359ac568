/*
 * Allocates decoded images and reads single pixels back from them in two number forms. Create
 * checks the size and row length before allocating, and fills the fields once both allocations
 * have succeeded, so a caller gets a complete picture or null. The two pixel readers share the
 * bounds check and the row arithmetic; only GetArgb consults the layout.
 */
#include "engine/pictures/picture.h"

#include <new>

namespace {

// Pictures of 16384 x 16384 at 32 bits with some row padding stay below this.
constexpr uint64_t kMaxPictureBytes = uint64_t{1} << 31;

uint32_t BytesPerPixelOf(E_PICTURE_LAYOUT layout) {
    return layout == E_PICTURE_LAYOUT::Bgr ? 3 : 4;
}

}  // namespace

std::unique_ptr<C_PICTURE> C_PICTURE::Create(uint32_t width, uint32_t height,
                                             E_PICTURE_LAYOUT layout, uint32_t rowSize) {
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        uint64_t{width} * height > kMaxPicturePixels) {
        return nullptr;
    }
    const uint32_t bytesPerPixel = BytesPerPixelOf(layout);
    // Cannot overflow: the side limit above keeps it to 16384 x 4 = 65536.
    const uint32_t packedRow = width * bytesPerPixel;
    if (rowSize == 0) {
        rowSize = packedRow;
    }
    // Multiplied in 64 bits because ROW_SIZE is the caller's; the byte limit below also lets the
    // total fit the 32-bit m_totalSize.
    const uint64_t total = uint64_t{rowSize} * height;
    if (rowSize < packedRow || total > kMaxPictureBytes) {
        return nullptr;
    }
    std::unique_ptr<C_PICTURE> picture(new (std::nothrow) C_PICTURE());
    if (!picture) {
        return nullptr;
    }
    // The trailing () zeroes the pixels.
    picture->m_pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(total)]());
    if (!picture->m_pixels) {
        return nullptr;
    }
    picture->m_width = width;
    picture->m_height = height;
    picture->m_bytesPerPixel = bytesPerPixel;
    picture->m_rowSize = rowSize;
    picture->m_layout = layout;
    picture->m_totalSize = static_cast<uint32_t>(total);
    return picture;
}

uint32_t C_PICTURE::GetPixel(uint32_t x, uint32_t y) const {
    if (x >= m_width || y >= m_height) {
        return 0;
    }
    const uint8_t* pixel = Row(y) + size_t{x} * m_bytesPerPixel;
    uint32_t value = 0;
    for (uint32_t i = 0; i < m_bytesPerPixel; ++i) {
        // Bgr bytes 10 20 30 (hex) give 0x102030, so blue ends up highest.
        value = (value << 8) | pixel[i];
    }
    return value;
}

uint32_t C_PICTURE::GetArgb(uint32_t x, uint32_t y) const {
    if (x >= m_width || y >= m_height) {
        return 0;
    }
    const uint8_t* p = Row(y) + size_t{x} * m_bytesPerPixel;
    uint32_t a = 0xFF, r = 0, g = 0, b = 0;
    switch (m_layout) {
        case E_PICTURE_LAYOUT::Bgr:
            b = p[0], g = p[1], r = p[2];
            break;
        case E_PICTURE_LAYOUT::Bgra:
            b = p[0], g = p[1], r = p[2], a = p[3];
            break;
        case E_PICTURE_LAYOUT::Abgr:
            // Bytes FF 01 02 03 (hex) give 0xFF030201.
            a = p[0], b = p[1], g = p[2], r = p[3];
            break;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}
