#pragma once
// C_SOUND_LIST: the effects of a level, loaded from the entries of its sound list and played by
// the names the scenario gives them (exact names). It owns its effects; it must not outlive the
// C_AUDIO that loaded them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/audio.h"

class C_SOUND_LIST {
public:
    // Loads FILE as an effect of AUDIO and keeps it under NAME, in place of an earlier one of
    // that name. False, and the list unchanged, when the effect does not load.
    bool Add(C_AUDIO& audio, std::string_view name, const char* file);
    // Add for each (name, file) of ENTRIES in their order, with the files loaded all at once.
    void AddAll(C_AUDIO& audio, const std::vector<std::pair<std::string, std::string>>& entries);
    // The effect of NAME, or null.
    C_AUDIO_EFFECT* Find(std::string_view name) const;
    // Plays the effect of NAME; false when there is none.
    bool Play(std::string_view name) const;
    size_t Size() const { return m_sounds.size(); }
    void Clear() { m_sounds.clear(); }

private:
    std::map<std::string, std::unique_ptr<C_AUDIO_EFFECT>, std::less<>> m_sounds;
};
