#pragma once
// The engine's own BMP reader. Uncompressed 24-bit bitmaps keep the file's bytes (blue, green,
// red) and rows padded to 4 bytes; 32-bit bitmaps keep theirs (the fourth byte is the alpha);
// 1-, 4- and 8-bit palette bitmaps and 16-bit bitmaps become 24-bit pixels. Rows are stored
// top-down (the file's are bottom-up).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/pictures/picture.h"

// Decodes the file image DATA (SIZE bytes, not kept). Null for a compressed, top-down (negative
// height) or OS/2 bitmap, and for any header field that does not fit the file: a zero or huge
// size, a pixel-data offset or an image size past the end, a palette that is not there. Why it
// gave null, and pixels that name a colour past the palette (drawn black), are told on the
// warning channel as faults of the file FILE_NAME; an empty file or one that does not begin
// with "BM" is refused as a whole.
std::unique_ptr<C_PICTURE> ReadBmpPicture(const uint8_t* data, size_t size,
                                          std::string_view fileName = {});
