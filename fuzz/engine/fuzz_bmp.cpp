// The engine's BMP reader over arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "engine/pictures/bmp_reader.h"
#include "fuzz/engine/picture_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFuzzedPicture(ReadBmpPicture(data, size).get());
    return 0;
}
