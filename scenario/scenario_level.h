#pragma once
// C_SCENARIO_LEVEL: what the scenario reader asks of the level it is read over: the names it
// resolves (zones, passages, nodes, animations, morphs, sounds, objects, text keys) and the few
// changes a script makes to the level while it is read (disabled zones, default animations,
// grounds, the constant text). The game answers it from the loaded level; tests from tables.

#include <cstdint>
#include <string>
#include <string_view>

class C_ANIMATION;
class C_MESH;
class C_MORPH;
class C_NODE;
struct C_LEVEL_SOUND;

class C_SCENARIO_LEVEL {
public:
    virtual ~C_SCENARIO_LEVEL() = default;

    // ---- names; a name that matches nothing gives -1 or null ----
    virtual int32_t ZoneCount() const = 0;
    // Letter case counts.
    virtual int32_t ZoneIndex(std::string_view name) const = 0;
    virtual int32_t PassageIndex(std::string_view name) const = 0;
    // GRFROMFILE and DUMMY resources.
    virtual C_NODE* FindNode(std::string_view name) const = 0;
    virtual C_ANIMATION* FindAnimation(std::string_view name) const = 0;
    virtual C_MORPH* FindMorph(std::string_view name) const = 0;
    virtual const C_LEVEL_SOUND* FindSound(std::string_view name) const = 0;
    // The object list, letter case ignored.
    virtual int32_t ObjectIndex(std::string_view name) const = 0;
    // Whether the level's texts hold KEY; asked only to tell authors about unknown keys.
    virtual bool HasTextKey(std::string_view key) const = 0;

    // The level folder, ending with a separator (videos lie in its "Videos\").
    virtual std::string LevelFolder() const = 0;
    // The level advance that leads from this level to the main level (the front end).
    virtual int32_t AdvanceToMainLevel() const = 0;

    // ---- what reading changes ----
    virtual void DisableZone(int32_t zone) = 0;
    // Makes ANIMATION loop.
    virtual void SetAnimationLoop(C_ANIMATION* animation) = 0;
    // NODE's background animation, switched on at once when START_NOW.
    virtual void SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation, bool startNow) = 0;
    // Adds NODE, when it is a graphic resource, to the click grounds and the height grounds.
    virtual void DeclareGround(C_NODE* node, bool clickable, bool height) = 0;
    // ANIMATION itself when it drives NODE's tree, else an instance of it bound to NODE (kept
    // by the level); null when it cannot be bound.
    virtual C_ANIMATION* AnimationForNode(C_ANIMATION* animation, C_NODE* node) = 0;
    // The first mesh of NODE's subtree, or null.
    virtual C_MESH* FirstMeshOf(C_NODE* node) = 0;
    // Gets MESH ready to be morphed.
    virtual void PrepareForMorph(C_MESH* mesh) = 0;
    virtual void SetConstantTextKey(std::string_view key) = 0;
};
