#pragma once
// C_MIXER: our mixer behind C_AUDIO. Effects are decoded whole when they load; streams are
// decoded ahead into rings; Mix adds the playing voices and streams into a buffer of float
// frames. Mix is what the audio device's callback calls: it never decodes, locks or allocates
// there; it hears of starts, stops and volumes through a command ring and reads streams from
// their rings. Every start, stop and volume change is ramped over kRampMs so nothing clicks.
//
// Two drives:
// - kDevice: an audio device pulls Mix from its own thread (WithDevice opens it) and a decoder
//   thread keeps the streams' rings filled;
// - kPulled: nothing runs on its own; Advance (the frame loop under a virtual clock) mixes the
//   frame's samples, and a stream running short is decoded then and there, so what is mixed and
//   every stream position depend on the frames alone, never on thread timing. Tests and tools
//   call Mix directly the same way.
//
// Effects and streams must not outlive the mixer; the mixer is used from one main thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "audio/sound_decoder.h"
#include "audio/spsc_ring.h"

namespace platform {
class C_AUDIO_DEVICE;
}

enum class E_MIXER_DRIVE { kPulled, kDevice };

class C_MIXER final : public C_AUDIO {
public:
    // Voices playing effects at once; a start while all are busy is not heard.
    static constexpr size_t kVoices = 32;
    // Streams open at once; OpenStream fails beyond.
    static constexpr size_t kStreams = 16;
    static constexpr int32_t kRampMs = 5;

    C_MIXER(C_SOUND_FORMAT format, E_MIXER_DRIVE drive);
    ~C_MIXER() override;

    // The mixer of the system's default audio device, pulled by it; null when no device opens.
    static std::unique_ptr<C_MIXER> WithDevice();

    // Writes the next FRAMES frames of the mix to OUT (FRAMES x channels floats, overwritten).
    // Called by one thread only: the device's callback, or the owner under kPulled.
    void Mix(float* out, size_t frames);

    std::unique_ptr<C_AUDIO_STREAM> OpenStream(const char* file) override;
    const char* Name() const override { return "mixer"; }
    const C_SOUND_FORMAT& Format() const { return m_format; }
    E_MIXER_DRIVE Drive() const { return m_drive; }

    // kPulled: keeps everything Advance mixes from now on, for Captured.
    void StartCapture() { m_capturing = true; }
    // The frames Advance mixed since StartCapture, interleaved.
    const std::vector<float>& Captured() const { return m_captured; }

    // The state shared with the mixing thread (mixer.cpp).
    struct C_EFFECT_DATA;
    struct C_STREAM_DATA;

protected:
    std::unique_ptr<C_AUDIO_EFFECT> MakeEffect(const char* file) override;
    // Decodes the files on a few threads at once; only the decoding leaves the calling thread.
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> MakeEffects(
        const std::vector<const char*>& files) override;
    void ApplySoundVolume(int32_t volume) override;
    void MixFor(uint32_t ms) override;

private:
    friend class C_MIXER_EFFECT;
    friend class C_MIXER_STREAM;

    enum class E_COMMAND : uint8_t {
        kPlay,
        kStop,
        kEffectGain,
        kSoundGain,
        kRelease,
        kAddStream,
        kRemoveStream
    };
    struct C_COMMAND {
        E_COMMAND kind = E_COMMAND::kPlay;
        C_EFFECT_DATA* effect = nullptr;
        C_STREAM_DATA* stream = nullptr;
        float gain = 0.0f;
        uint32_t repeats = 0;
    };
    struct C_VOICE {
        C_EFFECT_DATA* effect = nullptr;
        size_t frame = 0;
        uint32_t repeatsLeft = 0;
        float gain = 0.0f;
        bool stopping = false;
    };
    struct C_RETIRED_EFFECT {
        std::unique_ptr<C_EFFECT_DATA> data;
        uint64_t afterCommand = 0;
    };

    // Main thread.
    void Send(const C_COMMAND& command);
    void RetireEffect(std::unique_ptr<C_EFFECT_DATA> data);
    void RetireStream(std::unique_ptr<C_STREAM_DATA> data);
    void RewindStream(C_STREAM_DATA& stream);
    // Frees what the mixing thread let go of.
    void Collect();
    void DecoderThread();
    // Decodes into STREAM's ring while it has room (holding m_decodeMutex).
    void Fill(C_STREAM_DATA& stream);

    // Mixing thread.
    void RunCommands();
    void MixVoice(C_VOICE& voice, float* out, size_t frames);
    void MixStream(C_STREAM_DATA& stream, float* out, size_t frames);
    float StepGain(float gain, float target) const;

    const C_SOUND_FORMAT m_format;
    const E_MIXER_DRIVE m_drive;
    const float m_rampStep;

    TM_SPSC_RING<C_COMMAND, 1024> m_commands;
    uint64_t m_sent = 0;
    std::atomic<uint64_t> m_done{0};

    // Mixing thread only.
    std::array<C_VOICE, kVoices> m_voices{};
    std::array<C_STREAM_DATA*, kStreams> m_mixed{};
    float m_soundGain = 1.0f;

    // Main thread only.
    std::vector<C_RETIRED_EFFECT> m_retiredEffects;
    std::vector<std::unique_ptr<C_STREAM_DATA>> m_retiredStreams;
    size_t m_openStreams = 0;
    uint64_t m_mixedMs = 0;
    uint64_t m_mixedFrames = 0;
    std::vector<float> m_frame;
    bool m_capturing = false;
    std::vector<float> m_captured;

    // The streams the decoder fills: main thread and decoder thread, under m_decodeMutex.
    std::mutex m_decodeMutex;
    std::vector<C_STREAM_DATA*> m_decoding;
    std::condition_variable m_wake;
    bool m_stopDecoder = false;
    std::thread m_decoder;

    // Last: closed first, so that no callback runs while the rest goes.
    std::unique_ptr<platform::C_AUDIO_DEVICE> m_device;
};
