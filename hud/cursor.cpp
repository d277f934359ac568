/*
 * Shows the mouse pointer as one node with a child picture per kind, of which only the current
 * kind's is left visible. LoadPictures fills the children, SetKind switches between them and
 * SetPosition moves the parent node, so the pictures follow together. Kind, position and clip are
 * kept apart from the pictures and may be set before loading.
 */
#include "hud/cursor.h"

#include <algorithm>

#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/tiled_picture.h"

namespace {

const char* const kCursorFiles[C_CURSOR::kKindCount] = {
    "..\\DATA\\Base\\Cursors\\Curseur01.tga",
    "..\\DATA\\Base\\Cursors\\Curseur02.tga",
    "..\\DATA\\Base\\Cursors\\Curseur03.tga",
};
// Cursor pictures are small: one tile each.
constexpr uint32_t kCursorTile = 256;

}  // namespace

C_CURSOR::C_CURSOR() : m_node(std::make_unique<C_GRO3D>()) {
    m_node->SetName("Cursor");
}

C_CURSOR::~C_CURSOR() = default;

// May be called again: kinds already loaded are skipped and missing ones are tried once more.
void C_CURSOR::LoadPictures(C_RENDER_CONTEXT& context) {
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (m_pictures[kind] != nullptr) {
            continue;
        }
        std::unique_ptr<C_GRO3D> picture = PictureToNode(context, kCursorFiles[kind], kCursorTile);
        if (picture == nullptr) {
            continue;
        }
        // The pointer is cut out by its picture's own alpha.
        for (C_OBJECT* child : picture->Children()) {
            C_GRO3D* tile = child->AsNode() != nullptr ? child->AsNode()->AsGRO3D() : nullptr;
            auto* quad = tile != nullptr ? dynamic_cast<C_QUAD_MESH*>(tile->Mesh()) : nullptr;
            if (C_TEXTURE* texture = quad != nullptr ? quad->Texture(0) : nullptr) {
                texture->SetAlpha(true);
                quad->SetQuadTexture(texture, false, quad->CoordinateSet());
            }
        }
        m_pictures[kind] = picture.get();
        picture->Attach(m_node.get());
        m_node->AddOwnedChild(picture.release());
    }
    // Hides the newly loaded pictures that don't belong to the current kind.
    ShowKind();
}

void C_CURSOR::SetKind(int32_t kind) {
    if (kind < 0 || kind >= kKindCount || kind == m_kind) {
        return;
    }
    m_kind = kind;
    ShowKind();
}

// Refusing an empty rectangle keeps each lower bound at or below its upper one, as std::clamp
// requires. The old position is then clamped into the new rectangle at once.
void C_CURSOR::SetClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    m_clip[0] = x1;
    m_clip[1] = y1;
    m_clip[2] = x2;
    m_clip[3] = y2;
    SetPosition(m_x, m_y);
}

void C_CURSOR::SetPosition(int32_t x, int32_t y) {
    // The right and bottom edges are exclusive: with the default clip, x = 1500 becomes 1023 and x
    // = -5 becomes 0.
    m_x = std::clamp(x, m_clip[0], m_clip[2] - 1);
    m_y = std::clamp(y, m_clip[1], m_clip[3] - 1);
    m_node->LocalMatrix().SetTranslation({static_cast<float>(m_x), static_cast<float>(m_y), 0.0f});
}

const C_GRO3D* C_CURSOR::Picture(int32_t kind) const {
    return kind >= 0 && kind < kKindCount ? m_pictures[kind] : nullptr;
}

void C_CURSOR::ShowKind() {
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (m_pictures[kind] != nullptr) {
            m_pictures[kind]->SetHidden(kind != m_kind);
        }
    }
}
