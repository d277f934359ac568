/*
 * Keeps the sound state that back ends share and passes each action on to their hooks. Effects
 * report every start to the C_AUDIO that owns them, which keeps a short history and a per-frame
 * list; Advance closes that list once per frame. Streams answer AtEnd from a stored position, so
 * ReadPosition has to be called for it to change.
 */
#include "audio/audio.h"

#include <algorithm>
#include <cmath>

float GainOfVolume(int32_t volume) {
    if (volume <= kSilentVolume) {
        return 0.0f;
    }
    const int32_t clamped = std::min(volume, kFullVolume);
    // Each 2000 steps down divide the gain by ten: 0 gives 1.0, -2000 gives 0.1.
    return static_cast<float>(std::pow(10.0, clamped / 2000.0));
}

bool IsEffectFileName(std::string_view file) {
    const size_t slash = file.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    // Searched in the last component only, so a dot in a folder name does not count. "step." has
    // nothing after its dot and is refused.
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot + 1 < name.size() &&
           (name[dot + 1] == 'w' || name[dot + 1] == 'W');
}

// ---- C_AUDIO_EFFECT ----

void C_AUDIO_EFFECT::Play() {
    ++m_plays;
    m_owner.NoteEffectStarted(m_file);
    StartPlaying();
}

void C_AUDIO_EFFECT::Stop() {
    m_plays = 0;
    StopPlaying();
}

void C_AUDIO_EFFECT::SetRepeats(uint32_t repeats) {
    m_repeats = repeats;
    ApplyRepeats(repeats);
}

void C_AUDIO_EFFECT::SetVolume(int32_t volume) {
    m_volume = volume;
    ApplyVolume(volume);
}

// ---- C_AUDIO_STREAM ----

void C_AUDIO_STREAM::Play() {
    // With 0 stored, AtEnd stays false until the next ReadPosition.
    m_position = 0;
    m_playing = true;
    StartPlaying();
}

void C_AUDIO_STREAM::Stop() {
    m_playing = false;
    StopPlaying();
}

void C_AUDIO_STREAM::Rewind() {
    // The stored position is left as it was, so AtEnd keeps its answer until ReadPosition is
    // called again.
    SeekToStart();
}

void C_AUDIO_STREAM::SetVolume(int32_t volume) {
    m_volume = volume;
    ApplyVolume(volume);
}

uint64_t C_AUDIO_STREAM::ReadPosition() {
    m_position = CurrentPosition();
    return m_position;
}

bool C_AUDIO_STREAM::AtEnd() const {
    const uint64_t duration = Duration();
    return m_position != 0 && duration != 0 && m_position >= duration;
}

void C_AUDIO_STREAM::LoopIfEnded() {
    if (AtEnd()) {
        Rewind();
    }
}

// ---- C_AUDIO ----

std::unique_ptr<C_AUDIO_EFFECT> C_AUDIO::LoadEffect(const char* file) {
    if (file == nullptr || !IsEffectFileName(file)) {
        return nullptr;
    }
    return MakeEffect(file);
}

std::vector<std::unique_ptr<C_AUDIO_EFFECT>> C_AUDIO::LoadEffects(
    const std::vector<std::string>& files) {
    std::vector<const char*> named;
    // Remembers where each accepted name stood: for a.wav, b.mp3, c.wav it holds 0 and 2, and the
    // result is effect, null, effect.
    std::vector<size_t> places;
    for (size_t i = 0; i < files.size(); ++i) {
        if (IsEffectFileName(files[i].c_str())) {
            named.push_back(files[i].c_str());
            places.push_back(i);
        }
    }
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> made = MakeEffects(named);
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> effects(files.size());
    // Also bounded by what came back, since an overriding back end might return fewer effects than
    // names.
    for (size_t k = 0; k < places.size() && k < made.size(); ++k) {
        effects[places[k]] = std::move(made[k]);
    }
    return effects;
}

std::vector<std::unique_ptr<C_AUDIO_EFFECT>> C_AUDIO::MakeEffects(
    const std::vector<const char*>& files) {
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> effects;
    for (const char* file : files) {
        effects.push_back(MakeEffect(file));
    }
    return effects;
}

void C_AUDIO::SetSoundVolume(int32_t volume) {
    m_soundVolume = volume;
    ApplySoundVolume(volume);
}

void C_AUDIO::NoteEffectStarted(const std::string& file) {
    // Drops the oldest name first, so the history never exceeds kRecentEffects.
    if (m_recentEffects.size() == kRecentEffects) {
        m_recentEffects.pop_front();
    }
    m_recentEffects.push_back(file);
    // Bounded for a mixer no frame loop advances.
    if (m_startedEffects.size() < kRecentEffects * 16) {
        m_startedEffects.push_back(file);
    }
}

void C_AUDIO::Advance(uint32_t elapsedMs) {
    // The swap hands over this frame's names; the clear then drops the previous frame's, now in
    // m_startedEffects.
    m_frameEffects.swap(m_startedEffects);
    m_startedEffects.clear();
    MixFor(elapsedMs);
}
