// The coded drawing's record reader: the input is the unpacked record stream, which is packed
// and scrambled into a whole coded file first, so mutations reach the records themselves.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/level/drawing_fuzz_check.h"
#include "level/drawing_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> packed;
    PackZeroRuns(data, size, &packed);
    ScrambleWords(packed.data(), packed.size());
    // Header: "GTM\0", 7, a version word and an empty header text.
    std::vector<uint8_t> file = {'G', 'T', 'M', 0, 7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    file.insert(file.end(), packed.begin(), packed.end());
    C_DRAWING drawing;
    if (!ReadDrawing(file.data(), file.size(), &drawing)) {
        __builtin_trap();  // the header and the packing are sound by construction
    }
    CheckDrawing(drawing);
    return 0;
}
