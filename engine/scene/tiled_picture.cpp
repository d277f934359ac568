/*
 * Cuts a picture into a grid of textured quads under one root node. The overload taking a file
 * name loads the picture and passes it to the in-memory one, which checks depth and sizes, then
 * builds the tiles row by row. Each tile node keeps its quad alive, and the root owns the tile
 * nodes.
 */
#include "engine/scene/tiled_picture.h"

#include <algorithm>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "engine/scene/gro3d.h"

std::unique_ptr<C_GRO3D> PictureToNode(C_RENDER_CONTEXT& context, const char* name,
                                       uint32_t tileSize) {
    const std::unique_ptr<C_PICTURE> picture = PictureFromFile(name);
    return picture ? PictureToNode(context, *picture, tileSize) : nullptr;
}

std::unique_ptr<C_GRO3D> PictureToNode(C_RENDER_CONTEXT& context, const C_PICTURE& picture,
                                       uint32_t tileSize) {
    const uint32_t bits = picture.BitsPerPixel();
    if ((bits != 24 && bits != 32) || tileSize == 0 || picture.Width() == 0 ||
        picture.Height() == 0) {
        return nullptr;
    }
    const uint32_t formatCode = bits == 32 ? C_TEXTURE::FormatA8R8G8B8 : C_TEXTURE::FormatX8R8G8B8;
    // Rounds up so that a partial tile counts: a width of 300 with tiles of 128 gives 427 / 128 =
    // 3 columns.
    const uint32_t columns = (picture.Width() + tileSize - 1) / tileSize;
    const uint32_t rows = (picture.Height() + tileSize - 1) / tileSize;
    auto root = std::make_unique<C_GRO3D>();
    root->SetName(picture.FileName());
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            const uint32_t x = column * tileSize;
            const uint32_t y = row * tileSize;
            // The last column takes what is left, 300 - 256 = 44 in that example; x stays below
            // the width, so the unsigned subtraction cannot wrap.
            const uint32_t width = std::min(tileSize, picture.Width() - x);
            const uint32_t height = std::min(tileSize, picture.Height() - y);
            C_QUAD_MESH* quad = C_QUAD_MESH::New();
            quad->SetSize(width, height);
            // Adopt takes over the new texture's reference and drops it when the if statement
            // ends.
            if (const TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
                    C_TEXTURE::FromPicture(context, picture, static_cast<int32_t>(x),
                                           static_cast<int32_t>(y), width, height, formatCode))) {
                quad->SetQuadTexture(texture.Get(), true, 0);  // the quad takes its own reference
            }
            C_GRO3D* tile = new C_GRO3D();
            tile->SetMesh(quad);
            tile->AddOwnedResource(new C_MESH_HOLDER(quad));
            tile->LocalMatrix().SetTranslation(
                {static_cast<float>(x), static_cast<float>(y), 0.0f});
            // Three separate records are needed: the child list for drawing, the parent link for
            // world matrices and the owned list for deletion.
            root->AddChild(tile);
            tile->SetParent(root.get());
            root->AddOwnedChild(tile);
        }
    }
    return root;
}
