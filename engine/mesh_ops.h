#pragma once
// Operations on every mesh of a subtree (the main and extra meshes of each node reached
// through AsGRO3D): normals, lighting, keeping buffers, textures.

#include <cstdint>

#include "engine/gro3d.h"
#include "engine/mesh.h"

class C_TEXTURE;

// Calls FN for each mesh of NODE's subtree, node before children. Null NODE does nothing.
template <class F>
void ForEachMesh(C_GRO3D* node, F&& fn);

void ComputeNormalsByFaces(C_GRO3D* node);
void RemoveNormals(C_GRO3D* node);
void SwitchLightingOff(C_GRO3D* node);
// Sets the keep-buffers byte of every mesh (the level loader keeps its static scene's).
void SetKeepBuffers(C_GRO3D* node, bool keep);
// Puts TEXTURE on STAGE of every mesh.
void SetTexture(C_GRO3D* node, C_TEXTURE* texture, uint32_t stage);
// Gives MESH (taking over the caller's reference) to NODE as its main mesh, kept alive by the
// node's owned resources.
void AttachOwnedMesh(C_GRO3D* node, C_MESH* mesh);
// The same as an extra mesh.
void AttachOwnedExtraMesh(C_GRO3D* node, C_MESH* mesh);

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
