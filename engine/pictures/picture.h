#pragma once
// C_PICTURE: an image in memory as the picture readers give it (rows top-down, each pixel in
// its reader's byte order). A picture owns its pixel bytes; the readers and the loader
// (picture_loader.h) hand the picture to the caller.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The byte order within a pixel, as the reader stored it.
enum class E_PICTURE_LAYOUT : uint8_t {
    Bgr,   // 24 bits: blue, green, red (BMP, JPEG, PNG)
    Bgra,  // 32 bits: blue, green, red, alpha (32-bit BMP; PNG when its alpha is kept)
    Abgr,  // 32 bits: alpha, blue, green, red (32-bit TGA: each file word rotated left by 8)
};

// Neither side of a picture may exceed this, nor its pixel count kMaxPicturePixels: no picture
// of the game comes near, and readers refuse headers that claim more.
inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint32_t kMaxPicturePixels = 1u << 26;

class C_PICTURE {
public:
    // A picture of WIDTH x HEIGHT with zeroed pixels and rows of ROW_SIZE bytes (0: width x
    // bytes per pixel). Null when a side is 0 or too large, ROW_SIZE cannot hold a row, or the
    // memory cannot be had.
    static std::unique_ptr<C_PICTURE> Create(uint32_t width, uint32_t height,
                                             E_PICTURE_LAYOUT layout, uint32_t rowSize = 0);

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t BitsPerPixel() const { return m_bytesPerPixel * 8; }
    uint32_t BytesPerPixel() const { return m_bytesPerPixel; }
    // Bytes from one row to the next; rows may be padded beyond width x bytes per pixel.
    uint32_t RowSize() const { return m_rowSize; }
    // Height x row size: the number of pixel bytes.
    uint32_t TotalSize() const { return m_totalSize; }
    E_PICTURE_LAYOUT Layout() const { return m_layout; }

    const uint8_t* Pixels() const { return m_pixels.get(); }
    uint8_t* Pixels() { return m_pixels.get(); }
    // Row Y (0 is the top row); Y must be below the height.
    const uint8_t* Row(uint32_t y) const { return m_pixels.get() + size_t{y} * m_rowSize; }
    uint8_t* Row(uint32_t y) { return m_pixels.get() + size_t{y} * m_rowSize; }

    // The name the picture was loaded from (empty for pictures made in memory).
    const std::string& FileName() const { return m_fileName; }
    void SetFileName(std::string_view name) { m_fileName = name; }

    // The bytes of pixel (X, Y) read as one big-endian number (first byte highest); 0 outside
    // the picture.
    uint32_t GetPixel(uint32_t x, uint32_t y) const;
    // Pixel (X, Y) as 0xAARRGGBB whatever the reader's byte order; 24-bit pixels are opaque.
    // 0 outside the picture.
    uint32_t GetArgb(uint32_t x, uint32_t y) const;

private:
    C_PICTURE() = default;

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_bytesPerPixel = 0;
    uint32_t m_rowSize = 0;
    E_PICTURE_LAYOUT m_layout = E_PICTURE_LAYOUT::Bgr;
    uint32_t m_totalSize = 0;
    std::unique_ptr<uint8_t[]> m_pixels;
    std::string m_fileName;
};
