// The modelling kit's solids: every triangle is wound clockwise seen from the side its normals
// face (the engine's front faces), also when the placing matrix mirrors; texture coordinates
// land in the surface's rectangle; faces carry the surface's material.

#include <gtest/gtest.h>

#include <functional>

#include "tools/demogen/model_kit.h"

namespace {

// A table of builder calls with fixed dimensions lets one test run every kit shape through the
// same checks. Each entry adds its solid to a mesh under a given matrix and surface, and returns
// the index of its first new vertex. The test uses that index and the earlier face count to look
// at the added part alone. A second test joins two finished meshes and checks that the indices
// still point at their own vertices.
struct C_SOLID {
    const char* name;
    std::function<uint32_t(C_X_MESH*, const C_MATRIX&, const C_KIT_SURFACE&)> add;
};

const C_SOLID kSolids[] = {
    {"box",
     [](C_X_MESH* m, const C_MATRIX& p, const C_KIT_SURFACE& s) {
         return AddBox(m, p, {2, 3, 4}, s);
     }},
    {"cylinder", [](C_X_MESH* m, const C_MATRIX& p,
                    const C_KIT_SURFACE& s) { return AddCylinder(m, p, 1, 1, 3, 8, s); }},
    {"cone", [](C_X_MESH* m, const C_MATRIX& p,
                const C_KIT_SURFACE& s) { return AddCylinder(m, p, 2, 0, 3, 8, s); }},
    {"ellipsoid",
     [](C_X_MESH* m, const C_MATRIX& p, const C_KIT_SURFACE& s) {
         return AddSphere(m, p, {1, 2, 3}, 6, 8, s);
     }},
    {"extrusion",
     [](C_X_MESH* m, const C_MATRIX& p, const C_KIT_SURFACE& s) {
         // The outline is a convex pentagon, listed counter-clockwise with x to the right and y
         // up.
         return AddExtrusion(m, p, {{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}}, 1.5f, s);
     }},
    {"quad",
     [](C_X_MESH* m, const C_MATRIX& p, const C_KIT_SURFACE& s) {
         return AddQuad(m, p, {2, 3}, s);
     }},
};

TEST(ModelKit, SolidsFaceOutwardsWithTheirSurface) {
    // The last matrix has a negative determinant: it turns a triangle's winding over but not the
    // side its normals face, so a builder must swap two corners there to pass.
    const C_MATRIX kPlaces[] = {C_MATRIX::Identity(),
                                MatrixRotationY(0.7f) * MatrixTranslation(5, 1, -2),
                                MatrixScaling(-1, 1, 1)};
    const C_KIT_SURFACE surface{2, {0.5f, 0.25f}, {0.25f, 0.25f}};
    for (const C_SOLID& solid : kSolids) {
        for (const C_MATRIX& place : kPlaces) {
            SCOPED_TRACE(solid.name);
            C_X_MESH mesh;
            // The box already in the mesh takes 24 vertices, four for each of six sides, so
            // indices counted from zero instead of from the solid's first vertex are caught.
            AddBox(&mesh, C_MATRIX::Identity(), {1, 1, 1}, {});
            const size_t faces = mesh.faces.size();
            const uint32_t first = solid.add(&mesh, place, surface);
            EXPECT_EQ(first, 24u);
            // Without new faces the loop below would check nothing and pass.
            ASSERT_GT(mesh.faces.size(), faces);
            ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
            ASSERT_EQ(mesh.texCoords.size(), mesh.positions.size());
            ASSERT_EQ(mesh.faceMaterials.size(), mesh.faces.size());
            for (size_t f = faces; f < mesh.faces.size(); ++f) {
                const C_FACE& face = mesh.faces[f];
                const C_VECTOR3& p0 = mesh.positions[face.v[0]];
                const C_VECTOR3 n =
                    Vec3Cross(mesh.positions[face.v[1]] - p0, mesh.positions[face.v[2]] - p0);
                const C_VECTOR3 normals =
                    mesh.normals[face.v[0]] + mesh.normals[face.v[1]] + mesh.normals[face.v[2]];
                // Summing the three corner normals also suits curved sides, where they differ. The
                // strict comparison rejects triangles of no area too, as could arise at the cone's
                // tip.
                EXPECT_GT(Vec3Dot(n, normals), 0.0f) << "face " << f;
                EXPECT_EQ(mesh.faceMaterials[f], 2u);
                for (const uint16_t v : face.v) {
                    EXPECT_GE(v, first);
                }
            }
            for (size_t v = first; v < mesh.texCoords.size(); ++v) {
                // Offset 0.5 plus size 0.25 gives 0.5 to 0.75 across, and 0.25 to 0.5 down; the
                // margin absorbs float rounding.
                EXPECT_GE(mesh.texCoords[v].x, 0.5f - 1e-6f);
                EXPECT_LE(mesh.texCoords[v].x, 0.75f + 1e-6f);
                EXPECT_GE(mesh.texCoords[v].y, 0.25f - 1e-6f);
                EXPECT_LE(mesh.texCoords[v].y, 0.5f + 1e-6f);
            }
        }
    }
}

TEST(ModelKit, AppendMeshOffsetsTheFaces) {
    C_X_MESH part;
    AddBox(&part, C_MATRIX::Identity(), {1, 1, 1}, {1, {}, {1, 1}});
    C_X_MESH whole;
    AddQuad(&whole, C_MATRIX::Identity(), {1, 1}, {});
    const uint32_t first = AppendMesh(&whole, part);
    EXPECT_EQ(first, 4u);
    ASSERT_EQ(whole.faces.size(), 2 + part.faces.size());
    // The quad's four vertices come first, so each appended index grows by 4.
    EXPECT_EQ(whole.faces.back().v[2], part.faces.back().v[2] + 4);
    EXPECT_EQ(whole.faceMaterials.back(), 1u);
    EXPECT_EQ(whole.positions.size(), whole.normals.size());
}

}  // namespace
