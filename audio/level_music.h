#pragma once
// C_LEVEL_MUSIC: the music and the ambience of the current level and the schedule that
// alternates them. The ambience loops while no music plays; the music starts when an action
// asks for it or, without one, once the level has been played for six minutes since the start
// or since the music last ended; when the music ends the ambience resumes where it stopped.
// The running game makes one per level (when the level loads) and deletes it with the level.
// A missing music or ambience file means no stream: every operation on it does nothing.

#include <cstdint>
#include <memory>

#include "audio/audio.h"

class C_LEVEL_MUSIC {
public:
    // ScheduleMusic starts the music once more than this many ms passed since its last end.
    static constexpr uint32_t kMusicPause = 359999;

    // Streams are opened in AUDIO, which must outlive this object; the music plays at
    // MUSIC_VOLUME.
    C_LEVEL_MUSIC(C_AUDIO& audio, int32_t musicVolume);
    ~C_LEVEL_MUSIC();
    C_LEVEL_MUSIC(const C_LEVEL_MUSIC&) = delete;
    C_LEVEL_MUSIC& operator=(const C_LEVEL_MUSIC&) = delete;

    // Opens the music stream of FILE (a game path) silent and stopped; false, and no music,
    // when it cannot be opened.
    bool OpenMusic(const char* file);
    // Opens the ambience stream of FILE, stopped; false, and no ambience, when it cannot be.
    bool OpenAmbience(const char* file);

    // While the game does not run, neither an action nor the schedule starts the music.
    void SetGameRunning(bool running) { m_gameRunning = running; }
    void SetMusicVolume(int32_t volume) { m_musicVolume = volume; }

    // The ambience plays at full volume from where it stands.
    void StartAmbience();
    // The ambience falls silent and stops where it is.
    void StopAmbience();
    // Nothing while the music plays. Otherwise the ambience stops, and the music, when there
    // is one, plays from its start at the music volume.
    void StartMusic();
    // The music falls silent and stops, and the ambience resumes.
    void StopMusic();
    // Once per frame with the game clock's total T (ms).
    void ScheduleMusic(uint32_t t);
    // Silences, stops and closes both streams (what leaving the level does).
    void Close();

    bool MusicPlaying() const { return m_musicPlaying; }
    // The game time of the last end of the music (0 before it ended once).
    uint32_t LastMusicEnd() const { return m_lastMusicEnd; }
    // The music position the schedule read last, in 100-ns units (videos that follow the music
    // take their time from it).
    uint64_t LastMusicPosition() const { return m_lastMusicPosition; }
    const C_AUDIO_STREAM* Music() const { return m_music.get(); }
    const C_AUDIO_STREAM* Ambience() const { return m_ambience.get(); }

private:
    C_AUDIO& m_audio;
    int32_t m_musicVolume;
    bool m_gameRunning = true;
    std::unique_ptr<C_AUDIO_STREAM> m_music;
    std::unique_ptr<C_AUDIO_STREAM> m_ambience;
    bool m_musicPlaying = false;
    uint32_t m_lastMusicEnd = 0;
    uint64_t m_lastMusicPosition = 0;
};
