// Arbitrary bytes as a media file through our decoders. The first byte chooses the decoder
// from the table below; the rest is the file. A decoder must refuse or read what it is given
// without reading or writing out of bounds, and what it opens must hold to what it measured.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "audio/sound_decoder.h"
#include "video/video_source.h"

namespace {

// A video under NAME: the frames a player asks for first, one far on, the way back, and the
// whole check of the tools.
void FuzzVideo(std::string_view name, std::string bytes) {
    std::unique_ptr<C_VIDEO_SOURCE> source = C_VIDEO_SOURCE::FromMemory(name, std::move(bytes));
    if (!source) {
        return;
    }
    if (source->Width() == 0 || source->Height() == 0 ||
        source->Width() > C_VIDEO_SOURCE::kMaxSide || source->Height() > C_VIDEO_SOURCE::kMaxSide) {
        __builtin_trap();
    }
    const auto last = static_cast<int32_t>(source->FrameCount()) - 1;
    const size_t rowBytes = size_t{source->Width()} * 3;
    for (const int32_t index : {0, 1, 2, last, 1, last + 1}) {
        if (const uint8_t* rows = source->GetFrame(index)) {
            // Every byte of the frame is there to be read.
            volatile uint8_t sum = 0;
            for (size_t i = 0; i < rowBytes * source->Height(); i += 61) {
                sum = sum + rows[i];
            }
            (void)sum;
        }
    }
    source->CheckWhole();
}

// A sound file as an effect is loaded: decoded whole and resampled to the mixer's format.
void FuzzSound(std::string_view, std::string bytes) {
    DecodeSoundBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

struct C_MEDIA_DECODER {
    const char* name;
    void (*fuzz)(std::string_view name, std::string bytes);
};

// The media readers of the game, one row each.
constexpr C_MEDIA_DECODER kDecoders[] = {
    {"fuzz.wmv", FuzzVideo},
    {"fuzz.avi", FuzzVideo},
    {"fuzz.wav", FuzzSound},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const C_MEDIA_DECODER& decoder = kDecoders[data[0] % std::size(kDecoders)];
    decoder.fuzz(decoder.name, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
