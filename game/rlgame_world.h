#pragma once
// C_RLGAME_WORLD: what the scenario of the current level acts on in the running game. The
// characters' part goes to the C_VORN_MURL objects (C_MURL_WORLD forwards it), texts to the border,
// sounds and music to the audio seam, videos to the video player, zones and passages to the level,
// and the level's progression to the running game. One is made per level and goes with it.
//
// C_RLGAME_CHARACTER_AUDIO plays the characters' slot sounds as audio effects.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/character_audio.h"
#include "characters/murl_world.h"

class C_AUDIO;
class C_AUDIO_EFFECT;
class C_LEVEL_MUSIC;
class C_SOUND_LIST;
class C_VIDEO_PLAYER;
class C_VORN_MURL;
class C_VORN_LEVEL;
class C_VORN_BORDER;

// What the world needs of the running game.
class C_RLGAME_WORLD_HOST {
public:
    virtual ~C_RLGAME_WORLD_HOST() = default;
    // Null for an index out of range.
    virtual C_VORN_MURL* Character(int32_t index) const = 0;
    virtual C_VORN_BORDER& Border() = 0;
    virtual void SelectFirstAvailable(bool keepPose = false) = 0;
    virtual void SetPendingLevelAdvance(int32_t advance) = 0;
    virtual void SetClickGreyAsWhite() = 0;
    // The level-solved flag of the level-code state.
    virtual void SetLevelSolved() = 0;
};

class C_RLGAME_CHARACTER_AUDIO final : public C_CHARACTER_AUDIO {
public:
    // AUDIO outlives this object.
    explicit C_RLGAME_CHARACTER_AUDIO(C_AUDIO& audio);
    ~C_RLGAME_CHARACTER_AUDIO() override;
    // Loads the effect of PATH now (when not yet loaded), so that its first start does not wait
    // for its decoding: the game loads every character's sounds with the character.
    void Load(const std::string& path);
    // Load for each of PATHS, with the files decoded all at once.
    void LoadAll(const std::vector<std::string>& paths);
    void StartSound(int32_t character, int32_t slot, const std::string& path, bool loop) override;
    void StopSound(int32_t character, int32_t slot) override;

private:
    C_AUDIO& m_audio;
    // Loaded on first use, by file; null where the file gives no effect.
    std::map<std::string, std::unique_ptr<C_AUDIO_EFFECT>> m_effects;
    // What each (character, slot) played last.
    std::map<std::pair<int32_t, int32_t>, C_AUDIO_EFFECT*> m_playing;
};

class C_RLGAME_WORLD final : public C_MURL_WORLD {
public:
    // Everything given outlives the world; SOUNDS are the level's effects by name; MUSIC may be
    // null (no music).
    C_RLGAME_WORLD(C_RLGAME_WORLD_HOST& game, C_VORN_LEVEL& level, const C_SOUND_LIST& sounds,
                   C_LEVEL_MUSIC* music, C_VIDEO_PLAYER& videos);
    ~C_RLGAME_WORLD() override;

    // ---- HUD, sound, video, music, progression ----
    void QueueText(std::string_view key) override;
    void CloseInventory() override;
    void PlaySound(const C_LEVEL_SOUND& sound) override;
    void StartVideo(const C_VIDEO_REQUEST& request) override;
    void StartMusic() override;
    void SetLevelAdvance(int32_t advance) override;
    void SetClickGreyAsWhite() override;

    // ---- scene ----
    C_NODE* LevelRoot() const override;
    bool IsZoneEnabled(int32_t zone) const override;
    void SetZoneEnabled(int32_t zone, bool enabled) override;
    void SetPassageOpen(int32_t passage, bool open) override;
    void PlayNodeAnimation(C_NODE* node, C_ANIMATION* animation) override;
    C_ANIMATION* NodeAnimation(C_NODE* node) const override;
    bool NodeAnimationFinished(C_NODE* node) const override;
    void DriveNodeAnimation(C_NODE* node, uint32_t now) override;
    void StartMorph(C_MESH* mesh, C_MORPH* morph) override;
    void AdvanceMorph(C_MORPH* morph, float seconds) override;
    bool MorphFinished(C_MORPH* morph) const override;
    void SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation, bool startNow) override;

    // The name of the sound the scenario played last (for state dumps).
    const std::string& LastSound() const { return m_lastSound; }

private:
    // C_MURL_WORLD
    void SelectFirstAvailable() override;

    C_RLGAME_WORLD_HOST& m_game;
    C_VORN_LEVEL& m_level;
    const C_SOUND_LIST& m_sounds;
    C_LEVEL_MUSIC* m_music;
    C_VIDEO_PLAYER& m_videos;
    std::string m_lastSound;
};
