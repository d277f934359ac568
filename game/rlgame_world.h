#pragma once
// C_RLGAME_WORLD: what the scenario of the current level acts on in the running game. The
// characters' part goes to the C_VORN_MURL objects, texts to the border, sounds and music to
// the audio seam, videos to the video player, zones and passages to the level, and the level's
// progression to the running game. One is made per level and goes with it.
//
// C_RLGAME_CHARACTER_AUDIO plays the characters' slot sounds as audio effects.

#include <map>
#include <memory>
#include <string>

#include "characters/character_audio.h"
#include "scenario/scenario_world.h"

class C_AUDIO;
class C_AUDIO_EFFECT;
class C_LEVEL_MUSIC;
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
    virtual bool IsAbsent(int32_t index) const = 0;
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
    void StartSound(int32_t character, int32_t slot, const std::string& path, bool loop) override;
    void StopSound(int32_t character, int32_t slot) override;

private:
    C_AUDIO& m_audio;
    // Loaded on first use, by file; null where the file gives no effect.
    std::map<std::string, std::unique_ptr<C_AUDIO_EFFECT>> m_effects;
    // What each (character, slot) played last.
    std::map<std::pair<int32_t, int32_t>, C_AUDIO_EFFECT*> m_playing;
};

class C_RLGAME_WORLD final : public C_SCENARIO_WORLD {
public:
    // Everything given outlives the world; MUSIC may be null (no music).
    C_RLGAME_WORLD(C_RLGAME_WORLD_HOST& game, C_VORN_LEVEL& level, C_AUDIO& audio,
                   C_LEVEL_MUSIC* music, C_VIDEO_PLAYER& videos);
    ~C_RLGAME_WORLD() override;

    // ---- characters ----
    bool IsCharacterPresent(int32_t character) const override;
    int32_t HeldObject(int32_t character) const override;
    void SetHeldObject(int32_t character, int32_t object) override;
    bool IsPlayingCantDo(int32_t character) const override;
    C_VECTOR3 CharacterPosition(int32_t character) const override;
    C_NODE* CharacterNode(int32_t character) const override;
    bool IsActionCommandOnTop(int32_t character) const override;
    void PushActionCommand(int32_t character, C_ACTION_ACTOR_USE* action) override;
    void PushImpossibleReaction(int32_t character, const C_ACTION_ACTOR_USE* fallback) override;
    void Go(int32_t character, const C_VECTOR3& target, bool run) override;
    void PopCommand(int32_t character) override;
    void CutToBase(int32_t character) override;
    bool IsInTransition(int32_t character) const override;
    bool TransitionEndedThisFrame(int32_t character) const override;
    void CutMovement(int32_t character) override;
    void PlaceAtDummy(int32_t character, C_NODE* dummy, bool blend) override;
    void PlayCharacterAnimation(int32_t character, const C_ANIMATION_REF& animation,
                                bool blend) override;
    bool IsCurrentCharacterAnimation(int32_t character,
                                     const C_ANIMATION_REF& animation) const override;
    bool CharacterAnimationFinished(int32_t character) const override;
    void PlayIdle(int32_t character, bool blend, bool soft) override;
    void SetFacialMorph(int32_t character, C_MORPH* morph) override;
    void SetDrawOffset(int32_t character, float offset) override;
    void SetCharacterState(int32_t character, int32_t state) override;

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
    C_VORN_MURL* Murl(int32_t character) const;

    C_RLGAME_WORLD_HOST& m_game;
    C_VORN_LEVEL& m_level;
    C_AUDIO& m_audio;
    C_LEVEL_MUSIC* m_music;
    C_VIDEO_PLAYER& m_videos;
    // The level's sound effects, loaded on first use, by file.
    std::map<std::string, std::unique_ptr<C_AUDIO_EFFECT>> m_sounds;
    std::string m_lastSound;
};
