/*
 * Alternates two streams through one flag, m_musicPlaying: ScheduleMusic, called per frame, either
 * loops the ambience and waits out the pause or watches the music for its end. StartMusic and
 * StopMusic switch between the two states.
 */
#include "audio/level_music.h"

C_LEVEL_MUSIC::C_LEVEL_MUSIC(C_AUDIO& audio, int32_t musicVolume)
    : m_audio(audio), m_musicVolume(musicVolume) {}

C_LEVEL_MUSIC::~C_LEVEL_MUSIC() {
    Close();
}

bool C_LEVEL_MUSIC::OpenMusic(const char* file) {
    // Cleared before the old stream is replaced, since ScheduleMusic dereferences m_music whenever
    // the flag is set.
    m_musicPlaying = false;
    m_music = m_audio.OpenStream(file);
    if (m_music == nullptr) {
        return false;
    }
    m_music->SetVolume(kSilentVolume);
    return true;
}

bool C_LEVEL_MUSIC::OpenAmbience(const char* file) {
    m_ambience = m_audio.OpenStream(file);
    return m_ambience != nullptr;
}

void C_LEVEL_MUSIC::StartAmbience() {
    if (m_ambience != nullptr) {
        m_ambience->Play();
        m_ambience->SetVolume(kFullVolume);
    }
}

void C_LEVEL_MUSIC::StopAmbience() {
    if (m_ambience != nullptr) {
        m_ambience->SetVolume(kSilentVolume);
        m_ambience->Stop();
    }
}

void C_LEVEL_MUSIC::StartMusic() {
    if (!m_gameRunning || m_musicPlaying) {
        return;
    }
    StopAmbience();
    if (m_music == nullptr) {
        return;
    }
    // The stream may still stand at its end from the last playing.
    m_music->Rewind();
    m_music->Play();
    m_music->SetVolume(m_musicVolume);
    m_musicPlaying = true;
}

void C_LEVEL_MUSIC::StopMusic() {
    if (m_music != nullptr) {
        m_music->SetVolume(kSilentVolume);
        m_music->Stop();
    }
    StartAmbience();
    m_musicPlaying = false;
}

void C_LEVEL_MUSIC::ScheduleMusic(uint32_t t) {
    if (!m_musicPlaying) {
        if (m_ambience != nullptr) {
            m_ambience->ReadPosition();
            m_ambience->LoopIfEnded();
        }
        // Unsigned, so that a game clock that wrapped past 2^32 ms still counts the pause.
        if (m_gameRunning && t - m_lastMusicEnd > kMusicPause) {
            // With the last end at 1000, t = 360999 gives 359999 and still waits; 361000 starts
            // the music.
            StartMusic();
        }
        return;
    }
    // m_musicPlaying implies a music stream.
    m_lastMusicPosition = m_music->ReadPosition();
    if (m_music->AtEnd()) {
        StopMusic();
        // Only an end noticed here restarts the pause; a direct StopMusic leaves m_lastMusicEnd
        // unchanged.
        m_lastMusicEnd = t;
    }
}

void C_LEVEL_MUSIC::Close() {
    StopAmbience();
    m_ambience.reset();
    // Not StopMusic, which would call StartAmbience.
    if (m_music != nullptr) {
        m_music->SetVolume(kSilentVolume);
        m_music->Stop();
    }
    m_music.reset();
    m_musicPlaying = false;
}
