#pragma once
// The bytes of a 16-bit PCM wave file of interleaved float frames: what vorntool writes of a
// sound as the mixer plays it. The same frames give the same bytes.

#include <string>
#include <vector>

#include "audio/sound_decoder.h"

// FRAMES (interleaved, FORMAT.channels per frame) clamped to -1 .. 1 and rounded to 16 bits.
std::string EncodeWave16(const std::vector<float>& frames, C_SOUND_FORMAT format);
