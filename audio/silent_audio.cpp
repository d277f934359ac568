/*
 * Gives the game effects and streams whose overrides do nothing, so starting, stopping and volume
 * changes leave only the state that the base classes keep. Both factory methods ask just whether
 * the file exists and never decode it, so a file that holds no sound still yields an object here.
 */
#include "audio/silent_audio.h"

#include "io/stdio_file.h"

namespace {

class C_SILENT_EFFECT final : public C_AUDIO_EFFECT {
public:
    C_SILENT_EFFECT(C_AUDIO& owner, const char* file) : C_AUDIO_EFFECT(owner, file) {}

protected:
    void StartPlaying() override {}
    void StopPlaying() override {}
    void ApplyRepeats(uint32_t) override {}
    void ApplyVolume(int32_t) override {}
};

// Stands at its start for ever: its position reads 0, so it never reaches its end.
class C_SILENT_STREAM final : public C_AUDIO_STREAM {
public:
    explicit C_SILENT_STREAM(const char* file) : C_AUDIO_STREAM(file) {}

protected:
    void StartPlaying() override {}
    void StopPlaying() override {}
    void SeekToStart() override {}
    void ApplyVolume(int32_t) override {}
    uint64_t CurrentPosition() const override { return 0; }
    uint64_t Duration() const override { return 0; }
};

}  // namespace

std::unique_ptr<C_AUDIO_STREAM> C_SILENT_AUDIO::OpenStream(const char* file) {
    if (file == nullptr || !FileExists(file)) {
        return nullptr;
    }
    return std::make_unique<C_SILENT_STREAM>(file);
}

std::unique_ptr<C_AUDIO_EFFECT> C_SILENT_AUDIO::MakeEffect(const char* file) {
    if (!FileExists(file)) {
        return nullptr;
    }
    // The effect is tied to this C_AUDIO as its owner, while a stream is made from its file name
    // alone.
    return std::make_unique<C_SILENT_EFFECT>(*this, file);
}
