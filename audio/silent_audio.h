#pragma once
// C_SILENT_AUDIO: the audio the game runs with when it has no audio device. It plays nothing
// and advances nothing, but it behaves towards the game as a mixer would: an effect or a stream
// exists only for a file that exists (so a level without a music file has no music stream), and
// the shared state of C_AUDIO tells what would be playing.

#include <memory>

#include "audio/audio.h"

class C_SILENT_AUDIO final : public C_AUDIO {
public:
    std::unique_ptr<C_AUDIO_STREAM> OpenStream(const char* file) override;
    const char* Name() const override { return "silent"; }

protected:
    std::unique_ptr<C_AUDIO_EFFECT> MakeEffect(const char* file) override;
    void ApplySoundVolume(int32_t) override {}
};
