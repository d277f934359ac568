#pragma once
// StartAudio: the one place that chooses the process's mixer, as SDL chooses its drivers: the
// device back end when one is asked for and opens, else the silent one. The application's host
// calls it once and hands the mixer to the running game; tools and tests go through it too.

#include <memory>

#include "audio/audio.h"

// Whether StartAudio may open an audio device (a headless run opens none).
enum class E_AUDIO_DEVICE { kOpen, kNone };

// The mixer for DEVICE: our mixer on the default audio device when one opens; otherwise, or
// when no device is wanted, the silent mixer (a device that does not open is told in one line
// on stderr).
std::unique_ptr<C_AUDIO> StartAudio(E_AUDIO_DEVICE device);
