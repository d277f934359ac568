#pragma once
// Key-frame animation of node trees: C_ANIMATION (which track drives which node), the
// controller operations that attach, cross-fade and advance tracks on nodes, and the table of
// default animations that idle nodes return to.
//
// Ownership: an animation built from a tree owns that tree (its tracks and rest poses live
// there); an animation bound to another tree holds a reference on the animation it was bound
// from. Animations are reference-counted (TM_REF_COUNTED): FromTree/FromSubtree/Bind hand out
// one reference. Target nodes are not owned and must outlive the animation's attachment to them.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_track.h"
#include "engine/core/ref_counted.h"
#include "engine/scene/node.h"

class C_GRO3D;

// Pairs of name parts that stand for each other when an animation is bound (two skeleton
// prefixes, for example).
using C_NAME_REPLACEMENTS = std::vector<std::pair<std::string, std::string>>;

class C_ANIMATION : public TM_REF_COUNTED<C_ANIMATION> {
public:
    // Key duration of animations built from a tree.
    static constexpr float kKeyDuration = 33.333332f;

    struct C_ENTRY {
        C_NODE* target = nullptr;
        C_ANIM_TRACK* track = nullptr;
        C_NODE* source = nullptr;  // its local matrix is the rest pose; null: none
    };

    // Every node of ROOT's tree (pre-order) with a track becomes an entry driving itself. Takes
    // ownership of ROOT (null gives an empty animation).
    static C_ANIMATION* FromTree(std::unique_ptr<C_NODE> root);
    // The same over a tree somebody else owns: ROOT is not taken and must outlive the
    // animation (the graphic-resource script builds these over registered resources).
    static C_ANIMATION* FromSubtree(C_NODE* root);
    // For each entry of SOURCE, the first node of TARGET_ROOT (pre-order) whose name matches
    // the entry's node; unmatched entries are dropped. REPLACEMENTS (may be null) are tried
    // when the names differ. Null when an argument is null.
    static C_ANIMATION* Bind(C_NODE* targetRoot, C_ANIMATION* source,
                             const C_NAME_REPLACEMENTS* replacements);

    // The last Release deletes the animation; its tracks are detached from targets still
    // playing them.

    const std::vector<C_ENTRY>& Entries() const { return m_entries; }
    float KeyDuration() const { return m_keyDuration; }
    // The ms per key step its tracks play at from the next attachment on (the characters
    // give their walk 22 ms and their run 25 ms).
    void SetKeyDuration(float ms) { m_keyDuration = ms; }

    // Sets the repeat flag of every track.
    void SetRepeat(bool repeat);
    // True when every track has finished (an animation without tracks has).
    bool Finished() const;
    // Appends N copies of every track's keys, copy i shifted by i x (largest last key + 1).
    void Expand(int32_t n);
    // Rotates the matrix keys of the entry whose target is named NODE_NAME (and its target's
    // local matrix) about Z by ANGLE radians. False when no entry matches.
    bool RotateAboutZ(const char* nodeName, float angle);

private:
    friend class TM_REF_COUNTED<C_ANIMATION>;  // deletes it at the last Release

    C_ANIMATION() : TM_REF_COUNTED<C_ANIMATION>(1) {}
    ~C_ANIMATION();

    std::vector<C_ENTRY> m_entries;
    std::unique_ptr<C_NODE> m_ownedRoot;
    TM_REF<C_ANIMATION> m_boundFrom;
    float m_keyDuration = kKeyDuration;
};

// Whether SOURCE_NAME (a track's node) matches TARGET_NAME: equal without regard to case, or,
// with REPLACEMENTS, equal after replacing the first occurrence of one part of a pair by the
// other (pairs in table order, each both ways).
bool AnimationNamesMatch(const char* sourceName, const char* targetName,
                         const C_NAME_REPLACEMENTS* replacements);

// ---- controller operations --------------------------------------------------------------------

// Immediate switch: detaches the current animation's tracks, poses every target at its rest
// pose and first key and makes ANIMATION (may be null) NODE's current animation.
void SetAnimation(C_NODE* node, C_ANIMATION* animation);
// Blends every target from its present pose to the new animation's rest pose in DURATION ms,
// then plays the new tracks. JUMP: the translation takes the target's at once.
void CrossFadeAnimation(C_NODE* node, C_ANIMATION* animation, float durationMs, bool jump);
// How a partial cross-fade starts.
struct C_PARTIAL_FADE {
    // The first COUNT entries take their rest pose at once ...
    int32_t count = 0;
    // ... and blend from there only when this is set.
    bool blendFirst = false;
    // The translation takes the target's at once.
    bool jumpTranslation = false;
};
// As CrossFadeAnimation, with the start FADE gives.
void PartialCrossFadeAnimation(C_NODE* node, C_ANIMATION* animation, float durationMs,
                               const C_PARTIAL_FADE& fade);
// Advances NODE's controller and those of its subtree to TIME (ms); hidden nodes and paused
// controllers stop their subtree.
void UpdateAnimation(C_NODE* node, uint32_t time);
// Advances only the controllers of the targets of NODE's current animation, in entry order,
// stopping at the first hidden or paused target.
void UpdateCurrentAnimation(C_NODE* node, uint32_t time);
// Advances one controller (not its children); false when the node is hidden or paused.
bool StepController(C_NODE* node, uint32_t time);

// ---- default animations -------------------------------------------------------------------

// A table of default animations: node -> (animation, return delay). Nodes that are not
// playing something else are advanced with their default; when another animation has finished
// they return to the default after the delay. Entries hold no references: the table lives no
// longer than the nodes and animations it names (a level's resource registry owns the level's).
class C_DEFAULT_ANIMATIONS {
public:
    static constexpr uint32_t kReturnDelay = 250;

    // Adds or replaces NODE's entry.
    void Set(C_NODE* node, C_ANIMATION* animation, uint32_t returnDelay = kReturnDelay);
    void Remove(const C_NODE* node);
    C_ANIMATION* Find(const C_NODE* node) const;
    void Clear() { m_entries.clear(); }
    size_t Count() const { return m_entries.size(); }
    // Once per frame.
    void Manage(uint32_t time);

private:
    struct C_ENTRY {
        C_NODE* node = nullptr;
        C_ANIMATION* animation = nullptr;
        uint32_t returnDelay = 0;
        uint32_t noted = 0;
        uint8_t waiting = 0;
    };
    std::vector<C_ENTRY> m_entries;
};
