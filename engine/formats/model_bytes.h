#pragma once
// Pieces shared by the binary model readers (3DS, MD2): the byte cursor they read files with, a
// budget for the meshes one file may make, and a handle that gives a mesh's reference back when
// it goes out of scope.

#include <cstddef>
#include <memory>

#include "engine/render/mesh.h"
#include "io/byte_cursor.h"

// Meshes made from one file share nothing on the device side, so a reader that copies arrays
// into several meshes (a frame or a material group each) could ask for far more memory than the
// file holds: readers stop making meshes once they would pass this many bytes per file byte
// (real models stay well below 20).
inline constexpr size_t kMeshBytesPerFileByte = 64;
// What a mesh costs beside its arrays, for that budget.
inline constexpr size_t kMeshOverheadBytes = 1024;
