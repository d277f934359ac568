#pragma once
// What every model reader promises about the tree it returns, checked after each fuzz input:
// faces index existing vertices, per-corner coordinates and per-vertex normals and skins have
// their counts. Aborts on a broken promise.

#include <cstdlib>

#include "engine/render/mesh.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"

inline void CheckModelTree(C_GRO3D* root) {
    if (!root) {
        return;
    }
    ForEachMesh(root, [](C_MESH* mesh) {
        const size_t n = mesh->Positions().size();
        for (const C_FACE& f : mesh->Faces()) {
            if (f.v[0] >= n || f.v[1] >= n || f.v[2] >= n) {
                std::abort();
            }
        }
        const size_t corners = mesh->TexCoords(0).size();
        if (corners != 0 && corners != 3 * mesh->Faces().size()) {
            std::abort();
        }
        if (!mesh->Normals().empty() && mesh->Normals().size() != n) {
            std::abort();
        }
        const bool skinArrays = !mesh->BoneIndices().empty() || !mesh->BoneWeights().empty();
        if (skinArrays && !mesh->HasSkin()) {
            std::abort();
        }
    });
    root->ComputeBounds(false);
}
