#pragma once
// C_CHARACTER_AUDIO: how a character has its slot sounds played. The running game implements
// it over the audio system; a character without one (null) is silent.
//
// Slots are the character's sound slots 0 to 15 (the animation slots of the same number;
// TALKO01 and TALKO02 use the sounds of TALK01 and TALK02).

#include <cstdint>
#include <string>

class C_CHARACTER_AUDIO {
public:
    virtual ~C_CHARACTER_AUDIO() = default;
    // Starts sound SLOT of character CHARACTER from the file PATH (a game path), LOOP for the
    // walk and the run. A file that cannot be played is silent.
    virtual void StartSound(int32_t character, int32_t slot, const std::string& path,
                            bool loop) = 0;
    // Stops sound SLOT of CHARACTER; nothing when it does not play.
    virtual void StopSound(int32_t character, int32_t slot) = 0;
};
