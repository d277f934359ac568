// The engine's TGA reader over arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "engine/pictures/tga_reader.h"
#include "fuzz/engine/picture_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFuzzedPicture(ReadTgaPicture(data, size).get());
    return 0;
}
