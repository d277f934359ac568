/*
 * Applies one mesh call across a whole subtree through ForEachMesh, and hands new meshes to a
 * node. The walk keeps no record of what it has visited, so a mesh used by two nodes gets the call
 * twice.
 */
#include "engine/scene/mesh_ops.h"

#include "engine/render/mesh.h"
#include "engine/scene/gro3d.h"

void ComputeNormalsByFaces(C_GRO3D* node) {
    ForEachMesh(node, [](C_MESH* mesh) { mesh->ComputeNormalsByFaces(); });
}

void RemoveNormals(C_GRO3D* node) {
    ForEachMesh(node, [](C_MESH* mesh) { mesh->RemoveNormals(); });
}

void SwitchLightingOff(C_GRO3D* node) {
    ForEachMesh(node, [](C_MESH* mesh) { mesh->SwitchLightingOff(); });
}

void SetKeepBuffers(C_GRO3D* node, bool keep) {
    ForEachMesh(node, [keep](C_MESH* mesh) { mesh->SetKeepBuffers(keep); });
}

void SetTexture(C_GRO3D* node, C_TEXTURE* texture, uint32_t stage) {
    ForEachMesh(node, [texture, stage](C_MESH* mesh) { mesh->SetTexture(stage, texture); });
}

void AttachOwnedMesh(C_GRO3D* node, C_MESH* mesh) {
    if (!node || !mesh) {
        return;
    }
    node->SetMesh(mesh);
    // SetMesh stores just the pointer; this holder ties the mesh's lifetime to the node's owned
    // resources, where it stays even if another main mesh is set later.
    node->AddOwnedResource(new C_MESH_HOLDER(mesh));
}

void AttachOwnedExtraMesh(C_GRO3D* node, C_MESH* mesh) {
    if (!node || !mesh) {
        return;
    }
    node->AddExtraMesh(mesh);
    node->AddOwnedResource(new C_MESH_HOLDER(mesh));
}
