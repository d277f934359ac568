#pragma once
// Pictures as nodes: a picture file cut into square tiles, each a textured screen quad on its
// own child node, for backgrounds and interface pictures larger than one texture should be.

#include <cstdint>
#include <memory>

class C_GRO3D;
class C_PICTURE;
class C_RENDER_CONTEXT;

// The picture file NAME (a game path) cut into TILE_SIZE x TILE_SIZE tiles, textured in
// CONTEXT; the last row and column are partial. Tile (column, row) is a child at (column x size,
// row x size) holding a quad of its own size; the children are owned by the returned node.
// Null when the file gives no picture, its depth is not 24 or 32 bits, or TILE_SIZE is 0.
// A tile whose texture cannot be made stays untextured.
std::unique_ptr<C_GRO3D> PictureToNode(C_RENDER_CONTEXT& context, const char* name,
                                       uint32_t tileSize);
// The same for a picture already in memory.
std::unique_ptr<C_GRO3D> PictureToNode(C_RENDER_CONTEXT& context, const C_PICTURE& picture,
                                       uint32_t tileSize);
