/*
 * Fills a map from names to effects through C_AUDIO and looks them up by string_view without
 * building a string, which std::less<> allows. Pointers from Find are borrowed and die when their
 * name is replaced or the list cleared.
 */
#include "audio/sound_list.h"

bool C_SOUND_LIST::Add(C_AUDIO& audio, std::string_view name, const char* file) {
    std::unique_ptr<C_AUDIO_EFFECT> effect = audio.LoadEffect(file);
    if (effect == nullptr) {
        return false;
    }
    m_sounds[std::string(name)] = std::move(effect);
    return true;
}

void C_SOUND_LIST::AddAll(C_AUDIO& audio,
                          const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::string> files;
    for (const auto& entry : entries) {
        files.push_back(entry.second);
    }
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> effects = audio.LoadEffects(files);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Results are matched to entries by index. A failed file leaves any earlier effect of its
        // name; of duplicate names, the last loaded wins.
        if (effects[i] != nullptr) {
            m_sounds[entries[i].first] = std::move(effects[i]);
        }
    }
}

C_AUDIO_EFFECT* C_SOUND_LIST::Find(std::string_view name) const {
    const auto found = m_sounds.find(name);
    return found == m_sounds.end() ? nullptr : found->second.get();
}

bool C_SOUND_LIST::Play(std::string_view name) const {
    C_AUDIO_EFFECT* effect = Find(name);
    if (effect == nullptr) {
        return false;
    }
    effect->Play();
    return true;
}
