// The PNG decoder (libpng behind our error handling) over arbitrary bytes, with and without
// the alpha kept; a small picture also goes through the PNG writer and back.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/pictures/image_codecs.h"
#include "engine/pictures/png_writer.h"
#include "fuzz/engine/picture_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFuzzedPicture(DecodePngPicture(data, size, false).get());
    const std::unique_ptr<C_PICTURE> picture = DecodePngPicture(data, size, true);
    CheckFuzzedPicture(picture.get());
    if (picture && picture->Width() * picture->Height() <= 4096) {
        std::vector<uint8_t> png;
        if (!EncodePicturePng(*picture, png)) {
            __builtin_trap();
        }
        const std::unique_ptr<C_PICTURE> back = DecodePngPicture(png.data(), png.size(), true);
        if (!back || back->GetArgb(0, 0) != picture->GetArgb(0, 0)) {
            __builtin_trap();
        }
    }
    return 0;
}
