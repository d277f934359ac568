// C_X_WRITER against the engine's own .x reader: what is written reads back as built, and
// content the reader would misread is refused.

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_track.h"
#include "engine/animation/bone.h"
#include "engine/formats/model_loader.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/node.h"
#include "tools/demogen/model_kit.h"
#include "tools/demogen/x_writer.h"

namespace {

using C_TREE = std::unique_ptr<C_GRO3D>;

// Reads TEXT in a context without a view (no textures are made).
C_TREE Parse(const std::string& text, C_MODEL_PARTS parts) {
    // The context lives only for this call, so the tree that is returned outlives it.
    C_RENDER_CONTEXT noView;
    return C_TREE(
        ParseXText(noView, "test.x", text.data(), static_cast<uint32_t>(text.size()), parts));
}

// The smallest mesh the writer takes: three vertices, one face, and no normals, materials or skin.
// The refusal cases below start from it and spoil one thing each, so its valid vertex indices are
// 0 to 2.
C_X_MESH Triangle() {
    C_X_MESH mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.faces = {{{0, 1, 2}}};
    return mesh;
}

// Builds A holding B and D, B holding C, and E beside A. D is added after C but names A as its
// parent, so the text has to follow the parent numbers that AddFrame returns and not the order of
// the calls.
TEST(XWriter, FramesNestAsWritten) {
    C_X_WRITER w;
    const int32_t a = w.AddFrame(C_X_WRITER::kRoot, "A", MatrixTranslation(1, 2, 3));
    const int32_t b = w.AddFrame(a, "B");
    w.AddFrame(b, "C");
    w.AddFrame(a, "D");
    w.AddFrame(C_X_WRITER::kRoot, "E");
    std::string text;
    ASSERT_TRUE(w.Text(&text));
    const C_TREE root = Parse(text, {.geometry = true});
    ASSERT_TRUE(root);
    // FindByName finds a frame at any depth, so the count is what shows that only A and E hang
    // directly on the root.
    ASSERT_EQ(root->Children().Count(), 2);
    C_NODE* na = root->FindByName("A");
    ASSERT_NE(na, nullptr);
    EXPECT_TRUE(na->LocalMatrix() == MatrixTranslation(1, 2, 3));
    EXPECT_EQ(root->FindByName("C")->Parent(), root->FindByName("B"));
    EXPECT_EQ(root->FindByName("D")->Parent(), na);
    EXPECT_EQ(root->FindByName("E")->Parent(), root.get());
}

// One box goes through writer and reader and is compared with the arrays it was built from. Those
// are never typed in as numbers here, so a change to AddBox changes both sides alike.
TEST(XWriter, MeshMaterialsNormalsAndCoordinatesReadBack) {
    C_X_WRITER w;
    C_X_MATERIAL red;
    red.name = "Red";
    red.diffuse = {1, 0, 0, 1};
    red.power = 8;
    w.AddMaterial(red);
    C_X_MESH box;
    box.materials = {"Red"};
    AddBox(&box, C_MATRIX::Identity(), {2, 4, 6}, {});
    // The expected sizes come from the mesh before it is handed to the writer. AddBox has filled
    // it by now; taken earlier, both would be 0.
    const size_t vertices = box.positions.size();
    const size_t faces = box.faces.size();
    w.SetMesh(w.AddFrame(C_X_WRITER::kRoot, "Box"), box);
    std::string text;
    ASSERT_TRUE(w.Text(&text));
    const C_TREE root = Parse(text, {.geometry = true});
    C_GRO3D* node = root->FindByName("Box")->AsGRO3D();
    ASSERT_NE(node, nullptr);
    const C_MESH* mesh = node->Mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Positions().size(), vertices);
    ASSERT_EQ(mesh->Faces().size(), faces);
    EXPECT_EQ(mesh->Normals().size(), vertices);
    // Texture coordinates are stored per face corner and normals per vertex, hence three for each
    // face here and one for each vertex above. A box of 12 triangles would have 36 coordinates.
    EXPECT_EQ(mesh->TexCoords(0).size(), faces * 3);
    ASSERT_NE(mesh->Material(), nullptr);
    // Exact numbers: the shortest text of a float reads back as the same float.
    for (size_t i = 0; i < vertices; ++i) {
        EXPECT_TRUE(mesh->Positions()[i] == box.positions[i]);
    }
    // Every face of the kit's box faces outwards: its winding's normal agrees with the
    // vertex normals.
    for (const C_FACE& f : mesh->Faces()) {
        const C_VECTOR3& p0 = mesh->Positions()[f.v[0]];
        const C_VECTOR3 n =
            Vec3Cross(mesh->Positions()[f.v[1]] - p0, mesh->Positions()[f.v[2]] - p0);
        EXPECT_GT(Vec3Dot(n, mesh->Normals()[f.v[0]]), 0.0f);
        // This sign test needs the origin inside the box. For a point on a face, the dot product
        // with the outward normal is then the face's distance from the origin times the normal's
        // length, which is above zero on all sides.
        EXPECT_GT(Vec3Dot(n, p0), 0.0f);
    }
}

// Covers the link by name: the skin and the keys both refer to the frame BipBone, which must come
// back as a bone that also carries a track.
TEST(XWriter, SkinAndKeysReadBack) {
    C_X_WRITER w;
    w.AddFrame(C_X_WRITER::kRoot, "BipBone", MatrixTranslation(0, 5, 0));
    C_X_MESH mesh = Triangle();
    // Bone name, vertex numbers, one weight for each of those vertices, then the offset matrix.
    // The offset of -5 undoes the frame's +5, so at rest the bone leaves the vertices where they
    // are.
    mesh.skin.push_back({"BipBone", {0, 1, 2}, {1, 1, 1}, MatrixTranslation(0, -5, 0)});
    w.SetMesh(w.AddFrame(C_X_WRITER::kRoot, "Body"), mesh);
    C_X_ANIMATION keys;
    keys.frame = "BipBone";
    keys.rotations = {{0, QuaternionRotationAxis({0, 1, 0}, 0.5f)}, {10, {0, 0, 0, 1}}};
    keys.positions = {{0, {0, 5, 0}}, {10, {0, 7, 0}}};
    C_MATRIX_KEY m;
    m.time = 4;
    m.matrix = MatrixRotationZ(0.25f);
    // A third kind of key on the same frame, at time 4, which is neither the first nor the last
    // time of the other two lists.
    keys.matrices = {m};
    w.AddAnimation(keys);
    std::string text;
    ASSERT_TRUE(w.Text(&text));
    // Both parts are needed: the skin that makes BipBone a bone comes with the geometry, and the
    // track comes with the animations.
    const C_TREE root = Parse(text, {.geometry = true, .animations = true});
    C_NODE* node = root->FindByName("BipBone");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->AsBone(), nullptr);
    EXPECT_TRUE(node->AsBone()->OffsetMatrix() == MatrixTranslation(0, -5, 0));
    const C_MESH* body = root->FindByName("Body")->AsGRO3D()->Mesh();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->HasSkin());
    const C_ANIM_TRACK* track = node->Animation().track;
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->rotationKeys.size(), 2u);
    // Half a radian about y gives y = sin(0.25), about 0.247, and w = cos(0.25), about 0.969. The
    // two differ, so swapped components or a flipped sign would show.
    EXPECT_FLOAT_EQ(track->rotationKeys[0].value.y, keys.rotations[0].value.y);
    EXPECT_FLOAT_EQ(track->rotationKeys[0].value.w, keys.rotations[0].value.w);
    ASSERT_EQ(track->positionKeys.size(), 2u);
    EXPECT_EQ(track->positionKeys[1].time, 10);
    ASSERT_EQ(track->matrixKeys.size(), 1u);
    EXPECT_TRUE(track->matrixKeys[0].matrix == m.matrix);
    // The last key is the latest time over the kinds of key together: 10 from rotations and
    // positions, not 4 from the matrix key.
    EXPECT_EQ(track->lastKey, 10);
}

// The build calls are not checked one by one; a refusal shows when Text returns false. Each entry
// breaks a single rule, and the loop at the end runs them.
TEST(XWriter, RefusesWhatTheReaderWouldMisread) {
    struct C_CASE {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and make what they need
        // themselves.
        void (*build)(C_X_WRITER*);
    };
    const C_CASE kCases[] = {
        {"a blank in a name", [](C_X_WRITER* w) { w->AddFrame(C_X_WRITER::kRoot, "Two words"); }},
        {"an empty name", [](C_X_WRITER* w) { w->AddFrame(C_X_WRITER::kRoot, ""); }},
        {"a brace as a name", [](C_X_WRITER* w) { w->AddFrame(C_X_WRITER::kRoot, "{"); }},
        {"a repeated frame name",
         [](C_X_WRITER* w) {
             w->AddFrame(C_X_WRITER::kRoot, "A");
             w->AddFrame(C_X_WRITER::kRoot, "A");
         }},
        {"an unknown parent", [](C_X_WRITER* w) { w->AddFrame(7, "A"); }},
        {"a mesh in a skeleton frame",
         [](C_X_WRITER* w) { w->SetMesh(w->AddFrame(C_X_WRITER::kRoot, "BipArm"), Triangle()); }},
        {"a face outside the vertices",
         [](C_X_WRITER* w) {
             C_X_MESH m = Triangle();
             // The vertices are 0 to 2, so 3 is the first number outside.
             m.faces[0].v[2] = 3;
             w->SetMesh(w->AddFrame(C_X_WRITER::kRoot, "A"), m);
         }},
        {"normals short of the vertices",
         [](C_X_WRITER* w) {
             C_X_MESH m = Triangle();
             // One normal for three vertices. No normals at all is accepted, as the skin test
             // above shows with the same triangle.
             m.normals = {{0, 0, 1}};
             w->SetMesh(w->AddFrame(C_X_WRITER::kRoot, "A"), m);
         }},
        {"an undefined material",
         [](C_X_WRITER* w) {
             C_X_MESH m = Triangle();
             m.materials = {"Nowhere"};
             w->SetMesh(w->AddFrame(C_X_WRITER::kRoot, "A"), m);
         }},
        {"a skin on an unknown bone",
         [](C_X_WRITER* w) {
             C_X_MESH m = Triangle();
             m.skin.push_back({"BipGhost", {0}, {1}, C_MATRIX::Identity()});
             w->SetMesh(w->AddFrame(C_X_WRITER::kRoot, "A"), m);
         }},
        {"a fifth influence of a vertex",
         [](C_X_WRITER* w) {
             C_X_MESH m = Triangle();
             // Five bones of weight 0.2 on vertex 0 add up to 1, so the number of influences is
             // what is wrong and not their sum. The frames are added first, so the bone names are
             // known.
             for (const char* b : {"B1", "B2", "B3", "B4", "B5"}) {
                 w->AddFrame(C_X_WRITER::kRoot, b);
                 m.skin.push_back({b, {0}, {0.2f}, C_MATRIX::Identity()});
             }
             w->SetMesh(w->AddFrame(C_X_WRITER::kRoot, "A"), m);
         }},
        {"a texture name ending in a backslash",
         [](C_X_WRITER* w) {
             C_X_MATERIAL m;
             m.name = "M";
             // The name is Maps followed by one backslash, which would stand right before the
             // closing quote in the text.
             m.texture = "Maps\\";
             w->AddMaterial(m);
         }},
        {"a mesh for an unknown frame", [](C_X_WRITER* w) { w->SetMesh(3, Triangle()); }},
        {"keys for an unknown frame",
         [](C_X_WRITER* w) {
             C_X_ANIMATION a;
             a.frame = "Nobody";
             w->AddAnimation(a);
         }},
    };
    for (const C_CASE& c : kCases) {
        // A new writer for each case, so that an earlier refusal cannot be the reason for a later
        // one.
        C_X_WRITER w;
        c.build(&w);
        // A marker to show that a refused Text leaves the caller's string alone and does not hand
        // out half a file.
        std::string text = "untouched";
        EXPECT_FALSE(w.Text(&text)) << c.what;
        EXPECT_EQ(text, "untouched") << c.what;
    }
}

}  // namespace
