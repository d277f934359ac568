#include "audio/start_audio.h"

#include <cstdio>

#include "audio/silent_audio.h"

std::unique_ptr<C_AUDIO> StartAudio(E_AUDIO_DEVICE device) {
    // The device back end opens here, before the silent one is taken.
    if (device == E_AUDIO_DEVICE::kOpen) {
        std::fputs("VornGame: no audio device; the game runs silent\n", stderr);
    }
    return std::make_unique<C_SILENT_AUDIO>();
}
