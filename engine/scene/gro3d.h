#pragma once
// C_GRO3D: the drawable node: meshes, bounds, the light mask of its subtree, a render-state
// override, picking and cloning. It takes no reference on its meshes: a node keeps them alive
// through C_MESH_HOLDER entries of its owned resources, or whoever built them does. Beyond a
// plain node it owns its owned children (deleted with it; nobody else may delete them) and one
// reference on each owned material and texture (released with it). Picking, bounds and cloning
// walk children through AsGRO3D; drawing walks them through AsNode.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref_counted.h"
#include "engine/scene/node.h"

class C_MESH;
class C_MATERIAL;
class C_TEXTURE;
class C_LIGHT;
class C_GRO3D;

// Called with the node before it is drawn; true skips the node and its subtree.
using F_PRE_RENDER_TEST = bool (*)(C_GRO3D* node);

// States pushed while a subtree is drawn, in the view's packed-word layouts (fill, depth,
// stencil). Inactive while `off` is non-zero.
struct C_RENDER_STATE_OVERRIDE {
    std::uint8_t off = 1;
    std::uint8_t fill = 0;      // solid
    std::uint8_t depth = 39;    // test and write on, less-equal
    std::uint16_t stencil = 0;  // stencil off
};

class C_GRO3D : public C_NODE {
public:
    C_GRO3D();
    ~C_GRO3D() override;

    C_GRO3D* AsGRO3D() override { return this; }

    // ---- meshes (no reference taken) ----
    C_MESH* Mesh() const { return m_mesh; }
    void SetMesh(C_MESH* mesh) { m_mesh = mesh; }
    // Null until the first extra mesh is added.
    const TM_OBJECT_ARRAY<C_MESH>* ExtraMeshes() const { return m_extraMeshes.get(); }
    void AddExtraMesh(C_MESH* mesh);
    bool RemoveExtraMesh(C_MESH* mesh);

    // ---- bounds: of the node's own meshes and of its AsGRO3D children, in its own space ----
    C_BOUNDS& Bounds() { return m_bounds; }
    const C_BOUNDS& Bounds() const { return m_bounds; }
    // Recomputes every mesh's bounds in the subtree first unless keepMeshBounds is set, then
    // merges post-order. Nothing contributing leaves the bounds as they were.
    void ComputeBounds(bool keepMeshBounds);

    // ---- lights: bit i set switches device light i on while the subtree is drawn ----
    std::uint32_t LightMask() const { return m_lightMask; }
    void SetLightMask(std::uint32_t mask) { m_lightMask = mask; }
    // mask |= 1 << (device index & 31); a light without a slot (index -1) sets nothing.
    void SetLightBit(const C_LIGHT& light);
    void SetLightBitIndex(std::int32_t deviceIndex) {
        m_lightMask |= 1u << (static_cast<std::uint32_t>(deviceIndex) & 31u);
    }
    void ClearLightMask() { m_lightMask = 0; }

    // ---- drawing ----
    // Null restores the default test (never skips).
    void SetPreRenderTest(F_PRE_RENDER_TEST test) { m_preRenderTest = test; }
    F_PRE_RENDER_TEST PreRenderTest() const { return m_preRenderTest; }
    C_RENDER_STATE_OVERRIDE& RenderStateOverride() { return m_override; }
    const C_RENDER_STATE_OVERRIDE& RenderStateOverride() const { return m_override; }
    bool HidesMeshes() const { return m_hideMeshes != 0; }
    // The node's own meshes are not drawn; its children still are.
    void SetHideMeshes(bool hide) { m_hideMeshes = hide ? 1 : 0; }
    // Depth-first: children first, then the main mesh and the extra meshes.
    void Render(C_VIEW& view) override;

    // ---- ownership ----
    // Deleted with this node (after their parent link is cleared and they leave the child
    // list). Adding does not make it a child: callers do that too. A node has one owner at a
    // time: adding it here takes it off its previous owner's list.
    void AddOwnedChild(C_NODE* child);
    const TM_OBJECT_ARRAY<C_NODE>* OwnedChildren() const { return m_ownedChildren.get(); }
    // Takes over one reference (null adds nothing), released with this node.
    void AddOwnedMaterial(C_MATERIAL* material);
    const std::vector<TM_REF<C_MATERIAL>>& OwnedMaterials() const { return m_ownedMaterials; }
    // Takes over one reference (null adds nothing), released with this node.
    void AddOwnedTexture(C_TEXTURE* texture);
    const std::vector<TM_REF<C_TEXTURE>>& OwnedTextures() const { return m_ownedTextures; }

    // ---- picking ----
    bool IsPickable() const { return m_pickable != 0; }
    void SetPickable(bool pickable) { m_pickable = pickable ? 1 : 0; }
    // Tests a world-space ray against the node's meshes (and, when recursive, those of its
    // AsGRO3D subtree), placing the node by its matrices up to but excluding stopAncestor
    // (null: up to the root). Distances are squared. On the nearest hit nearer than 1e8,
    // *outPoint, *outDistance and *outNode are written; a hit at 1e8 or beyond only makes the
    // result true (and sets *outNode when nothing nearer did). Any out pointer may be null.
    bool Pick(const C_VECTOR3& origin, const C_VECTOR3& direction, C_VECTOR3* outPoint,
              float* outDistance, bool recursive, const C_NODE* stopAncestor, C_GRO3D** outNode);

    // ---- copying ----
    // A deep copy of the AsGRO3D subtree: same local matrices and names, clone flag set, mesh
    // instances sharing the source geometry (owned by the copy), children cloned and owned.
    // Children that do not answer AsGRO3D (plain nodes, bones) are not copied, nor are flags,
    // bounds and light masks. The result has no parent.
    std::unique_ptr<C_GRO3D> Clone();

    // Pre-order search descending through AsGRO3D only; null when nothing matches.
    C_GRO3D* FindGRO3DByName(std::string_view name);

private:
    friend class C_NODE;  // a deleted owned child takes itself off the list

    struct C_PICK_STATE;
    void ForgetOwnedChild(C_NODE* child) override;
    void PickSubtree(const C_VECTOR3& origin, const C_VECTOR3& direction, const C_MATRIX& world,
                     bool recursive, C_PICK_STATE* state);
    void MergeBounds();

    C_BOUNDS m_bounds;
    C_MESH* m_mesh = nullptr;
    std::unique_ptr<TM_OBJECT_ARRAY<C_MESH>> m_extraMeshes;
    std::uint32_t m_lightMask = 0;
    F_PRE_RENDER_TEST m_preRenderTest = nullptr;
    C_RENDER_STATE_OVERRIDE m_override;
    std::unique_ptr<TM_OBJECT_ARRAY<C_NODE>> m_ownedChildren;
    std::uint8_t m_pickable = 1;
    std::uint8_t m_hideMeshes = 0;
    // Last: drawing and picking never touch them.
    std::vector<TM_REF<C_MATERIAL>> m_ownedMaterials;
    std::vector<TM_REF<C_TEXTURE>> m_ownedTextures;
};

// Calls FN for each mesh of NODE's subtree, node before children. Null NODE does nothing.
template <class F>
void ForEachMesh(C_GRO3D* node, F&& fn) {
    if (!node) {
        return;
    }
    if (C_MESH* mesh = node->Mesh()) {
        fn(mesh);
    }
    if (const auto* extra = node->ExtraMeshes()) {
        for (C_MESH* mesh : *extra) {
            fn(mesh);
        }
    }
    for (C_OBJECT* child : node->Children()) {
        if (C_GRO3D* g = child ? child->AsGRO3D() : nullptr) {
            ForEachMesh(g, fn);
        }
    }
}
