#pragma once
// Reader of 3D Studio files (.3ds): named objects with their triangle meshes (split into one
// extra mesh per material group), materials and their textures, cameras, and from the
// keyframer the hierarchy, pivots and position and rotation tracks. Vertex normals follow the
// smoothing groups.
//
// Ownership: the caller owns (deletes) the root. The root owns every node the reader made (its
// owned children, wherever the keyframer put them), every material and texture (its owned
// lists) and the cameras (its owned resources); each node owns its meshes and its track.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class C_GRO3D;
class C_RENDER_CONTEXT;

// Reads SIZE bytes at DATA (not kept); PATH is the file they came from (its folder is searched
// for textures, made in CONTEXT; may be null). Null when the data does not start with a whole main
// chunk header. Otherwise the chunks are read as far as they are sound: a chunk running past its
// parent or the data is read up to that end, counts are cut to the records the chunk holds, faces
// that name a missing vertex are dropped.
std::unique_ptr<C_GRO3D> Read3dsModel(C_RENDER_CONTEXT& context, const uint8_t* data, uint32_t size,
                                      const char* path);

// The file names tried, in order, for the texture NAME of a material of the model MODEL_PATH:
// the name itself, then in the model's folder and its sibling TGA and BMP folders (a "gif"
// extension becomes "bmp" first). Without a folder in MODEL_PATH only the name itself.
std::vector<std::string> Texture3dsCandidates(std::string_view modelPath, std::string_view name);
