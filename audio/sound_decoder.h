#pragma once
// C_SOUND_DECODER: one sound file held in memory (any file FFmpeg reads: WAV, WMA in ASF, Ogg,
// MP3, at any rate and channel count), decoded bit by bit to interleaved float frames of the
// mixer's format. Effects are decoded whole (DecodeSoundBytes); streams keep a decoder and read
// from it ahead of the mixer. Nothing here is shared between threads: a decoder is used by one
// thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The sample rate and channel count the mixer mixes at; decoded sound is converted to it.
struct C_SOUND_FORMAT {
    int32_t rate = 44100;
    int32_t channels = 2;

    bool IsSound() const {
        return rate >= 8000 && rate <= 192000 && channels >= 1 && channels <= 8;
    }
    bool operator==(const C_SOUND_FORMAT&) const = default;
};

class C_SOUND_DECODER {
public:
    // The decoder of the file BYTES (taken over) converting to FORMAT; null when BYTES is no
    // sound FFmpeg can decode (no audio stream, no decoder, a broken header).
    static std::unique_ptr<C_SOUND_DECODER> Open(std::vector<uint8_t> bytes, C_SOUND_FORMAT format);
    ~C_SOUND_DECODER();
    C_SOUND_DECODER(const C_SOUND_DECODER&) = delete;
    C_SOUND_DECODER& operator=(const C_SOUND_DECODER&) = delete;

    // Writes up to FRAMES frames to OUT (FRAMES x channels floats) and returns how many it
    // wrote; fewer only at the end of the sound (a packet that does not decode is skipped, a
    // broken file ends where it breaks).
    size_t Read(float* out, size_t frames);
    // Back to the start of the sound; false when the file cannot be opened again (it then
    // stays at its end).
    bool SeekToStart();
    // The length the file states, in 100-ns units; 0 when it states none.
    uint64_t Duration() const { return m_duration; }
    const C_SOUND_FORMAT& Format() const { return m_format; }

private:
    struct C_STATE;
    C_SOUND_DECODER(std::vector<uint8_t> bytes, C_SOUND_FORMAT format);

    std::vector<uint8_t> m_bytes;
    C_SOUND_FORMAT m_format;
    uint64_t m_duration = 0;
    std::unique_ptr<C_STATE> m_state;
};

// The longest effect decoded whole, in seconds; the rest of a longer one is not played.
constexpr int32_t kLongestEffectSeconds = 300;

// Decodes the sound file in DATA (SIZE bytes, not kept) whole to interleaved floats of FORMAT
// in *FRAMES (the frame count is FRAMES->size() / channels); false, and *FRAMES empty, when
// it is no sound or decodes to nothing.
bool DecodeSoundBytes(const uint8_t* data, size_t size, C_SOUND_FORMAT format,
                      std::vector<float>* frames);
// DecodeSoundBytes at the mixer's default format, for fuzzing the decoder with any bytes.
bool DecodeSoundBytes(const uint8_t* data, size_t size);
