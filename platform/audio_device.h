#pragma once
// platform::C_AUDIO_DEVICE: the system's default audio output (SDL audio), open for as long as
// the object lives. It pulls interleaved float frames from a callback on the device's own
// thread; destroying the device stops the callback before it returns.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class C_AUDIO_DEVICE {
public:
    // Fills OUT with FRAMES frames (FRAMES x channels floats); called on the device's thread.
    using F_PULL = void (*)(void* user, float* out, size_t frames);

    // The default device playing RATE Hz, CHANNELS channels, in buffers of BUFFER_FRAMES
    // frames (a power of two), pulling from PULL with USER; null when no device opens. It
    // starts playing at once.
    static std::unique_ptr<C_AUDIO_DEVICE> Open(int32_t rate, int32_t channels,
                                                int32_t bufferFrames, F_PULL pull, void* user);
    ~C_AUDIO_DEVICE();
    C_AUDIO_DEVICE(const C_AUDIO_DEVICE&) = delete;
    C_AUDIO_DEVICE& operator=(const C_AUDIO_DEVICE&) = delete;

    int32_t BufferFrames() const { return m_bufferFrames; }

private:
    C_AUDIO_DEVICE(uint32_t id, int32_t channels, int32_t bufferFrames, F_PULL pull, void* user)
        : m_id(id),
          m_channels(channels),
          m_bufferFrames(bufferFrames),
          m_pull(pull),
          m_user(user) {}
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t m_id;
    int32_t m_channels;
    int32_t m_bufferFrames;
    F_PULL m_pull;
    void* m_user;
};

}  // namespace platform
