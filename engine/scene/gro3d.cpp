/*
 * Implements a scene node that draws, measures, picks, copies and finds itself together with the
 * tree below it. Bounds, picking, cloning and name search are recursive walks over m_children that
 * pass over children which are not C_GRO3D nodes. Drawing changes the view's matrix stack, light
 * mask and state override, and puts them back before returning. Parentage and ownership are
 * separate links: the walks follow m_children, while the destructor deletes what m_ownedChildren
 * lists. Picking rejects meshes by their stored bounds first, so stale mesh bounds can hide a hit.
 */
#include "engine/scene/gro3d.h"

#include <vector>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"

namespace {

// Squared distances at or beyond this do not give a hit point (and start the search).
constexpr float kFarDistance = 1e8f;

// HitWithoutPoint means the ray meets a face, but none nearer than the search limit. A face hit
// 10000 units away has squared distance 1e8, which is not below kFarDistance, so it counts as a
// hit yet yields no point.
enum class E_MESH_HIT { Miss, HitWithoutPoint, HitWithPoint };

// The ray against one mesh placed by `world`: the bounding sphere first, then every face.
// Each vertex is placed once into `placed` (the caller's buffer, kept from mesh to mesh), not
// once for every face that uses it.
E_MESH_HIT PickMesh(const C_MESH& mesh, const C_MATRIX& world, const C_VECTOR3& origin,
                    const C_VECTOR3& direction, std::vector<C_VECTOR3>* placed, float* distance,
                    C_VECTOR3* point) {
    if (!mesh.Pickable()) {
        return E_MESH_HIT::Miss;
    }
    const C_BOUNDS& bounds = mesh.Bounds();
    // A mesh without valid bounds is not rejected; it skips the sphere test and goes straight to
    // its faces.
    if (bounds.valid != 0) {
        const C_VECTOR3 centre = Vec3TransformCoord(bounds.boxCentre, world);
        // The half extents are transformed as a direction, so translation does not enter the
        // radius. Half extents (1, 2, 2) give radius 3, and a uniform scale of 2 in the matrix
        // makes it 6.
        const float radius = Vec3Length(Vec3TransformNormal(bounds.halfExtents, world));
        if (!SphereBoundProbe(centre, radius, origin, direction)) {
            return E_MESH_HIT::Miss;
        }
    }
    const std::vector<C_VECTOR3>& positions = mesh.Positions();
    if (mesh.Faces().empty()) {
        return E_MESH_HIT::Miss;
    }
    placed->resize(positions.size());
    std::vector<C_VECTOR3>& p = *placed;
    for (size_t i = 0; i < positions.size(); ++i) {
        p[i] = Vec3TransformCoord(positions[i], world);
    }
    E_MESH_HIT result = E_MESH_HIT::Miss;
    float best = kFarDistance;
    for (const C_FACE& face : mesh.Faces()) {
        if (face.v[0] >= p.size() || face.v[1] >= p.size() || face.v[2] >= p.size()) {
            continue;  // a face naming a vertex that is not there has no place to be hit
        }
        C_VECTOR3 hit;
        if (!RayTriangleIntersect(origin, direction, p[face.v[0]], p[face.v[1]], p[face.v[2]],
                                  &hit)) {
            continue;
        }
        const float d = Vec3LengthSq(hit - origin);
        // Distances stay squared, which keeps their order without a square root. The strict
        // comparison lets the earlier face win a tie, and the branch below cannot downgrade a
        // result that already has a point.
        if (d < best) {
            best = d;
            *point = hit;
            result = E_MESH_HIT::HitWithPoint;
        } else if (result == E_MESH_HIT::Miss) {
            result = E_MESH_HIT::HitWithoutPoint;
        }
    }
    if (result == E_MESH_HIT::HitWithPoint) {
        *distance = best;
    }
    return result;
}

}  // namespace

// Carried through the whole walk, so a mesh competes with the nearest hit of the nodes visited
// before it. best is a squared distance. hit can be true while havePoint is false, when the faces
// met were all beyond the limit.
struct C_GRO3D::C_PICK_STATE {
    float best = kFarDistance;
    C_VECTOR3 point;
    bool havePoint = false;
    bool hit = false;
    C_GRO3D* node = nullptr;
    std::vector<C_VECTOR3> placed;  // the world positions of the mesh being tested
};

C_GRO3D::C_GRO3D() = default;

C_GRO3D::~C_GRO3D() {
    if (m_ownedChildren) {
        for (C_NODE* child : *m_ownedChildren) {
            // Unlink first so the child does not try to leave lists of a node being destroyed.
            child->m_owner = nullptr;
            // An owned child may hang under another parent, so the tree link is cut here only when
            // it leads to this node.
            if (child->Parent() == this) {
                RemoveChild(child);
                child->SetParent(nullptr);
            }
            delete child;
        }
    }
    // After the children: materials, then textures.
    m_ownedMaterials.clear();
    m_ownedTextures.clear();
}

// Creates the list on first use, so nodes without extra meshes carry only a null pointer. Null is
// ignored, which Clone relies on when a mesh gives no instance. The destructor does not delete
// these meshes.
void C_GRO3D::AddExtraMesh(C_MESH* mesh) {
    if (mesh == nullptr) {
        return;
    }
    if (!m_extraMeshes) {
        m_extraMeshes = std::make_unique<TM_OBJECT_ARRAY<C_MESH>>();
    }
    m_extraMeshes->Append(mesh);
}

bool C_GRO3D::RemoveExtraMesh(C_MESH* mesh) {
    return m_extraMeshes && m_extraMeshes->Remove(mesh);
}

void C_GRO3D::SetLightBit(const C_LIGHT& light) {
    // A light without a slot (index -1) switches nothing; -1 & 31 would name slot 31.
    if (light.DeviceIndex() >= 0) {
        SetLightBitIndex(light.DeviceIndex());
    }
}

// Takes over deletion of the child but does not make this node its parent; Clone calls Attach for
// that. Adding a child already owned here would list it twice and delete it twice, and a node
// owning itself would delete itself again while being destroyed, so both are ignored.
void C_GRO3D::AddOwnedChild(C_NODE* child) {
    if (child == nullptr || child->m_owner == this || child == this) {
        return;
    }
    // The former owner must drop the child first, or both nodes would delete it.
    if (child->m_owner != nullptr) {
        child->m_owner->ForgetOwnedChild(child);
    }
    if (!m_ownedChildren) {
        m_ownedChildren = std::make_unique<TM_OBJECT_ARRAY<C_NODE>>();
    }
    // After a failed append the caller's pointer is dangling, so it must not be used without
    // knowing that the child was accepted.
    if (m_ownedChildren->Append(child) < 0) {
        delete child;  // ownership was handed over; nothing else would free it
        return;
    }
    child->m_owner = this;
}

// Gives up ownership without deleting, so whoever calls this must own the child afterwards. The
// parent link is not touched.
void C_GRO3D::ForgetOwnedChild(C_NODE* child) {
    if (m_ownedChildren) {
        m_ownedChildren->Remove(child);
    }
    child->m_owner = nullptr;
}

void C_GRO3D::AddOwnedMaterial(C_MATERIAL* material) {
    if (material != nullptr) {
        m_ownedMaterials.push_back(TM_REF<C_MATERIAL>::Adopt(material));
    }
}

void C_GRO3D::AddOwnedTexture(C_TEXTURE* texture) {
    if (texture != nullptr) {
        m_ownedTextures.push_back(TM_REF<C_TEXTURE>::Adopt(texture));
    }
}

// ---- drawing -----------------------------------------------------------------------------

void C_GRO3D::Render(C_VIEW& view) {
    if (IsHidden() && !view.DrawsHidden()) {
        return;
    }
    // A true result skips the whole subtree. The test runs before anything is pushed on the view,
    // so this return has nothing to undo.
    if (m_preRenderTest != nullptr && m_preRenderTest(this)) {
        return;
    }
    // Kept in a local so that the push here and the pop at the end agree even if m_override is
    // changed while drawing.
    const bool overrides = m_override.off == 0;
    if (overrides) {
        view.PushStateOverride(m_override.fill, m_override.depth, m_override.stencil);
    }
    const std::uint32_t savedLights = view.LightMask();
    // Lights add up down the tree: with mask 5 from above and 2 of its own, this node and its
    // children draw with 7, and the 5 comes back at the end.
    view.SetLightMask(savedLights | m_lightMask);
    C_MATRIX_STACK& stack = view.MatrixStack();
    stack.Push();
    stack.MultiplyLocal(LocalMatrix());

    RenderChildren(view);

    // Sent after the children because they set world transforms of their own. Their pushes and
    // pops are balanced, so the top is this node's matrix again.
    view.SetWorldTransform(stack.Top());
    view.CountNode();
    // Hides this node's own meshes only; its children have already been drawn.
    if (m_hideMeshes == 0) {
        if (m_mesh != nullptr) {
            m_mesh->Draw(view);
        }
        if (m_extraMeshes) {
            for (C_MESH* mesh : *m_extraMeshes) {
                mesh->Draw(view);
            }
        }
    }

    stack.Pop();
    view.SetLightMask(savedLights);
    if (overrides) {
        view.PopStateOverride();
    }
}

// ---- bounds ------------------------------------------------------------------------------

void C_GRO3D::ComputeBounds(bool keepMeshBounds) {
    if (!keepMeshBounds) {
        ForEachMesh(this, [](C_MESH* mesh) { mesh->ComputeBounds(); });
    }
    // Must follow the mesh pass, since merging only reads the bounds stored in the meshes.
    MergeBounds();
}

// Works from the leaves up and leaves each box in its node's own space: mesh boxes enter as they
// are, child boxes through the child's local matrix. When nothing contributes, m_bounds is left
// untouched.
void C_GRO3D::MergeBounds() {
    C_BOUNDS merged;
    bool any = false;
    const auto add = [&](const C_BOUNDS& b) {
        // The first box replaces merged instead of being merged with it, so a default box cannot
        // stretch the result.
        merged = any ? BoundsMergeBox(merged, b) : b;
        any = true;
    };
    if (m_mesh != nullptr && m_mesh->Bounds().valid != 0) {
        add(m_mesh->Bounds());
    }
    if (m_extraMeshes) {
        for (const C_MESH* mesh : *m_extraMeshes) {
            if (mesh->Bounds().valid != 0) {
                add(mesh->Bounds());
            }
        }
    }
    for (C_OBJECT* child : m_children) {
        if (C_GRO3D* node = child->AsGRO3D()) {
            node->MergeBounds();
            // A child with nothing measurable below it has no box to contribute.
            if (node->m_bounds.valid != 0) {
                add(BoundsTransformBox(node->m_bounds, node->LocalMatrix()));
            }
        }
    }
    if (any) {
        m_bounds.boxCentre = merged.boxCentre;
        m_bounds.halfExtents = merged.halfExtents;
        // The sphere is derived from the box, so the box fields have to be stored first.
        BoundsSphereFromBox(&m_bounds);
    }
}

// ---- picking -----------------------------------------------------------------------------

bool C_GRO3D::Pick(const C_VECTOR3& origin, const C_VECTOR3& direction, C_VECTOR3* outPoint,
                   float* outDistance, bool recursive, const C_NODE* stopAncestor,
                   C_GRO3D** outNode) {
    // Matrices multiply child first, then each parent upwards. The walk stops before stopAncestor,
    // whose own matrix is left out, so the ray must be given in that ancestor's space; with null
    // it runs to the root and the ray is in world space.
    C_MATRIX world = LocalMatrix();
    for (const C_NODE* n = Parent(); n != nullptr && n != stopAncestor; n = n->Parent()) {
        world = world * n->LocalMatrix();
    }
    C_PICK_STATE state;
    PickSubtree(origin, direction, world, recursive, &state);
    // The point and the squared distance are written only if some hit gave a point, so a true
    // return alone does not mean they were filled in.
    if (state.havePoint) {
        if (outPoint != nullptr) {
            *outPoint = state.point;
        }
        if (outDistance != nullptr) {
            *outDistance = state.best;
        }
    }
    if (state.hit && outNode != nullptr) {
        *outNode = state.node;
    }
    return state.hit;
}

// world must already include this node's local matrix. A node that is not pickable takes its whole
// subtree out of the search.
void C_GRO3D::PickSubtree(const C_VECTOR3& origin, const C_VECTOR3& direction,
                          const C_MATRIX& world, bool recursive, C_PICK_STATE* state) {
    if (m_pickable == 0) {
        return;
    }
    bool ownHit = false;
    bool ownBest = false;
    const auto test = [&](const C_MESH& mesh) {
        float distance = 0.0f;
        C_VECTOR3 point;
        switch (PickMesh(mesh, world, origin, direction, &state->placed, &distance, &point)) {
            case E_MESH_HIT::Miss:
                return;
            case E_MESH_HIT::HitWithPoint:
                if (distance < state->best) {
                    state->best = distance;
                    state->point = point;
                    state->havePoint = true;
                    ownBest = true;
                }
                break;
            case E_MESH_HIT::HitWithoutPoint:
                break;
        }
        ownHit = true;
    };
    if (m_mesh != nullptr) {
        test(*m_mesh);
    }
    if (m_extraMeshes) {
        for (const C_MESH* mesh : *m_extraMeshes) {
            test(*mesh);
        }
    }
    // Suppose node A is hit 12000 units away: it gives no point but becomes the out node. Node B
    // at 50 units then replaces it with distance 2500, and node C at 60 units, 3600, leaves B in
    // place.
    if (ownHit) {
        state->hit = true;
        // The out node goes with the out point: the node of the nearest hit, or the first
        // node hit while no hit has given a point.
        if (ownBest || state->node == nullptr) {
            state->node = this;
        }
    }
    if (!recursive) {
        return;
    }
    for (C_OBJECT* child : m_children) {
        if (C_GRO3D* node = child->AsGRO3D()) {
            node->PickSubtree(origin, direction, node->LocalMatrix() * world, true, state);
        }
    }
}

// ---- copying and search -------------------------------------------------------------------

std::unique_ptr<C_GRO3D> C_GRO3D::Clone() {
    // The copy gets the local matrix, name, meshes and C_GRO3D children; light mask, state
    // override and bounds are not copied here.
    auto copy = std::make_unique<C_GRO3D>();
    copy->SetLocalMatrix(LocalMatrix());
    copy->SetName(Name());
    copy->SetClone(true);
    const auto instance = [&copy](C_MESH* source) {
        C_MESH* mesh = source->NewInstance();
        if (mesh != nullptr) {
            // The node only points at its meshes, so each new instance is also put in a holder
            // among the copy's owned resources.
            copy->AddOwnedResource(new C_MESH_HOLDER(mesh));
        }
        return mesh;
    };
    if (m_mesh != nullptr) {
        copy->SetMesh(instance(m_mesh));
    }
    if (m_extraMeshes) {
        for (C_MESH* mesh : *m_extraMeshes) {
            copy->AddExtraMesh(instance(mesh));
        }
    }
    for (C_OBJECT* child : m_children) {
        if (C_GRO3D* node = child->AsGRO3D()) {
            std::unique_ptr<C_GRO3D> childCopy = node->Clone();
            childCopy->Attach(copy.get());
            // Releasing is right even if the append fails, because AddOwnedChild then deletes the
            // child itself.
            copy->AddOwnedChild(childCopy.release());
        }
    }
    return copy;
}

// Tests a node before its descendants and goes depth-first in child order, so among duplicate
// names the first one met is returned.
C_GRO3D* C_GRO3D::FindGRO3DByName(std::string_view name) {
    if (NamesEqual(Name(), name)) {
        return this;
    }
    for (C_OBJECT* child : m_children) {
        if (C_GRO3D* node = child->AsGRO3D()) {
            if (C_GRO3D* found = node->FindGRO3DByName(name)) {
                return found;
            }
        }
    }
    return nullptr;
}
