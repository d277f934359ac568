#pragma once
// C_NODE: a named tree node with a local matrix, a hidden flag and the per-node state of
// animation playback. Nodes form trees through their child lists; a node does not own its
// children (C_GRO3D keeps an owned-children list for that) but does own the resources a
// loader attached to it. Destroying a node unlinks it from its parent and turns its children
// into roots, so no list or parent link is left pointing at it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/object_array.h"
#include "engine/core/ref_counted.h"
#include "engine/math/math.h"
#include "engine/render/view_interfaces.h"

class C_GRO3D;
class C_ANIM_TRACK;
class C_ANIMATION;

// Per-node animation state (the node's animation controller); the playback code advances it.
// Plain data: the node neither owns the track nor the animation.
struct C_ANIM_CONTROLLER {
    C_ANIM_TRACK* track = nullptr;
    float keyDuration = 0.0f;        // ms per key step
    float elapsed = 0.0f;            // ms since the track was attached or a blend ended
    std::uint32_t previousTime = 0;  // time of the previous update; 0: not started
    std::uint8_t paused = 0;
    std::uint8_t blending = 0;
    float blendDuration = 0.0f;  // ms
    float blendFactor = 0.0f;    // 0..1
    std::uint8_t jumpTranslation = 0;
    C_MATRIX blendStart = C_MATRIX::Identity();
    C_MATRIX blendTarget = C_MATRIX::Identity();
    C_ANIMATION* current = nullptr;  // the node's current animation
};

// Nodes are counted from 0: a new node belongs to its parent's owned-children list (or to whoever
// made it) until a registry holds it through a TM_REF; the last such reference deletes it.
class C_NODE : public C_OBJECT, public C_VIEW_SCENE, public TM_REF_COUNTED<C_NODE> {
public:
    // Names hold at most this many bytes including the terminating zero.
    static constexpr std::size_t kNameCapacity = 256;

    C_NODE();
    ~C_NODE() override;

    C_NODE* AsNode() override { return this; }

    // ---- tree ----
    // Appends to the child list and returns the index (-1 if the list cannot grow). Does not
    // touch the child's parent link: callers set it (see SetParent, Attach).
    std::int32_t AddChild(C_OBJECT* child);
    // Swap-removes the child (the last child takes its place); false if it was not a child.
    // Does not touch the child's parent link.
    bool RemoveChild(C_OBJECT* child);
    const TM_OBJECT_ARRAY<C_OBJECT>& Children() const { return m_children; }
    C_NODE* Parent() const { return m_parent; }
    // Sets the parent link only; the child lists are the caller's business.
    void SetParent(C_NODE* parent) { m_parent = parent; }
    // Moves the node under newParent (null: makes it a root) keeping its local matrix. False,
    // and nothing changes, when newParent is the node itself or one of its descendants.
    bool Attach(C_NODE* newParent);
    // Removes the node from its parent's child list and clears the link.
    void Detach();
    // The node whose owned-children list holds this one (it deletes this node with itself), or
    // null. A node deleted otherwise (Release, delete) leaves that list on the way.
    C_GRO3D* Owner() const { return m_owner != nullptr ? m_owner->AsGRO3D() : nullptr; }
    // True when node is this node or lies in its subtree (along parent links).
    bool IsInSubtree(const C_NODE* node) const;

    // ---- owned resources (meshes, vertex arrays... deleted with the node) ----
    // Takes ownership; the list is created on first use.
    void AddOwnedResource(C_OBJECT* resource);
    // Null until something was added.
    const TM_OBJECT_ARRAY<C_OBJECT>* OwnedResources() const { return m_ownedResources.get(); }

    // ---- placement ----
    C_MATRIX& LocalMatrix() { return m_local; }
    const C_MATRIX& LocalMatrix() const { return m_local; }
    void SetLocalMatrix(const C_MATRIX& m) { m_local = m; }
    // local x parent.local x grandparent.local x ... up to the root.
    C_MATRIX GetWorldMatrix() const;
    // Replaces the local matrix by the world matrix.
    void BakeWorldMatrix();
    // Re-parents under newParent (null: root); the old world matrix becomes the new local
    // matrix. False, and nothing changes, when it would make a cycle.
    bool AttachKeepLocal(C_NODE* newParent);
    // Re-parents under newParent (null: root) so that the world placement stays the same:
    // local := world x inverse(parent world); a singular parent world counts as identity.
    // False, and nothing changes, when it would make a cycle.
    bool AttachKeepWorld(C_NODE* newParent);

    // ---- flags, animation, name ----
    bool IsHidden() const { return m_hidden != 0; }
    void SetHidden(bool hidden) { m_hidden = hidden ? 1 : 0; }
    C_ANIM_CONTROLLER& Animation() { return m_animation; }
    const C_ANIM_CONTROLLER& Animation() const { return m_animation; }
    float MsPerKey() const { return m_msPerKey; }
    void SetMsPerKey(float ms) { m_msPerKey = ms; }
    // Zero-terminated; empty by default.
    const char* Name() const { return m_name; }
    // Longer names are cut to kNameCapacity - 1 bytes.
    void SetName(std::string_view name);
    bool IsClone() const { return m_clone != 0; }
    void SetClone(bool clone) { m_clone = clone ? 1 : 0; }

    // ---- search ----
    // Pre-order, the node itself first, descending through AsNode; the whole name is compared
    // without regard to ASCII case. Null when nothing matches.
    C_NODE* FindByName(std::string_view name);

    // Draws the subtree (hidden nodes and their subtrees are skipped). A plain node only
    // carries its matrix down to its children.
    void Render(C_VIEW& view) override;

protected:
    // Takes CHILD off the owned-children list (the mesh node kind keeps one); plain nodes own
    // no children.
    virtual void ForgetOwnedChild(C_NODE* child);

    // Renders every child that answers AsNode, in child order.
    void RenderChildren(C_VIEW& view);

    // Children in drawing and search order.
    TM_OBJECT_ARRAY<C_OBJECT> m_children;

private:
    friend class C_GRO3D;  // keeps m_owner in step with its owned-children list

    bool CanAttachTo(const C_NODE* newParent) const;

    C_NODE* m_parent = nullptr;
    // The node whose owned-children list holds this one (always a C_GRO3D).
    C_NODE* m_owner = nullptr;
    std::unique_ptr<TM_OBJECT_ARRAY<C_OBJECT>> m_ownedResources;
    C_MATRIX m_local = C_MATRIX::Identity();
    std::uint8_t m_hidden = 0;
    C_ANIM_CONTROLLER m_animation;
    float m_msPerKey = 0.0f;
    char m_name[kNameCapacity] = {};
    std::uint8_t m_clone = 0;
};

// Case-insensitive (ASCII) equality of whole names, the rule of every name lookup in trees.
bool NamesEqual(std::string_view a, std::string_view b);
