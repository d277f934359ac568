// Arbitrary bytes as a level's sound list: read as the level reads it, then loaded into a
// sound list as the running game loads it (over a back end that makes an effect of every
// effect name without touching the disk) and played by every name. Every entry must keep the
// format's limits, and the list must find each name an entry that loads gave.

#include <cstdlib>
#include <cstring>
#include <memory>

#include "audio/audio.h"
#include "audio/sound_list.h"
#include "level/vorn_level.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class C_NAMES_AUDIO final : public C_AUDIO {
    class C_EFFECT final : public C_AUDIO_EFFECT {
    public:
        C_EFFECT(C_AUDIO& owner, const char* file) : C_AUDIO_EFFECT(owner, file) {}

    protected:
        void StartPlaying() override {}
        void StopPlaying() override {}
        void ApplyRepeats(uint32_t) override {}
        void ApplyVolume(int32_t) override {}
    };

public:
    std::unique_ptr<C_AUDIO_STREAM> OpenStream(const char*) override { return nullptr; }
    const char* Name() const override { return "names"; }

protected:
    std::unique_ptr<C_AUDIO_EFFECT> MakeEffect(const char* file) override {
        return std::make_unique<C_EFFECT>(*this, file);
    }
    void ApplySoundVolume(int32_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr const char* kFolder = "Sounds\\";
    const std::vector<C_LEVEL_SOUND> sounds =
        ReadSoundList(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), kFolder);
    C_NAMES_AUDIO audio;
    C_SOUND_LIST list;
    for (const C_LEVEL_SOUND& sound : sounds) {
        Check(!sound.name.empty() && sound.name.size() <= 255);
        Check(sound.file.rfind(kFolder, 0) == 0 && sound.file.size() <= 255 + 7);
        Check(sound.name.find_first_of(" \t(,);=\"\r\n") == std::string::npos);
        Check(sound.name.find("//") == std::string::npos);
        // The list takes the file as a C string: a NUL byte in it ends it there.
        Check(list.Add(audio, sound.name, sound.file.c_str()) ==
              IsEffectFileName(sound.file.c_str()));
    }
    for (const C_LEVEL_SOUND& sound : sounds) {
        const C_AUDIO_EFFECT* effect = list.Find(sound.name);
        Check(effect == nullptr || IsEffectFileName(effect->File()));
        Check(list.Play(sound.name) == (effect != nullptr));
    }
    return 0;
}
