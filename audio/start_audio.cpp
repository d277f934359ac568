/*
 * Tries the device mixer only for kOpen and falls back to C_SILENT_AUDIO, so the caller gets a
 * C_AUDIO either way.
 */
#include "audio/start_audio.h"

#include <cstdio>

#include "audio/mixer.h"
#include "audio/silent_audio.h"

std::unique_ptr<C_AUDIO> StartAudio(E_AUDIO_DEVICE device) {
    if (device == E_AUDIO_DEVICE::kOpen) {
        if (std::unique_ptr<C_MIXER> mixer = C_MIXER::WithDevice()) {
            return mixer;
        }
        std::fputs("VornGame: no audio device; the game runs silent\n", stderr);
    }
    return std::make_unique<C_SILENT_AUDIO>();
}
