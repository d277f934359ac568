#pragma once
// C_SCENARIO_WORLD: what the running scenario acts on and asks about, outside the scene tree:
// the three characters (their commands, animations, placement and state), the HUD, sounds,
// videos, music, zones, passages, node animations and morphs, and the level progression. The
// running game implements it; tests implement it with a small scripted world.
//
// Characters are numbered 0 (Zimpet), 1 (Ravosh), 2 (Quimbel).

#include <cstdint>
#include <string_view>

#include "engine/math/math.h"
#include "video/video_request.h"

class C_ANIMATION;
class C_MESH;
class C_MORPH;
class C_NODE;
struct C_ACTION_ACTOR_USE;
struct C_ANIMATION_REF;
struct C_LEVEL_SOUND;

// How a character's idle animation comes in: at once, blended, or blended with the soft
// cross-fade.
enum C_IDLE_ENTRY { kIdleCut, kIdleBlend, kIdleSoftBlend };

class C_SCENARIO_WORLD {
public:
    virtual ~C_SCENARIO_WORLD() = default;

    // ---- characters ----
    virtual bool IsCharacterPresent(int32_t character) const = 0;
    // The object the player picked for the character to use, or -1.
    virtual int32_t HeldObject(int32_t character) const = 0;
    virtual void SetHeldObject(int32_t character, int32_t object) = 0;
    // Whether the character plays its CANTDO animation.
    virtual bool IsPlayingCantDo(int32_t character) const = 0;
    // The translation of the character node's local matrix.
    virtual C_VECTOR3 CharacterPosition(int32_t character) const = 0;
    // The root of the character's model, or null.
    virtual C_NODE* CharacterNode(int32_t character) const = 0;
    // Whether the top of the character's command stack is the action command.
    virtual bool IsActionCommandOnTop(int32_t character) const = 0;
    // Pushes the action command for ACTION.
    virtual void PushActionCommand(int32_t character, C_ACTION_ACTOR_USE* action) = 0;
    // Pushes the impossible-reaction command; FALLBACK (may be null) gives its place dummy.
    virtual void PushImpossibleReaction(int32_t character, const C_ACTION_ACTOR_USE* fallback) = 0;
    // Pushes a walk (or run) to TARGET above the commands already there.
    virtual void Go(int32_t character, const C_VECTOR3& target, bool run) = 0;
    virtual void PopCommand(int32_t character) = 0;
    // Cuts the command stack back to its base command and drops the current walk.
    virtual void CutToBase(int32_t character) = 0;
    // Whether the character's model cross-fades between animations, and whether the fade into
    // its current animation ended in this frame.
    virtual bool IsInTransition(int32_t character) const = 0;
    virtual bool TransitionEndedThisFrame(int32_t character) const = 0;
    // Stops the looping sound of a walk, run or annoy animation and cuts the current animation.
    virtual void CutMovement(int32_t character) = 0;
    // Places the character at DUMMY: over 100 ms when BLEND, else at once.
    virtual void PlaceAtDummy(int32_t character, C_NODE* dummy, bool blend) = 0;
    virtual void PlayCharacterAnimation(int32_t character, const C_ANIMATION_REF& animation,
                                        bool blend) = 0;
    virtual bool IsCurrentCharacterAnimation(int32_t character,
                                             const C_ANIMATION_REF& animation) const = 0;
    virtual bool CharacterAnimationFinished(int32_t character) const = 0;
    // HOLD or READY, come in as ENTRY says. Nothing while idle already plays.
    virtual void PlayIdle(int32_t character, C_IDLE_ENTRY entry) = 0;
    virtual void SetFacialMorph(int32_t character, C_MORPH* morph) = 0;
    virtual void SetDrawOffset(int32_t character, float offset) = 0;
    // Out (not hidden), unselectable, selectable, out and hidden, frozen and unselectable;
    // each but selectable then selects the first available character.
    virtual void SetCharacterState(int32_t character, int32_t state) = 0;

    // ---- HUD, sound, video, music, progression ----
    // Shows the level text of KEY in the text window.
    virtual void QueueText(std::string_view key) = 0;
    virtual void CloseInventory() = 0;
    virtual void PlaySound(const C_LEVEL_SOUND& sound) = 0;
    virtual void StartVideo(const C_VIDEO_REQUEST& request) = 0;
    // Starts the level music; nothing while it plays.
    virtual void StartMusic() = 0;
    // The pending level advance, and the level-solved flag set.
    virtual void SetLevelAdvance(int32_t advance) = 0;
    virtual void SetClickGreyAsWhite() = 0;

    // ---- scene ----
    // The level's root node: where objects that leave a character go.
    virtual C_NODE* LevelRoot() const = 0;
    virtual bool IsZoneEnabled(int32_t zone) const = 0;
    virtual void SetZoneEnabled(int32_t zone, bool enabled) = 0;
    virtual void SetPassageOpen(int32_t passage, bool open) = 0;
    virtual void PlayNodeAnimation(C_NODE* node, C_ANIMATION* animation) = 0;
    // The animation NODE plays, or null.
    virtual C_ANIMATION* NodeAnimation(C_NODE* node) const = 0;
    virtual bool NodeAnimationFinished(C_NODE* node) const = 0;
    // Drives NODE's animation controller to the game time NOW.
    virtual void DriveNodeAnimation(C_NODE* node, uint32_t now) = 0;
    virtual void StartMorph(C_MESH* mesh, C_MORPH* morph) = 0;
    virtual void AdvanceMorph(C_MORPH* morph, float seconds) = 0;
    virtual bool MorphFinished(C_MORPH* morph) const = 0;
    virtual void SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation, bool startNow) = 0;
};
