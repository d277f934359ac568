/*
 * Builds meshes from fixed vertex and face tables: a four-vertex rectangle measured in pixels and
 * an eight-corner box. The quad's constructor sets its faces once, and later calls replace
 * positions, texture, coordinates or colours on the same four vertices. SetSize writes the stored
 * width and height together with the positions, so they stay in step.
 */
#include "engine/render/quad.h"

#include "engine/render/texture.h"

namespace {

constexpr float kLow = C_QUAD_MESH::kInset;
constexpr float kHigh = 1.0f - C_QUAD_MESH::kInset;

// Per face corner, for the triangles (0, 1, 2) and (1, 3, 2).
constexpr C_VECTOR2 kUpright[6] = {{kLow, kLow},  {kHigh, kLow},  {kLow, kHigh},
                                   {kHigh, kLow}, {kHigh, kHigh}, {kLow, kHigh}};
constexpr C_VECTOR2 kFlipped[6] = {{kLow, kHigh},  {kHigh, kHigh}, {kLow, kLow},
                                   {kHigh, kHigh}, {kHigh, kLow},  {kLow, kLow}};

// Any set other than 2 yields the upright table; the six entries are three corners for each of the
// two triangles.
std::vector<C_VECTOR2> SharedCoordinates(int32_t set) {
    const C_VECTOR2* coords = set == 2 ? kFlipped : kUpright;
    return std::vector<C_VECTOR2>(coords, coords + 6);
}

}  // namespace

C_QUAD_MESH* C_QUAD_MESH::New() {
    return new C_QUAD_MESH();
}

C_QUAD_MESH::C_QUAD_MESH() {
    SetFaces({C_FACE{{0, 1, 2}}, C_FACE{{1, 3, 2}}});
    SetTexCoords(0, SharedCoordinates(0));
    SetSize(kInitialSize, kInitialSize);
    // Screen quads are never lit.
    UpdateLightingWord();
}

void C_QUAD_MESH::SetSize(uint32_t width, uint32_t height) {
    m_width = width;
    m_height = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    SetPositions({{0.0f, 0.0f, 1.0f}, {w, 0.0f, 1.0f}, {0.0f, h, 1.0f}, {w, h, 1.0f}});
    ComputeBounds();
}

void C_QUAD_MESH::SetQuadTexture(C_TEXTURE* texture, bool resize, int32_t coordinateSet) {
    SetTexture(0, texture);
    // A reference, so the new filter bits land in the mesh's own state word.
    uint32_t& sampler = States().stageSampler[0];
    sampler = state_word::WithFilters(sampler, d3d::TEXF_POINT);
    // Unknown sets and the one already attached skip the rebuild.
    if ((coordinateSet == 0 || coordinateSet == 2) && coordinateSet != m_coordinateSet) {
        m_coordinateSet = coordinateSet;
        SetTexCoords(0, SharedCoordinates(coordinateSet));
    }
    // Without a texture there is no size to take, so the quad keeps its own.
    if (resize && texture) {
        SetSize(texture->Width(), texture->Height());
    }
}

void C_QUAD_MESH::SetColor(uint32_t argb) {
    SetColors({argb, argb, argb, argb});
}

void C_QUAD_MESH::SetColors(const uint32_t (&argb)[4]) {
    C_MESH::SetColors(std::vector<uint32_t>(argb, argb + 4));
    // Blending is switched on here but not off again when later colours have zero alpha. Of the
    // old flags just the alpha test survives.
    if (ColorsHaveAlpha()) {
        uint32_t& blend = States().blend;
        blend = state_word::MakeBlend(
            (blend & state_word::kBlendAlphaTest) | state_word::kBlendAlphaBlend,
            d3d::BLEND_SRCALPHA, d3d::BLEND_INVSRCALPHA);
    }
}

C_MESH* NewBoxMesh(const C_VECTOR3& halfExtents, const C_VECTOR3& centre) {
    std::vector<C_VECTOR3> corners;
    corners.reserve(8);
    // Corner 5 has bits 0 and 2 set, so it lies at +x, -y, +z; the face table below depends on
    // this numbering.
    for (uint32_t i = 0; i < 8; ++i) {
        corners.push_back({centre.x + ((i & 1) ? halfExtents.x : -halfExtents.x),
                           centre.y + ((i & 2) ? halfExtents.y : -halfExtents.y),
                           centre.z + ((i & 4) ? halfExtents.z : -halfExtents.z)});
    }
    // Two triangles per side: -z, +z, -x, +x, -y, +y.
    static constexpr C_FACE kFaces[12] = {
        {{2, 3, 1}}, {{2, 1, 0}}, {{6, 4, 5}}, {{6, 5, 7}}, {{0, 4, 6}}, {{0, 6, 2}},
        {{1, 7, 5}}, {{1, 3, 7}}, {{0, 1, 5}}, {{0, 5, 4}}, {{2, 6, 7}}, {{2, 7, 3}},
    };
    C_MESH* mesh = C_MESH::New();
    mesh->SetPositions(std::move(corners));
    mesh->SetFaces(std::vector<C_FACE>(kFaces, kFaces + 12));
    mesh->ComputeBounds();
    return mesh;
}
