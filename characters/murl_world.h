#pragma once
// C_MURL_WORLD: the per-character half of the scenario's world (C_SCENARIO_WORLD), forwarded
// to the three C_VORN_MURL. The running game derives from it, gives it its characters and
// implements the rest of the world (HUD, sounds, videos, music, zones, passages, node
// animations, the level progression) and SelectFirstAvailable.

#include <array>
#include <cstdint>

#include "scenario/scenario_world.h"

class C_VORN_MURL;

class C_MURL_WORLD : public C_SCENARIO_WORLD {
public:
    // The characters by index; null for one that is not in the game. They outlive the world.
    void SetCharacter(int32_t index, C_VORN_MURL* character);
    // Null for an index out of range or a character not given.
    C_VORN_MURL* Character(int32_t index) const;

    // ---- C_SCENARIO_WORLD, characters ----
    // Given and not absent.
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
    void PlayIdle(int32_t character, C_IDLE_ENTRY entry) override;
    void SetFacialMorph(int32_t character, C_MORPH* morph) override;
    void SetDrawOffset(int32_t character, float offset) override;
    // The character's actor state, then SelectFirstAvailable for those that ask for it.
    void SetCharacterState(int32_t character, int32_t state) override;

protected:
    // The first character in index order that is not out and is selectable becomes the
    // current one, or none.
    virtual void SelectFirstAvailable() = 0;

private:
    std::array<C_VORN_MURL*, 3> m_characters{};
};
