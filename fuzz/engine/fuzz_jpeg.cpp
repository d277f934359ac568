// The JPEG decoder (libjpeg behind our error handling) over arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "engine/pictures/image_codecs.h"
#include "fuzz/engine/picture_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFuzzedPicture(DecodeJpegPicture(data, size).get());
    return 0;
}
