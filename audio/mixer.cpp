#include "audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "io/file_stream.h"
#include "platform/audio_device.h"

namespace {

// A stream's ring: chunks of this many frames, this many chunks ahead (about 370 ms at
// 44.1 kHz), made once when the stream opens.
constexpr size_t kChunkFrames = 1024;
constexpr size_t kChunks = 16;
// The device's buffer: a start is heard within about one buffer (11.6 ms at 44.1 kHz).
constexpr int32_t kDeviceBufferFrames = 512;
// How often the decoder thread looks at the rings: well within what a ring holds.
constexpr auto kDecoderPeriod = std::chrono::milliseconds(5);

std::vector<uint8_t> ReadWholeFile(const char* file) {
    std::vector<uint8_t> bytes;
    const std::unique_ptr<C_MEMORY_BLOCK> block = LoadWholeFile(file);
    if (block != nullptr && block->Size() != 0) {
        bytes.assign(block->Data(), block->Data() + block->Size());
    }
    return bytes;
}

// An effect's 16-bit sample of full scale.
constexpr float kSampleScale = 32768.0f;

// The threads that decode a batch of effects at once, the caller's among them.
constexpr size_t kDecodeThreads = 4;

// The 16-bit samples of the sound file BYTES decoded whole at FORMAT; empty when it is none.
std::vector<int16_t> DecodeEffect(const std::vector<uint8_t>& bytes, C_SOUND_FORMAT format) {
    std::vector<float> decoded;
    std::vector<int16_t> samples;
    if (DecodeSoundBytes(bytes.data(), bytes.size(), format, &decoded)) {
        samples.resize(decoded.size());
        std::transform(decoded.begin(), decoded.end(), samples.begin(), [](float value) {
            return static_cast<int16_t>(
                std::clamp(std::lrint(value * kSampleScale), -32768L, 32767L));
        });
    }
    return samples;
}

uint64_t FramesToTime(uint64_t frames, int32_t rate) {
    return frames * 10'000'000ull / static_cast<uint64_t>(rate);
}

}  // namespace

// ---- shared state ---------------------------------------------------------------------------

struct C_MIXER::C_EFFECT_DATA {
    // Interleaved 16-bit samples, full scale 32768: an effect is kept whole for as long as its
    // level lasts (a character's for the run), and the sums the mixer makes stay floats.
    std::vector<int16_t> samples;
    size_t frames = 0;
    // Voices playing it; the main thread frees it only when none does.
    std::atomic<int32_t> voices{0};
    // Mixing thread: the gain of the effect's own volume.
    float gain = 1.0f;
};

struct C_STREAM_CHUNK {
    // The rewind the chunk belongs to; chunks of an earlier one are dropped unheard.
    uint32_t generation = 0;
    uint64_t first = 0;
    size_t frames = 0;
    // The chunk after the last frame: the stream stands at its end there.
    bool end = false;
    std::vector<float> samples;
};

struct C_MIXER::C_STREAM_DATA {
    TM_SPSC_RING<C_STREAM_CHUNK, kChunks> ring;
    uint64_t duration = 0;

    // Decoding side, under the mixer's decode mutex.
    std::unique_ptr<C_SOUND_DECODER> decoder;
    uint32_t producedGeneration = 0;
    uint64_t producedFrames = 0;
    bool decodedAll = false;
    bool endQueued = false;

    // Main thread to mixing thread.
    std::atomic<uint32_t> generation{0};
    std::atomic<bool> playing{false};
    std::atomic<float> target{1.0f};

    // Mixing thread to main thread.
    std::atomic<uint32_t> heardGeneration{0};
    std::atomic<uint64_t> position{0};
    std::atomic<bool> atEnd{false};
    std::atomic<bool> released{false};

    // Mixing thread only.
    float gain = 0.0f;
    size_t offset = 0;
    bool removing = false;
};

// ---- the effect and the stream the game holds -----------------------------------------------

class C_MIXER_EFFECT final : public C_AUDIO_EFFECT {
public:
    C_MIXER_EFFECT(C_MIXER& mixer, const char* file, std::unique_ptr<C_MIXER::C_EFFECT_DATA> data)
        : C_AUDIO_EFFECT(mixer, file), m_mixer(mixer), m_data(std::move(data)) {}
    ~C_MIXER_EFFECT() override { m_mixer.RetireEffect(std::move(m_data)); }

protected:
    void StartPlaying() override {
        m_mixer.Send({C_MIXER::E_COMMAND::kPlay, m_data.get(), nullptr, 0.0f, Repeats()});
    }
    void StopPlaying() override {
        m_mixer.Send({C_MIXER::E_COMMAND::kStop, m_data.get(), nullptr, 0.0f, 0});
    }
    // A playing keeps the repeats it started with; the next ones take the new count.
    void ApplyRepeats(uint32_t) override {}
    void ApplyVolume(int32_t volume) override {
        m_mixer.Send(
            {C_MIXER::E_COMMAND::kEffectGain, m_data.get(), nullptr, GainOfVolume(volume), 0});
    }

private:
    C_MIXER& m_mixer;
    std::unique_ptr<C_MIXER::C_EFFECT_DATA> m_data;
};

class C_MIXER_STREAM final : public C_AUDIO_STREAM {
public:
    C_MIXER_STREAM(C_MIXER& mixer, const char* file, std::unique_ptr<C_MIXER::C_STREAM_DATA> data)
        : C_AUDIO_STREAM(file), m_mixer(mixer), m_data(std::move(data)) {}
    ~C_MIXER_STREAM() override { m_mixer.RetireStream(std::move(m_data)); }

protected:
    void StartPlaying() override { m_data->playing.store(true, std::memory_order_release); }
    void StopPlaying() override { m_data->playing.store(false, std::memory_order_release); }
    void SeekToStart() override { m_mixer.RewindStream(*m_data); }
    void ApplyVolume(int32_t volume) override {
        m_data->target.store(GainOfVolume(volume), std::memory_order_release);
    }
    uint64_t CurrentPosition() const override {
        const C_MIXER::C_STREAM_DATA& data = *m_data;
        if (data.heardGeneration.load(std::memory_order_acquire) !=
            data.generation.load(std::memory_order_relaxed)) {
            return 0;  // rewound, and not heard since
        }
        const uint64_t position =
            FramesToTime(data.position.load(std::memory_order_acquire), m_mixer.Format().rate);
        return data.atEnd.load(std::memory_order_acquire) ? std::max(position, Duration())
                                                          : position;
    }
    uint64_t Duration() const override {
        if (m_data->duration != 0) {
            return m_data->duration;
        }
        // A file that states no length is as long as it played, once it played to its end.
        return m_data->atEnd.load(std::memory_order_acquire)
                   ? FramesToTime(m_data->position.load(std::memory_order_acquire),
                                  m_mixer.Format().rate)
                   : 0;
    }

private:
    C_MIXER& m_mixer;
    std::unique_ptr<C_MIXER::C_STREAM_DATA> m_data;
};

// ---- main thread ----------------------------------------------------------------------------

C_MIXER::C_MIXER(C_SOUND_FORMAT format, E_MIXER_DRIVE drive)
    : m_format(format),
      m_drive(drive),
      m_rampStep(1000.0f / (static_cast<float>(format.rate) * static_cast<float>(kRampMs))) {
    if (m_drive == E_MIXER_DRIVE::kDevice) {
        m_decoder = std::thread([this] { DecoderThread(); });
    }
}

C_MIXER::~C_MIXER() {
    m_device.reset();
    if (m_decoder.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(m_decodeMutex);
            m_stopDecoder = true;
        }
        m_wake.notify_all();
        m_decoder.join();
    }
}

std::unique_ptr<C_MIXER> C_MIXER::WithDevice() {
    auto mixer = std::make_unique<C_MIXER>(C_SOUND_FORMAT{}, E_MIXER_DRIVE::kDevice);
    mixer->m_device = platform::C_AUDIO_DEVICE::Open(
        mixer->m_format.rate, mixer->m_format.channels, kDeviceBufferFrames,
        [](void* user, float* out, size_t frames) {
            static_cast<C_MIXER*>(user)->Mix(out, frames);
        },
        mixer.get());
    if (mixer->m_device == nullptr) {
        return nullptr;
    }
    return mixer;
}

void C_MIXER::Send(const C_COMMAND& command) {
    C_COMMAND* slot = m_commands.Back();
    if (slot == nullptr) {
        return;  // the mixer is this far behind: it hears nothing new until it catches up
    }
    *slot = command;
    m_commands.Push();
    ++m_sent;
}

std::unique_ptr<C_AUDIO_EFFECT> C_MIXER::MakeEffect(const char* file) {
    return std::move(MakeEffects({file}).front());
}

std::vector<std::unique_ptr<C_AUDIO_EFFECT>> C_MIXER::MakeEffects(
    const std::vector<const char*>& files) {
    Collect();
    // The files are read here, where every path is resolved; each is decoded by itself.
    std::vector<std::vector<uint8_t>> bytes;
    for (const char* file : files) {
        bytes.push_back(ReadWholeFile(file));
    }
    std::vector<std::vector<int16_t>> samples(files.size());
    std::atomic<size_t> next{0};
    const auto decode = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            samples[i] = DecodeEffect(bytes[i], m_format);
        }
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min<size_t>(files.size(), kDecodeThreads) - (files.empty() ? 0 : 1);
    try {
        while (helpers.size() < wanted) {
            helpers.emplace_back(decode);
        }
    } catch (const std::system_error&) {
        // No thread to be had: this one decodes what the others do not.
    }
    decode();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> effects;
    for (size_t i = 0; i < files.size(); ++i) {
        if (samples[i].empty()) {
            effects.push_back(nullptr);
            continue;
        }
        auto data = std::make_unique<C_EFFECT_DATA>();
        data->samples = std::move(samples[i]);
        data->frames = data->samples.size() / static_cast<size_t>(m_format.channels);
        effects.push_back(std::make_unique<C_MIXER_EFFECT>(*this, files[i], std::move(data)));
    }
    return effects;
}

std::unique_ptr<C_AUDIO_STREAM> C_MIXER::OpenStream(const char* file) {
    Collect();
    if (file == nullptr || m_openStreams == kStreams) {
        return nullptr;
    }
    std::unique_ptr<C_SOUND_DECODER> decoder = C_SOUND_DECODER::Open(ReadWholeFile(file), m_format);
    if (decoder == nullptr) {
        return nullptr;
    }
    auto data = std::make_unique<C_STREAM_DATA>();
    data->duration = decoder->Duration();
    data->decoder = std::move(decoder);
    // The ring's buffers are made here, once: the mixing thread only reads them.
    for (size_t i = 0; i < kChunks; ++i) {
        C_STREAM_CHUNK* chunk = data->ring.Back();
        chunk->samples.resize(kChunkFrames * static_cast<size_t>(m_format.channels));
        data->ring.Push();
        data->ring.Pop();
    }
    {
        const std::lock_guard<std::mutex> lock(m_decodeMutex);
        if (m_drive == E_MIXER_DRIVE::kDevice) {
            Fill(*data);
        }
        m_decoding.push_back(data.get());
    }
    ++m_openStreams;
    Send({E_COMMAND::kAddStream, nullptr, data.get(), 0.0f, 0});
    return std::make_unique<C_MIXER_STREAM>(*this, file, std::move(data));
}

void C_MIXER::ApplySoundVolume(int32_t volume) {
    Send({E_COMMAND::kSoundGain, nullptr, nullptr, GainOfVolume(volume), 0});
}

void C_MIXER::RetireEffect(std::unique_ptr<C_EFFECT_DATA> data) {
    Send({E_COMMAND::kRelease, data.get(), nullptr, 0.0f, 0});
    m_retiredEffects.push_back({std::move(data), m_sent});
    Collect();
}

void C_MIXER::RetireStream(std::unique_ptr<C_STREAM_DATA> data) {
    {
        const std::lock_guard<std::mutex> lock(m_decodeMutex);
        std::erase(m_decoding, data.get());
    }
    --m_openStreams;
    Send({E_COMMAND::kRemoveStream, nullptr, data.get(), 0.0f, 0});
    m_retiredStreams.push_back(std::move(data));
    Collect();
}

void C_MIXER::RewindStream(C_STREAM_DATA& stream) {
    const std::lock_guard<std::mutex> lock(m_decodeMutex);
    if (!stream.decoder->SeekToStart()) {
        // The file read once opens again; should it not, the stream stays where it is.
        return;
    }
    stream.producedGeneration = stream.generation.load(std::memory_order_relaxed) + 1;
    stream.producedFrames = 0;
    stream.decodedAll = false;
    stream.endQueued = false;
    stream.generation.store(stream.producedGeneration, std::memory_order_release);
    if (m_drive == E_MIXER_DRIVE::kDevice) {
        m_wake.notify_all();
    }
}

void C_MIXER::Collect() {
    const uint64_t done = m_done.load(std::memory_order_acquire);
    std::erase_if(m_retiredEffects, [done](const C_RETIRED_EFFECT& retired) {
        return done >= retired.afterCommand &&
               retired.data->voices.load(std::memory_order_acquire) == 0;
    });
    std::erase_if(m_retiredStreams, [](const std::unique_ptr<C_STREAM_DATA>& stream) {
        return stream->released.load(std::memory_order_acquire);
    });
}

void C_MIXER::MixFor(uint32_t ms) {
    Collect();
    if (m_drive != E_MIXER_DRIVE::kPulled) {
        return;
    }
    // Frames are counted from the start, so frames of odd lengths add up without drift.
    m_mixedMs += ms;
    const uint64_t total = m_mixedMs * static_cast<uint64_t>(m_format.rate) / 1000;
    const size_t frames = static_cast<size_t>(total - m_mixedFrames);
    m_mixedFrames = total;
    m_frame.resize(frames * static_cast<size_t>(m_format.channels));
    Mix(m_frame.data(), frames);
    if (m_capturing) {
        m_captured.insert(m_captured.end(), m_frame.begin(), m_frame.end());
    }
}

void C_MIXER::DecoderThread() {
    std::unique_lock<std::mutex> lock(m_decodeMutex);
    while (!m_stopDecoder) {
        for (C_STREAM_DATA* stream : m_decoding) {
            Fill(*stream);
        }
        m_wake.wait_for(lock, kDecoderPeriod);
    }
}

void C_MIXER::Fill(C_STREAM_DATA& stream) {
    while (!stream.endQueued) {
        C_STREAM_CHUNK* chunk = stream.ring.Back();
        if (chunk == nullptr) {
            return;
        }
        chunk->generation = stream.producedGeneration;
        chunk->first = stream.producedFrames;
        chunk->end = stream.decodedAll;
        chunk->frames = 0;
        if (stream.decodedAll) {
            stream.endQueued = true;
        } else {
            chunk->frames = stream.decoder->Read(chunk->samples.data(), kChunkFrames);
            stream.producedFrames += chunk->frames;
            stream.decodedAll = chunk->frames < kChunkFrames;
            if (chunk->frames == 0) {
                continue;
            }
        }
        stream.ring.Push();
    }
}

// ---- mixing thread --------------------------------------------------------------------------

void C_MIXER::RunCommands() {
    uint64_t done = 0;
    for (C_COMMAND* command = m_commands.Front(); command != nullptr;
         command = m_commands.Front()) {
        switch (command->kind) {
            case E_COMMAND::kPlay: {
                const auto free =
                    std::find_if(m_voices.begin(), m_voices.end(),
                                 [](const C_VOICE& v) { return v.effect == nullptr; });
                if (free != m_voices.end() && command->effect->frames != 0) {
                    *free = {command->effect, 0, command->repeats, 0.0f, false};
                    command->effect->voices.fetch_add(1, std::memory_order_relaxed);
                }
                break;
            }
            case E_COMMAND::kStop:
            case E_COMMAND::kRelease:
                for (C_VOICE& voice : m_voices) {
                    if (voice.effect == command->effect) {
                        voice.stopping = true;
                    }
                }
                break;
            case E_COMMAND::kEffectGain:
                command->effect->gain = command->gain;
                break;
            case E_COMMAND::kSoundGain:
                m_soundGain = command->gain;
                break;
            case E_COMMAND::kAddStream: {
                const auto free = std::find(m_mixed.begin(), m_mixed.end(), nullptr);
                // The main thread opens no more streams than there are places.
                if (free != m_mixed.end()) {
                    *free = command->stream;
                }
                break;
            }
            case E_COMMAND::kRemoveStream:
                command->stream->removing = true;
                break;
        }
        m_commands.Pop();
        ++done;
    }
    m_done.fetch_add(done, std::memory_order_release);
}

float C_MIXER::StepGain(float gain, float target) const {
    if (gain < target) {
        return std::min(target, gain + m_rampStep);
    }
    return std::max(target, gain - m_rampStep);
}

void C_MIXER::MixVoice(C_VOICE& voice, float* out, size_t frames) {
    C_EFFECT_DATA& effect = *voice.effect;
    const size_t channels = static_cast<size_t>(m_format.channels);
    const float target = voice.stopping ? 0.0f : effect.gain * m_soundGain;
    size_t i = 0;
    while (i < frames) {
        const int16_t* sample = effect.samples.data() + voice.frame * channels;
        float* mixed = out + i * channels;
        if (voice.gain == target) {
            if (voice.stopping && voice.gain == 0.0f) {
                break;
            }
            // At its gain: the rest of the buffer or of the effect in one run.
            const size_t run = std::min(frames - i, effect.frames - voice.frame);
            const float gain = voice.gain / kSampleScale;
            for (size_t k = 0; k < run * channels; ++k) {
                mixed[k] += static_cast<float>(sample[k]) * gain;
            }
            i += run;
            voice.frame += run;
        } else {
            voice.gain = StepGain(voice.gain, target);
            if (voice.stopping && voice.gain == 0.0f) {
                break;
            }
            for (size_t c = 0; c < channels; ++c) {
                mixed[c] += static_cast<float>(sample[c]) * (voice.gain / kSampleScale);
            }
            ++i;
            ++voice.frame;
        }
        if (voice.frame == effect.frames) {
            if (voice.repeatsLeft == 0) {
                voice.stopping = true;
                voice.gain = 0.0f;
                break;
            }
            if (voice.repeatsLeft != C_AUDIO_EFFECT::kRepeatForever) {
                --voice.repeatsLeft;
            }
            voice.frame = 0;
        }
    }
    if (voice.stopping && voice.gain == 0.0f) {
        effect.voices.fetch_sub(1, std::memory_order_release);
        voice = C_VOICE{};
    }
}

void C_MIXER::MixStream(C_STREAM_DATA& stream, float* out, size_t frames) {
    const size_t channels = static_cast<size_t>(m_format.channels);
    const uint32_t generation = stream.generation.load(std::memory_order_acquire);
    const bool playing = stream.playing.load(std::memory_order_acquire) && !stream.removing;
    const float target = playing ? stream.target.load(std::memory_order_acquire) : 0.0f;
    // What was decoded before a rewind goes unheard, and makes room for what follows it.
    for (C_STREAM_CHUNK* chunk = stream.ring.Front();
         chunk != nullptr && chunk->generation != generation; chunk = stream.ring.Front()) {
        stream.ring.Pop();
        stream.offset = 0;
    }
    size_t i = 0;
    while (i < frames && (playing || stream.gain > 0.0f)) {
        C_STREAM_CHUNK* chunk = stream.ring.Front();
        if (chunk == nullptr) {
            if (m_drive == E_MIXER_DRIVE::kPulled) {
                // Pulled, the mixing thread is the main thread: decoding here keeps what is
                // heard independent of any other thread.
                const std::lock_guard<std::mutex> lock(m_decodeMutex);
                Fill(stream);
                if (stream.ring.Front() != nullptr) {
                    continue;
                }
            }
            break;  // the decoder is behind: a gap rather than a wait
        }
        if (stream.heardGeneration.load(std::memory_order_relaxed) != generation) {
            // The position first, so that the main thread never reads the new generation with
            // the old position.
            stream.position.store(chunk->first + stream.offset, std::memory_order_release);
            stream.heardGeneration.store(generation, std::memory_order_release);
        }
        if (chunk->end) {
            stream.position.store(chunk->first, std::memory_order_relaxed);
            stream.atEnd.store(true, std::memory_order_release);
            break;
        }
        stream.atEnd.store(false, std::memory_order_relaxed);
        for (; i < frames && stream.offset < chunk->frames; ++i, ++stream.offset) {
            stream.gain = StepGain(stream.gain, target);
            if (!playing && stream.gain == 0.0f) {
                break;
            }
            const float* sample = chunk->samples.data() + stream.offset * channels;
            for (size_t c = 0; c < channels; ++c) {
                out[i * channels + c] += sample[c] * stream.gain;
            }
        }
        stream.position.store(chunk->first + stream.offset, std::memory_order_release);
        if (stream.offset == chunk->frames) {
            stream.ring.Pop();
            stream.offset = 0;
        }
        if (!playing && stream.gain == 0.0f) {
            break;
        }
    }
}

void C_MIXER::Mix(float* out, size_t frames) {
    RunCommands();
    std::fill(out, out + frames * static_cast<size_t>(m_format.channels), 0.0f);
    for (C_VOICE& voice : m_voices) {
        if (voice.effect != nullptr) {
            MixVoice(voice, out, frames);
        }
    }
    for (C_STREAM_DATA*& stream : m_mixed) {
        if (stream == nullptr) {
            continue;
        }
        MixStream(*stream, out, frames);
        if (stream->removing && stream->gain == 0.0f) {
            stream->released.store(true, std::memory_order_release);
            stream = nullptr;
        }
    }
    const size_t samples = frames * static_cast<size_t>(m_format.channels);
    for (size_t i = 0; i < samples; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}
