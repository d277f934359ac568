#pragma once
// The engine's own TGA reader: true-colour images (type 2, and run-length type 10) of 24 or
// 32 bits per pixel. 32-bit pixels are stored as each file word rotated left by 8 bits, so the
// alpha byte comes first (E_PICTURE_LAYOUT::Abgr); 24-bit pixels keep the file's blue, green,
// red. Rows are stored top-down, following the origin bit of the image descriptor.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/pictures/picture.h"

// Decodes the file image DATA (SIZE bytes, not kept). Null for any other kind of TGA, a zero
// size, or pixel data that the file does not hold in full. Why it gave null is told on the
// warning channel as a fault of the file FILE_NAME; an empty file, one shorter than a header or
// whose image type no TGA has is refused as a whole.
std::unique_ptr<C_PICTURE> ReadTgaPicture(const uint8_t* data, size_t size,
                                          std::string_view fileName = {});
