#pragma once
// Operations on every mesh of a subtree (the main and extra meshes of each node reached
// through AsGRO3D): normals, lighting, keeping buffers, textures. The walk itself,
// ForEachMesh, is in gro3d.h.

#include <cstdint>

#include "engine/render/mesh.h"
#include "engine/scene/gro3d.h"

class C_TEXTURE;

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
