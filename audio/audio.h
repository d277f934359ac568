#pragma once
// The audio seam of the game: what the game, the level and the characters play sounds with.
// C_AUDIO is the mixer (one per process, chosen by StartAudio, audio/start_audio.h); it loads
// effects (short files played on demand, overlapping) and opens streams (music and ambience,
// played from where they stand). The classes below keep the state every back end shares (what
// plays, volumes, the last read position, the last effects started), so state dumps and tests
// read it the same way whichever back end runs; a back end only fills in the protected hooks.
//
// Volumes are hundredths of a decibel: 0 is full volume, -10000 silence. Stream positions and
// durations are counts of 100-ns units.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t kFullVolume = 0;
constexpr int32_t kSilentVolume = -10000;

// The linear gain of VOLUME: 10^(volume / 2000), volumes clamped to -10000 .. 0, and exactly 0
// at -10000 so that silence is silent.
float GainOfVolume(int32_t volume);

// Whether FILE names a file an effect can be loaded from: the extension of its last path
// component (after its last '.') begins with 'w' or 'W'.
bool IsEffectFileName(std::string_view file);

class C_AUDIO;

// A loaded effect. It must not outlive the C_AUDIO that loaded it.
class C_AUDIO_EFFECT {
public:
    // SetRepeats value that loops until stopped.
    static constexpr uint32_t kRepeatForever = 0xFFFFFFFFu;

    virtual ~C_AUDIO_EFFECT() = default;
    C_AUDIO_EFFECT(const C_AUDIO_EFFECT&) = delete;
    C_AUDIO_EFFECT& operator=(const C_AUDIO_EFFECT&) = delete;

    // Starts one more playing of the effect at once; playings of it and of other sounds overlap.
    void Play();
    // Stops every playing of the effect.
    void Stop();
    // How many times a playing repeats after its first pass.
    void SetRepeats(uint32_t repeats);
    void LoopForever() { SetRepeats(kRepeatForever); }
    void SetVolume(int32_t volume);

    const std::string& File() const { return m_file; }
    uint32_t Repeats() const { return m_repeats; }
    int32_t Volume() const { return m_volume; }
    // Plays started since the last Stop.
    uint32_t PlaysSinceStop() const { return m_plays; }

protected:
    C_AUDIO_EFFECT(C_AUDIO& owner, std::string file) : m_owner(owner), m_file(std::move(file)) {}

    virtual void StartPlaying() = 0;
    virtual void StopPlaying() = 0;
    virtual void ApplyRepeats(uint32_t repeats) = 0;
    virtual void ApplyVolume(int32_t volume) = 0;

private:
    C_AUDIO& m_owner;
    std::string m_file;
    uint32_t m_repeats = 0;
    int32_t m_volume = kFullVolume;
    uint32_t m_plays = 0;
};

// An opened stream. Play goes on from where the stream stands (a stopped stream resumes where
// it stopped); only Rewind moves it back to the start.
class C_AUDIO_STREAM {
public:
    virtual ~C_AUDIO_STREAM() = default;
    C_AUDIO_STREAM(const C_AUDIO_STREAM&) = delete;
    C_AUDIO_STREAM& operator=(const C_AUDIO_STREAM&) = delete;

    // The stored position becomes 0, then the stream plays.
    void Play();
    void Stop();
    void Rewind();
    void SetVolume(int32_t volume);
    // Reads the playing position, stores it and returns it; 0 when it cannot be read.
    uint64_t ReadPosition();
    // Whether the stored position is past the start and not before the end. A stream whose
    // duration is unknown (0) is never at its end: the ended test would otherwise rewind or
    // stop it at its first read position.
    bool AtEnd() const;
    // Rewind when AtEnd.
    void LoopIfEnded();

    const std::string& File() const { return m_file; }
    bool IsPlaying() const { return m_playing; }
    int32_t Volume() const { return m_volume; }
    // The position the last ReadPosition stored (0 after Play).
    uint64_t StoredPosition() const { return m_position; }

protected:
    explicit C_AUDIO_STREAM(std::string file) : m_file(std::move(file)) {}

    virtual void StartPlaying() = 0;
    virtual void StopPlaying() = 0;
    virtual void SeekToStart() = 0;
    virtual void ApplyVolume(int32_t volume) = 0;
    // The playing position now; 0 when unknown.
    virtual uint64_t CurrentPosition() const = 0;
    // The length of the stream; 0 when unknown.
    virtual uint64_t Duration() const = 0;

private:
    std::string m_file;
    bool m_playing = false;
    int32_t m_volume = kFullVolume;
    uint64_t m_position = 0;
};

class C_AUDIO {
public:
    // How many of the last effects started RecentEffects remembers.
    static constexpr size_t kRecentEffects = 16;

    C_AUDIO() = default;
    virtual ~C_AUDIO() = default;
    C_AUDIO(const C_AUDIO&) = delete;
    C_AUDIO& operator=(const C_AUDIO&) = delete;

    // The effect in FILE (a game path), or null when FILE is not an effect file name
    // (IsEffectFileName) or cannot be loaded.
    std::unique_ptr<C_AUDIO_EFFECT> LoadEffect(const char* file);
    // The effects of FILES in their order, each as LoadEffect gives it. A back end may decode
    // them side by side, so that a level's sounds load in about the time of the longest.
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> LoadEffects(const std::vector<std::string>& files);
    // The stream of FILE (a game path), stopped, at its start; null when it cannot be opened.
    virtual std::unique_ptr<C_AUDIO_STREAM> OpenStream(const char* file) = 0;

    // The volume of every effect, on top of each effect's own.
    void SetSoundVolume(int32_t volume);
    int32_t SoundVolume() const { return m_soundVolume; }

    // A short name of the back end for state dumps ("silent", ...).
    virtual const char* Name() const = 0;
    // The files of the last effects started, oldest first.
    const std::deque<std::string>& RecentEffects() const { return m_recentEffects; }

    // Once per frame of the game, at its end, with the frame's game time: a mixer pulled by the
    // frame loop mixes that much sound now (one driven by a device ignores it), and the effects
    // started since the last call become the frame's.
    void Advance(uint32_t elapsedMs);
    // The files of the effects started in the frame that the last Advance ended, in order.
    const std::vector<std::string>& FrameEffects() const { return m_frameEffects; }

protected:
    // FILE passed IsEffectFileName.
    virtual std::unique_ptr<C_AUDIO_EFFECT> MakeEffect(const char* file) = 0;
    // Every file passed IsEffectFileName; one MakeEffect after the other unless overridden.
    virtual std::vector<std::unique_ptr<C_AUDIO_EFFECT>> MakeEffects(
        const std::vector<const char*>& files);
    virtual void ApplySoundVolume(int32_t volume) = 0;
    // Mixes MS milliseconds of sound when the frame loop drives the mixer.
    virtual void MixFor(uint32_t ms) { (void)ms; }

private:
    friend class C_AUDIO_EFFECT;
    void NoteEffectStarted(const std::string& file);

    int32_t m_soundVolume = kFullVolume;
    std::deque<std::string> m_recentEffects;
    std::vector<std::string> m_startedEffects;
    std::vector<std::string> m_frameEffects;
};
