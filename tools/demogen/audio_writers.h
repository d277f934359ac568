#pragma once
// Sounds of the demo game made from code: a tiny synthesiser (tones that glide, noise, attack /
// decay / sustain / release envelopes, a one-pole low-pass) mixing into a float buffer, and the
// two file forms the game plays: 16-bit PCM wave files for effects and Windows Media audio
// (wmav2 in ASF, through FFmpeg, written bit-exact) for music and ambience. Noise comes from a
// seeded generator and nothing depends on the clock, so the same calls give the same bytes.

#include <cstdint>
#include <vector>

// Samples in -1..1 (louder is clipped when written), interleaved when there are two channels.
struct C_PCM_SOUND {
    uint32_t sampleRate = 22050;
    uint32_t channels = 1;  // 1 or 2
    std::vector<float> samples;

    // An all-silent sound of SECONDS at RATE with CHANNELS.
    static C_PCM_SOUND Silence(float seconds, uint32_t rate = 22050, uint32_t channels = 1);
    uint32_t FrameCount() const {
        return channels == 0 ? 0 : static_cast<uint32_t>(samples.size() / channels);
    }
};

enum class E_WAVEFORM : uint8_t { kSine, kTriangle, kSquare, kSaw, kNoise };

// Times in seconds; levels 0..1. The note rises over ATTACK, falls to SUSTAIN over DECAY, holds,
// and fades out over the last RELEASE seconds of its duration.
struct C_ENVELOPE {
    float attack = 0.01f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
};

struct C_NOTE {
    E_WAVEFORM wave = E_WAVEFORM::kSine;
    float start = 0.0f;     // seconds from the start of the sound
    float duration = 0.2f;  // seconds
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // glides to this by the end; 0: stays at FREQUENCY
    float volume = 0.5f;
    float pan = 0.0f;      // -1 left .. 1 right (stereo sounds only)
    float vibrato = 0.0f;  // depth as a fraction of the frequency, at 5.5 Hz
    // Smoothing of the note's own signal, 0 (none) .. 1 (nearly silent): softens noise into
    // wind or rumble and squares into hollow tones.
    float lowPass = 0.0f;
    uint32_t seed = 1;  // of the noise
    C_ENVELOPE envelope;
};

// Mixes NOTE into SOUND (adds to what is there); the part past the end of SOUND is dropped.
void AddNote(C_PCM_SOUND* sound, const C_NOTE& note);
// Scales SOUND so that its loudest sample is PEAK (nothing for a silent sound).
void Normalize(C_PCM_SOUND* sound, float peak = 0.9f);
// Fades the first and last SECONDS of SOUND in and out, so that a loop has no click.
void FadeEnds(C_PCM_SOUND* sound, float seconds);

// The RIFF wave file of SOUND: PCM, 16 bits, its rate and channels. Empty for a sound without
// channels or rate.
std::vector<uint8_t> EncodeWav(const C_PCM_SOUND& sound);

// SOUND encoded as wmav2 at BIT_RATE bits per second in an ASF file, with FFmpeg's bit-exact
// flags so that the bytes are the same on every run. False (with a line on stderr, OUT empty)
// when FFmpeg lacks the codec or refuses the sound.
bool EncodeWma(const C_PCM_SOUND& sound, uint32_t bitRate, std::vector<uint8_t>* out);
