#pragma once
// Pictures of the demo game made in memory and written in the two file forms the engine reads
// itself: 24-bit bottom-up BMP (engine/bmp_reader.h) and 32-bit uncompressed TGA
// (engine/tga_reader.h). C_DEMO_IMAGE is a small ARGB canvas with the few drawing operations
// the generators share; everything is integer or fixed-order float arithmetic, so the same
// calls give the same bytes on every run.

#include <cstdint>
#include <vector>

// A WIDTH x HEIGHT picture of 0xAARRGGBB pixels, top row first. Owns its pixels.
class C_DEMO_IMAGE {
public:
    C_DEMO_IMAGE() = default;
    // Every pixel FILL; a side of 0 gives an empty image (the writers then return no bytes).
    C_DEMO_IMAGE(uint32_t width, uint32_t height, uint32_t fill = 0xFF000000u);

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }

    // Pixel (X, Y); 0 outside. Set ignores pixels outside.
    uint32_t At(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, uint32_t argb);
    // Lays ARGB over pixel (X, Y) by its alpha times COVER (0..255): the pixel keeps the larger
    // of the two alphas, so shapes drawn on a transparent image stay transparent around them.
    void Blend(int32_t x, int32_t y, uint32_t argb, uint32_t cover = 255);

    // Filled shapes, clipped to the image, blended by ARGB's alpha; edges are smoothed.
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb);
    // A vertical gradient from TOP to BOTTOM over the rectangle (colours and alphas mixed).
    void FillGradient(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t top,
                      uint32_t bottom);
    void FillCircle(float cx, float cy, float radius, uint32_t argb);
    // A rectangle with rounded corners of RADIUS.
    void FillRoundRect(float x, float y, float width, float height, float radius, uint32_t argb);
    // A triangle given by its corners (any winding).
    void FillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t argb);
    // A line of THICKNESS from (X0, Y0) to (X1, Y1) with round ends.
    void DrawLine(float x0, float y0, float x1, float y1, float thickness, uint32_t argb);
    // SOURCE copied over this image at (X, Y), blended by its alpha.
    void Draw(const C_DEMO_IMAGE& source, int32_t x, int32_t y);

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// Packs colour channels (0..255 each) into 0xAARRGGBB.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}
// COLOR with its alpha replaced by ALPHA.
constexpr uint32_t WithAlpha(uint32_t color, uint32_t alpha) {
    return (color & 0x00FFFFFFu) | (alpha & 0xFF) << 24;
}
// A and B mixed: T = 0 gives A, 256 gives B (each channel, alpha too).
uint32_t MixArgb(uint32_t a, uint32_t b, uint32_t t);

// The 24-bit bottom-up bitmap of IMAGE (alpha dropped), rows padded to 4 bytes, 54-byte
// header. Empty for an empty image.
std::vector<uint8_t> EncodeBmp24(const C_DEMO_IMAGE& image);
// The same from WIDTH x HEIGHT pixels of blue, green, red bytes, top row first, tightly packed
// (what a rendered frame gives).
std::vector<uint8_t> EncodeBmp24(const uint8_t* bgr, uint32_t width, uint32_t height);

// The 32-bit uncompressed true-colour targa of IMAGE (type 2, 8 alpha bits, top row first).
// Empty for an empty image.
std::vector<uint8_t> EncodeTga32(const C_DEMO_IMAGE& image);
// The same from WIDTH x HEIGHT pixels of blue, green, red, alpha bytes, top row first.
std::vector<uint8_t> EncodeTga32(const uint8_t* bgra, uint32_t width, uint32_t height);

// The baseline JPEG of IMAGE (alpha dropped) at QUALITY 1..100, through libjpeg. Empty for an
// empty image or when libjpeg fails.
std::vector<uint8_t> EncodeJpeg(const C_DEMO_IMAGE& image, int quality = 90);
