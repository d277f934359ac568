/*
 * Plays float samples through SDL, fetching them from a function the caller supplies. SDL asks for
 * data on its own thread, so that function runs alongside the rest of the program.
 */
#include "platform/audio_device.h"

#include <SDL.h>

namespace platform {

std::unique_ptr<C_AUDIO_DEVICE> C_AUDIO_DEVICE::Open(int32_t rate, int32_t channels,
                                                     int32_t bufferFrames, F_PULL pull,
                                                     void* user) {
    if (pull == nullptr || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    // Built before the device opens because SDL takes its address as callback data; on the heap,
    // that address stays the same when the pointer is returned.
    std::unique_ptr<C_AUDIO_DEVICE> device(
        new C_AUDIO_DEVICE(0, channels, bufferFrames, pull, user));
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &C_AUDIO_DEVICE::Callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware plays, so the mixer's format
    // is the one asked for.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->m_id = id;
    // SDL opens devices paused, so pulling starts only here, after the id is stored.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

C_AUDIO_DEVICE::~C_AUDIO_DEVICE() {
    // Closing waits for a running callback to return.
    SDL_CloseAudioDevice(m_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void C_AUDIO_DEVICE::Callback(void* self, uint8_t* stream, int bytes) {
    const C_AUDIO_DEVICE& device = *static_cast<C_AUDIO_DEVICE*>(self);
    // A frame holds one float per channel: with 2 channels it is 8 bytes, so 4096 bytes request
    // 512 frames.
    const size_t frame = sizeof(float) * static_cast<size_t>(device.m_channels);
    device.m_pull(device.m_user, reinterpret_cast<float*>(stream),
                  static_cast<size_t>(bytes) / frame);
}

}  // namespace platform
