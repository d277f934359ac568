#pragma once
// Writing PNG files for the tools and the tests (converted pictures, rendered images and their
// differences), through libpng.

#include <cstddef>
#include <cstdint>
#include <vector>

class C_PICTURE;

// Encodes WIDTH x HEIGHT pixels of 4 bytes (red, green, blue, alpha), rows top-down and STRIDE
// bytes apart (0: width x 4), as an 8-bit RGBA PNG into OUT (replaced). False when a size is 0
// or libpng fails; OUT is then empty.
bool EncodePngRgba(uint32_t width, uint32_t height, const uint8_t* rgba, size_t stride,
                   std::vector<uint8_t>& out);

// Encodes PICTURE as an RGBA PNG: each pixel's GetArgb value, so 24-bit pictures are opaque and
// 32-bit pictures keep their alpha.
bool EncodePicturePng(const C_PICTURE& picture, std::vector<uint8_t>& out);
