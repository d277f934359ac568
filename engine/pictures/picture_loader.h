#pragma once
// The picture loader of tiles, icons, textures and interface pictures: it picks the reader by
// the file's name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class C_PICTURE;

// The loader: reads the file NAME (a game path, through the file layer) and decodes it with the
// reader chosen by the first letter after the last '.' of NAME: B or b the BMP reader, T or t
// the TGA reader, any other letter the content decoders (JPEG or PNG, as 24-bit pixels). Null
// for a name without '.' or with nothing after its last '.', a missing file, or a file its
// reader refuses. The picture keeps NAME as its file name.
std::unique_ptr<C_PICTURE> PictureFromFile(const char* name);

// The same choice and decoding over a file's bytes already in memory (not kept). With
// KEEP_PNG_ALPHA a PNG that has alpha or transparency gives 32-bit Bgra pixels instead of the
// loader's 24 bits (for textures). Why a file gave no picture is told on the warning channel
// as a fault of NAME.
std::unique_ptr<C_PICTURE> PictureFromMemory(std::string_view name, const uint8_t* data,
                                             size_t size, bool keepPngAlpha = false);
