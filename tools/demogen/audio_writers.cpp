/*
 * Builds short sounds in memory and encodes them as WAV or WMA bytes. A caller starts from
 * Silence, which fixes rate, channels and length, then mixes notes in with AddNote; Normalize and
 * FadeEnds work on the finished mix, so they belong after the last note. Each note runs an
 * oscillator, a low-pass and an envelope, with its state local to the call, so notes do not
 * disturb each other. Both encoders clamp samples to -1..1 on writing and leave the sound itself
 * unchanged.
 */
#include "tools/demogen/audio_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "io/byte_cursor.h"
#include "tools/demogen/media_muxer.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

// The next value of a small linear congruential generator, as -1..1.
float NextNoise(uint32_t* state) {
    *state = *state * 1664525u + 1013904223u;
    // Reading the 32-bit state as signed and dividing by 2^31 centres the noise on zero:
    // 0x80000000 gives -1.0 and 0x40000000 gives 0.5.
    return static_cast<float>(static_cast<int32_t>(*state)) / 2147483648.0f;
}

// A zero attack or decay makes its branch unreachable for t >= 0, so neither division can meet a
// zero.
float Envelope(const C_ENVELOPE& e, float t, float duration) {
    float level;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        // With sustain 0.7, the level halfway through the decay is 1 - 0.3 * 0.5 = 0.85.
        level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    // The release scales whatever level was reached, so a note too short for its attack and decay
    // still ends near zero.
    const float left = duration - t;
    if (e.release > 0.0f && left < e.release) {
        level *= std::max(0.0f, left / e.release);
    }
    return level;
}

// PHASE is the position within one period, 0 up to 1. Noise ignores it and draws a new value per
// sample, so a noise note's frequency does not change its sound.
float Oscillator(E_WAVEFORM wave, float phase, uint32_t* noise) {
    switch (wave) {
        case E_WAVEFORM::kSine:
            return std::sin(kTwoPi * phase);
        case E_WAVEFORM::kTriangle:
            // Starts at 1, falls to -1 at phase 0.5 and climbs back.
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case E_WAVEFORM::kSquare:
            return phase < 0.5f ? 0.8f : -0.8f;
        case E_WAVEFORM::kSaw:
            return 2.0f * phase - 1.0f;
        case E_WAVEFORM::kNoise:
            return NextNoise(noise);
    }
    return 0.0f;
}

// Returns false so that a caller can report and leave in one statement.
bool Fail(const char* what) {
    std::fprintf(stderr, "demogen: wma: %s\n", what);
    return false;
}

}  // namespace

C_PCM_SOUND C_PCM_SOUND::Silence(float seconds, uint32_t rate, uint32_t channels) {
    C_PCM_SOUND sound;
    sound.sampleRate = rate;
    sound.channels = channels;
    // A negative length counts as zero, and a fraction of a frame is cut off.
    const float frames = std::max(0.0f, seconds) * static_cast<float>(rate);
    sound.samples.assign(static_cast<size_t>(frames) * channels, 0.0f);
    return sound;
}

void AddNote(C_PCM_SOUND* sound, const C_NOTE& note) {
    if (sound->sampleRate == 0 || sound->channels == 0 || note.duration <= 0.0f) {
        return;
    }
    const float rate = static_cast<float>(sound->sampleRate);
    // A negative start is moved to 0 rather than trimming the note, so the note keeps its full
    // length.
    const int64_t first = static_cast<int64_t>(std::max(0.0f, note.start) * rate);
    const int64_t count = static_cast<int64_t>(note.duration * rate);
    const int64_t frames = sound->FrameCount();
    const float endFrequency = note.endFrequency > 0.0f ? note.endFrequency : note.frequency;
    // The cap below 1 matters: at exactly 1 the filter would take in nothing of the signal and the
    // note would be silent.
    const float smoothing = std::clamp(note.lowPass, 0.0f, 0.999f);
    // Panning only turns down the far side: pan 0.5 gives left 0.5 and right 1.0, and pan 0 leaves
    // both at full volume.
    const float left = sound->channels == 2 ? std::min(1.0f, 1.0f - note.pan) : 1.0f;
    const float right = sound->channels == 2 ? std::min(1.0f, 1.0f + note.pan) : 1.0f;
    uint32_t noise = note.seed;
    float phase = 0.0f;
    float filtered = 0.0f;
    for (int64_t i = 0; i < count && first + i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float progress = static_cast<float>(i) / static_cast<float>(count);
        float frequency = note.frequency + (endFrequency - note.frequency) * progress;
        frequency *= 1.0f + note.vibrato * std::sin(kTwoPi * 5.5f * t);
        const float raw = Oscillator(note.wave, phase, &noise);
        // Phase is accumulated sample by sample instead of computed from t, so glide and vibrato
        // bend the pitch without jumps in the wave. Dropping the whole part keeps it in the range
        // Oscillator expects.
        phase += frequency / rate;
        phase -= std::floor(phase);
        filtered = filtered * smoothing + raw * (1.0f - smoothing);
        const float value = filtered * note.volume * Envelope(note.envelope, t, note.duration);
        float* frame = sound->samples.data() + (first + i) * sound->channels;
        frame[0] += value * left;
        if (sound->channels == 2) {
            frame[1] += value * right;
        }
    }
}

void Normalize(C_PCM_SOUND* sound, float peak) {
    float loudest = 0.0f;
    for (const float s : sound->samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    if (loudest > 0.0f) {
        const float scale = peak / loudest;
        for (float& s : sound->samples) {
            s *= scale;
        }
    }
}

// The ramp is at most half the sound, so the two fades cannot overlap. Gain starts at 0, which
// makes the very first and very last frames silent.
void FadeEnds(C_PCM_SOUND* sound, float seconds) {
    const uint32_t frames = sound->FrameCount();
    const uint32_t fade = std::min(
        frames / 2, static_cast<uint32_t>(seconds * static_cast<float>(sound->sampleRate)));
    for (uint32_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        for (uint32_t c = 0; c < sound->channels; ++c) {
            sound->samples[size_t{i} * sound->channels + c] *= gain;
            sound->samples[size_t{frames - 1 - i} * sound->channels + c] *= gain;
        }
    }
}

std::vector<uint8_t> EncodeWav(const C_PCM_SOUND& sound) {
    if (sound.sampleRate == 0 || sound.channels == 0 || sound.channels > 2) {
        return {};
    }
    const uint32_t data = sound.FrameCount() * sound.channels * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + size_t{data});
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size excludes its own 8-byte chunk header: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36.
    AppendLe32(&out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLe32(&out, 16);
    AppendLe16(&out, 1);  // PCM
    AppendLe16(&out, sound.channels);
    AppendLe32(&out, sound.sampleRate);
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    AppendLe32(&out, sound.sampleRate * sound.channels * 2);
    AppendLe16(&out, sound.channels * 2);
    AppendLe16(&out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AppendLe32(&out, data);
    for (size_t i = 0; i < size_t{sound.FrameCount()} * sound.channels; ++i) {
        const float s = std::clamp(sound.samples[i], -1.0f, 1.0f);
        // Scaling by 32767 on both sides keeps +1.0 within 16 bits; -1.0 becomes -32767.
        const int32_t v = static_cast<int32_t>(std::lround(s * 32767.0f));
        AppendLe16(&out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

bool EncodeWma(const C_PCM_SOUND& sound, uint32_t bitRate, std::vector<uint8_t>* out) {
    out->clear();
    if (sound.sampleRate == 0 || sound.channels == 0 || sound.channels > 2 ||
        sound.FrameCount() == 0) {
        return Fail("the sound is empty");
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (encoder == nullptr) {
        return Fail("FFmpeg has no wmav2 encoder");
    }
    C_CODEC_PTR codec(avcodec_alloc_context3(encoder));
    if (!codec) {
        return Fail("no codec context");
    }
    // Planar float: each channel has its own plane, so the interleaved samples are split up in the
    // loop below.
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = static_cast<int>(sound.sampleRate);
    av_channel_layout_default(&codec->ch_layout, static_cast<int>(sound.channels));
    codec->bit_rate = bitRate;
    // One tick per sample lets a frame's pts simply be the index of its first sample.
    codec->time_base = AVRational{1, codec->sample_rate};
    // The flags must be set before avcodec_open2. The global header flag puts the codec's setup
    // data in the context, where the container takes it from, instead of in the packets.
    codec->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0) {
        return Fail("the encoder refuses the sound's rate or bit rate");
    }
    C_MEMORY_MUXER muxer;
    if (!muxer.Open("asf", codec.get())) {
        return Fail("the ASF file cannot be started");
    }
    C_FRAME_PTR frame(av_frame_alloc());
    if (!frame) {
        return Fail("no memory for frames");
    }
    const int frameSize = codec->frame_size > 0 ? codec->frame_size : 2048;
    frame->format = codec->sample_fmt;
    frame->sample_rate = codec->sample_rate;
    frame->nb_samples = frameSize;
    if (av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) < 0 ||
        av_frame_get_buffer(frame.get(), 0) < 0) {
        return Fail("no memory for frames");
    }
    const uint32_t frames = sound.FrameCount();
    for (uint32_t at = 0; at < frames; at += static_cast<uint32_t>(frameSize)) {
        // The encoder may still hold a reference to the previous buffer; this gives the frame its
        // own copy before it is overwritten.
        if (av_frame_make_writable(frame.get()) < 0) {
            return Fail("no memory for frames");
        }
        // The last frame is padded with silence to the encoder's fixed frame size.
        for (uint32_t c = 0; c < sound.channels; ++c) {
            auto* plane = reinterpret_cast<float*>(frame->data[c]);
            for (int i = 0; i < frameSize; ++i) {
                const uint32_t index = at + static_cast<uint32_t>(i);
                plane[i] =
                    index < frames
                        ? std::clamp(sound.samples[size_t{index} * sound.channels + c], -1.0f, 1.0f)
                        : 0.0f;
            }
        }
        frame->pts = at;
        if (!muxer.Encode(frame.get())) {
            return Fail("encoding failed");
        }
    }
    // Fail returns false, so the right side only adds the message when Finish fails.
    return muxer.Finish(out) || Fail("encoding failed");
}
