#pragma once
// The decoders behind the picture loader for files that are neither BMP nor TGA: JPEG through
// libjpeg and PNG through libpng. Their errors are caught inside (nothing is printed, nothing
// aborts, nothing leaks) and give null. What the libraries complain of (the faults that give
// null and those they repair) goes to the warning channel as a fault of the file FILE_NAME at
// the offset read up to; a file without its format's signature is refused as a whole.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/pictures/picture.h"

// Whether DATA starts like a JPEG (FF D8 FF) or PNG (the 8-byte signature) file.
bool IsJpegData(const uint8_t* data, size_t size);
bool IsPngData(const uint8_t* data, size_t size);

// A JPEG file image (not kept) as 24-bit pixels (blue, green, red), rows top-down and unpadded.
// Null for a file libjpeg refuses, and for one claiming far more pixels than its bytes can
// hold.
std::unique_ptr<C_PICTURE> DecodeJpegPicture(const uint8_t* data, size_t size,
                                             std::string_view fileName = {});

// A PNG file image (not kept) of any colour type and depth as 24-bit pixels (blue, green, red);
// with KEEP_ALPHA, a PNG with an alpha channel or transparency gives 32-bit pixels (blue,
// green, red, alpha) instead. Null for a file libpng refuses (bad signature, CRC or data,
// truncation) or one claiming far more pixels than its bytes can hold.
std::unique_ptr<C_PICTURE> DecodePngPicture(const uint8_t* data, size_t size, bool keepAlpha,
                                            std::string_view fileName = {});
