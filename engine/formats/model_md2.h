#pragma once
// Reader of Quake II models (.md2): every animation frame becomes a mesh with its own positions
// and the model's faces and texture coordinates, textured with the fixed skin kMd2Texture when
// that can be loaded.
//
// Ownership: the caller owns (deletes) the root. Its main mesh is the first frame's; the meshes
// of the other frames are kept in the root's owned resources (C_MESH_HOLDER entries, in frame
// order after the first frame's) so they live and die with it; Md2FrameMeshes lists them all.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class C_GRO3D;
class C_MESH;
class C_RENDER_CONTEXT;

// The skin every MD2 mesh is drawn with (a game path).
inline constexpr const char* kMd2Texture = "..\\DATA\\MD2\\SOLO\\SOLO.BMP";

// Reads SIZE bytes at DATA (not kept); the skin is made in CONTEXT. Null when they do not hold a
// whole header; otherwise the parts that fit the data are read in order and the rest is left out:
// faces that name a vertex the frames do not have are dropped, and frames stop where the data or a
// memory budget proportional to the file's size ends. What is left out is told on the warning
// channel as a fault of the file FILE_NAME at its offset; an empty file, one shorter than a
// header or without "IDP2" and version 8 is refused in one line about the whole file (the last
// is read all the same, untold).
std::unique_ptr<C_GRO3D> ReadMd2Model(C_RENDER_CONTEXT& context, const uint8_t* data, uint32_t size,
                                      std::string_view fileName = {});

// The frame meshes of a root made by ReadMd2Model, in frame order (none for other nodes).
std::vector<C_MESH*> Md2FrameMeshes(const C_GRO3D& root);
