#pragma once
// Screen quads (C_QUAD_MESH: a rectangle of pixels drawn through the screen camera, with a
// texture and corner colours) and box meshes. Both are ordinary reference-counted meshes.

#include <cstdint>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

// Four vertices (0, 0, 1), (w, 0, 1), (0, h, 1), (w, h, 1): top-left, top-right, bottom-left,
// bottom-right, as the triangles (0, 1, 2) and (1, 3, 2). The texture coordinates are given per
// face corner and pulled in by 1/512 from the border, so a quad is drawn expanded.
class C_QUAD_MESH : public C_MESH {
public:
    static constexpr uint32_t kInitialSize = 100;
    // The inset of the texture coordinates from the border.
    static constexpr float kInset = 1.0f / 512.0f;

    // A new 100 x 100 quad with one reference and coordinate set 0 attached.
    static C_QUAD_MESH* New();

    // Puts TEXTURE on stage 0 (replacing the one before) with point filtering; COORDINATE_SET
    // 0 maps it upright, 2 flipped vertically, any other value keeps the set attached before.
    // With RESIZE the quad takes the texture's size. Null removes the texture.
    void SetQuadTexture(C_TEXTURE* texture, bool resize, int32_t coordinateSet);
    void SetSize(uint32_t width, uint32_t height);
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    // ARGB corner colours in vertex order, or one for all. A colour with a non-zero alpha
    // byte makes the quad alpha-blended.
    void SetColor(uint32_t argb);
    void SetColors(const uint32_t (&argb)[4]);
    // The coordinate set attached (0 or 2).
    int32_t CoordinateSet() const { return m_coordinateSet; }

private:
    C_QUAD_MESH();
    ~C_QUAD_MESH() override = default;

    uint32_t m_width = kInitialSize;
    uint32_t m_height = kInitialSize;
    int32_t m_coordinateSet = 0;
};

// A new mesh (one reference) with the 8 corners centre +/- half extents and 12 triangles,
// clockwise seen from outside; no normals, no texture coordinates. Corner i has +x when bit 0
// of i is set, +y for bit 1, +z for bit 2.
C_MESH* NewBoxMesh(const C_VECTOR3& halfExtents, const C_VECTOR3& centre);
