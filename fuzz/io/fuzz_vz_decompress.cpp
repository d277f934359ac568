// Feeds arbitrary bytes to the .vz reader. Whatever decodes must compress back to an image
// that decodes to the same bytes, and any input must survive a compress/decompress round trip.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/vz_codec.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckRoundTrip(const uint8_t* data, uint32_t size) {
    std::vector<uint8_t> packed;
    Check(Compress(data, size, &packed));
    E_VZ_FAULT fault = E_VZ_FAULT::kOutOfMemory;
    const std::unique_ptr<C_MEMORY_BLOCK> again =
        Decompress(packed.data(), static_cast<uint32_t>(packed.size()), &fault);
    Check(again != nullptr && fault == E_VZ_FAULT::kNone);
    Check(again->Size() == size);
    Check(size == 0 || std::memcmp(again->Data(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t length = static_cast<uint32_t>(size);
    E_VZ_FAULT fault = E_VZ_FAULT::kOutOfMemory;
    const std::unique_ptr<C_MEMORY_BLOCK> block = Decompress(data, length, &fault);
    Check((block != nullptr) == (fault == E_VZ_FAULT::kNone));
    Check(VzFaultText(fault) != nullptr);
    if (block) {
        CheckRoundTrip(block->Data(), block->Size());
    }
    CheckRoundTrip(data, length);
    return 0;
}
