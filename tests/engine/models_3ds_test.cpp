/*
 * Feeds the 3DS reader whole files held in memory and checks the node tree it returns. Small
 * helpers build nested chunks as byte strings, Read runs the reader, and Find picks nodes out of
 * the tree by name. One group of tests loads a stored model before each test; the others mostly
 * craft their input, including counts, lengths and links that do not fit. The returned root owns
 * the tree, so nodes, meshes and tracks are inspected only while it is held in a local or in the
 * fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_track.h"
#include "engine/formats/model_3ds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "io/warnings.h"
#include "tests/engine/models_test_support.h"

namespace {

using namespace models_test;

// Reads BYTES as the file PATH in CONTEXT; by default in one without a view, where no texture
// can be made.
C_ROOT Read(const std::string& bytes, const char* path = "models\\test.3ds",
            C_RENDER_CONTEXT* context = nullptr) {
    // The fallback context ends with this call while the returned tree lives on. A test that looks
    // at textures passes its own context, which has to outlive the tree.
    C_RENDER_CONTEXT noView;
    return C_ROOT(Read3dsModel(context ? *context : noView, Bytes(bytes),
                               static_cast<uint32_t>(bytes.size()), path));
}

C_GRO3D* Find(C_GRO3D* root, const char* name) {
    return root->FindGRO3DByName(name);
}

// The tolerance leaves room for expected values written with three decimals, such as 0.866 for the
// cosine of 30 degrees.
void ExpectVector(const C_VECTOR3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

// Writes a 16-bit count and then three floats per point. The count follows from the list, so tests
// that need a wrong count build the chunk by hand.
std::string Vertices(const std::vector<C_VECTOR3>& points) {
    std::string out = U16(static_cast<uint16_t>(points.size()));
    for (const C_VECTOR3& p : points) {
        out += Floats({p.x, p.y, p.z});
    }
    return Chunk(0x4110, {out});
}

// Each face takes four 16-bit words, three vertex indices and a word left at 0. The subchunks come
// after the list but inside the face chunk, which is where material groups and smoothing masks
// belong.
std::string Faces(const std::vector<C_FACE>& faces, std::initializer_list<std::string> subchunks) {
    std::string out = U16(static_cast<uint16_t>(faces.size()));
    for (const C_FACE& f : faces) {
        out += U16(f.v[0]) + U16(f.v[1]) + U16(f.v[2]) + U16(0);
    }
    for (const std::string& s : subchunks) {
        out += s;
    }
    return Chunk(0x4120, {out});
}

// The numbers are indices into the enclosing face list and are not checked here, so a test can
// name a face that does not exist.
std::string FaceMaterial(const char* material, std::initializer_list<uint16_t> faces) {
    std::string out = Name(material) + U16(static_cast<uint16_t>(faces.size()));
    for (uint16_t f : faces) {
        out += U16(f);
    }
    return Chunk(0x4130, {out});
}

// Sets a name and a diffuse colour only, the colour as three bytes inside its own nested chunk.
std::string Material(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    return Chunk(0xAFFF, {Chunk(0xA000, {Name(name)}),
                          Chunk(0xA020, {Chunk(0x0011, {U8(r) + U8(g) + U8(b)})})});
}

// A file of one object NAME whose triangle mesh holds PARTS, after the materials.
std::string Model(const char* name, std::initializer_list<std::string> parts,
                  const std::string& materials = "") {
    // The materials go in front of the object, so they have been read by the time a face group
    // refers to one by name. An empty string adds no bytes.
    return Chunk(0x4D4D,
                 {Chunk(0x3D3D, {materials, Chunk(0x4000, {Name(name), Chunk(0x4100, parts)})})});
}

const std::vector<C_VECTOR3> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// The two triangles share the diagonal from 0 to 2 and are wound alike, so both have the normal
// (0, 0, 1).
const std::vector<C_FACE> kQuadFaces = {{{0, 1, 2}}, {{0, 2, 3}}};

// ---- the fixture: material, smoothing groups, camera and keyframer --------------------------

class Tent3dsTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use m_tent
    // and its mesh without checking them again.
    void SetUp() override {
        m_root = Read(ReadFixture("tent.3ds"), "levels\\models\\tent.3ds");
        ASSERT_NE(m_root, nullptr);
        m_tent = Find(m_root.get(), "Tent");
        ASSERT_NE(m_tent, nullptr);
        ASSERT_NE(m_tent->Mesh(), nullptr);
    }
    C_ROOT m_root;
    // Borrowed from the tree that m_root owns; valid only as long as m_root is.
    C_GRO3D* m_tent = nullptr;
};

TEST_F(Tent3dsTest, KeyframerBuildsTheHierarchy) {
    C_GRO3D* dummy = Find(m_root.get(), "$$$DUMMY");
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->Parent(), m_root.get());
    EXPECT_EQ(m_tent->Parent(), dummy);  // parent index 0: the node of hierarchy position 0
    ASSERT_NE(Find(m_root.get(), "Camera01"), nullptr);
    EXPECT_EQ(Find(m_root.get(), "Camera01")->Parent(), m_root.get());
    // Owner and parent are different links: the tent hangs below the dummy but is still owned by
    // the root.
    EXPECT_EQ(m_tent->Owner(), m_root.get());
}

TEST_F(Tent3dsTest, WholeMeshMaterialAndCornerCoordinates) {
    const C_MESH* mesh = m_tent->Mesh();
    EXPECT_EQ(m_tent->ExtraMeshes(), nullptr);  // the group lists every face
    EXPECT_EQ(mesh->Positions().size(), 10u);
    EXPECT_EQ(mesh->Faces().size(), 3u);
    // Coordinates are kept per face corner, not per vertex: 3 faces of 3 corners give 9, while
    // there are 10 positions. The index is face * 3 + corner, so entry 4 below is corner 1 of face
    // 1.
    ASSERT_EQ(mesh->TexCoords(0).size(), 9u);
    // Corner 1 of face 0 is vertex 1: u = 0.5, v = 1 - 0.
    EXPECT_FLOAT_EQ(mesh->TexCoords(0)[1].x, 0.5f);
    EXPECT_FLOAT_EQ(mesh->TexCoords(0)[1].y, 1.0f);
    // Face 1 is stored as written (3, 5, 4): its second corner is vertex 5 (u 0.933, v 1 - 0).
    EXPECT_EQ(mesh->Faces()[1].v[1], 5);
    EXPECT_NEAR(mesh->TexCoords(0)[4].x, 0.933f, 1e-4f);

    const C_MATERIAL* material = mesh->Material();
    ASSERT_NE(material, nullptr);
    const C_DEVICE_MATERIAL& d = material->Data();
    EXPECT_EQ(d.diffuse, (C_COLOR_VALUE{1, 0, 0, 1}));
    EXPECT_NEAR(d.ambient.r, 0.2f, 1e-6f);
    EXPECT_EQ(d.ambient.a, 1.0f);
    EXPECT_EQ(d.specular, (C_COLOR_VALUE{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(d.power, 16.0f);
    EXPECT_TRUE(material->HasSpecular());
    EXPECT_EQ(m_root->OwnedMaterials().size(), 1u);
}

TEST_F(Tent3dsTest, SmoothingGroupsMergeNearFacesOnly) {
    const std::vector<C_VECTOR3>& n = m_tent->Mesh()->Normals();
    ASSERT_EQ(n.size(), 10u);
    ExpectVector(n[0], 0, 0, 1);
    // Vertices 1 and 3 share a position; their faces are 30 degrees apart: both get the mean.
    const float len = std::sqrt(0.25f + 1.866f * 1.866f);
    // The sum of the face normals (0, 0, 1) and (-0.5, 0, 0.866) is (-0.5, 0, 1.866), whose length
    // is about 1.932, so the shared normal is about (-0.259, 0, 0.966).
    ExpectVector(n[1], -0.5f / len, 0, 1.866f / len);
    ExpectVector(n[3], -0.5f / len, 0, 1.866f / len);
    // Vertices 5 and 6 share a position; their faces are 60 degrees apart: each keeps its own.
    ExpectVector(n[5], -0.5f, 0, 0.866f);
    ExpectVector(n[6], -1, 0, 0);
    ExpectVector(n[9], 0, 0, 0);  // used by no face
}

TEST_F(Tent3dsTest, PivotMovesTheVerticesAndTracksFollowTheKeys) {
    // Pivot (0.5, 0, 0): every vertex moves by (-0.5, -0, -0).
    ExpectVector(m_tent->Mesh()->Positions()[1], 0.5f, 0, 0);

    const C_ANIM_TRACK* track = m_tent->Animation().track;
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->firstKey, 0);
    EXPECT_EQ(track->lastKey, 30);
    ASSERT_EQ(track->positionKeys.size(), 2u);
    ExpectVector(track->positionKeys[0].value, 1, 3, 2);
    EXPECT_EQ(track->positionKeys[1].time, 30);
    ExpectVector(track->positionKeys[1].value, 4, 6, 5);  // after two spline values
    ASSERT_EQ(track->rotationKeys.size(), 2u);
    // Position and rotation keys stay in separate lists and are combined when sampled; they are
    // not turned into matrix keys.
    EXPECT_TRUE(track->matrixKeys.empty());
    // The second key turns a quarter about the file's z, the engine's y; sampled there, the
    // pose has that rotation and the position key's translation together.
    C_MATRIX expected = MatrixRotationY(1.5707964f);
    expected.SetTranslation({4, 6, 5});
    C_MATRIX pose = C_MATRIX::Identity();
    track->SampleAt(30, 0.0f, &pose);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(pose.m[r][c], expected.m[r][c], 1e-5f) << r << c;
        }
    }
    // Frame 15 is half-way between the keys at 0 and 30, and each coordinate is the plain mean: (1
    // + 4) / 2 = 2.5, (3 + 6) / 2 = 4.5, (2 + 5) / 2 = 3.5.
    track->SampleAt(15, 0.0f, &pose);
    ExpectVector(pose.Translation(), 2.5f, 4.5f, 3.5f);
    // Frame 0 sets the node's own placement.
    ExpectVector(m_tent->LocalMatrix().Translation(), 1, 3, 2);
    // This entry is the cosine of a turn about y, so 1 means that the node starts without the
    // quarter turn of the second key.
    EXPECT_FLOAT_EQ(m_tent->LocalMatrix().m[0][0], 1.0f);
}

TEST_F(Tent3dsTest, CameraOfFiftyMillimetresSeesFortyEightDegrees) {
    C_CAMERA* camera = FindCamera(m_root.get());
    ASSERT_NE(camera, nullptr);
    const C_MATRIX& p = camera->Projection();
    // The first diagonal entry is 1 / tan(half the horizontal angle), so the arc tangent of its
    // inverse, doubled, gives the full angle. For 48 degrees the entry is about 2.246.
    const float horizontal = 2.0f * std::atan(1.0f / p.m[0][0]);
    EXPECT_NEAR(horizontal / 0.017453292f, 48.0f, 1e-3f);
    // The ratio of the two scales is width over height, here 4:3, so the 48 degrees are the
    // horizontal angle and the vertical one is smaller.
    EXPECT_NEAR(p.m[1][1] / p.m[0][0], 1.3333334f, 1e-5f);
    // Position (0, -10, 2) of the file is (0, 2, -10): it looks along +z at the origin.
    ExpectVector(camera->Position(), 0, 2, -10);
}

// ---- material groups --------------------------------------------------------------------------

TEST(Model3dsTest, PartialMaterialGroupsBecomeExtraMeshes) {
    const std::string materials = Material("Red", 255, 0, 0) + Material("Blue", 0, 0, 255);
    // Neither usable group covers both faces, so the quad is split. The groups name face 1, then
    // face 0, then the missing face 7, which also shows that the meshes follow the order of the
    // groups and not that of the faces.
    const C_ROOT root = Read(Model(
        "Quad",
        {Vertices(kQuad), Faces(kQuadFaces, {FaceMaterial("Red", {1}), FaceMaterial("Blue", {0}),
                                             FaceMaterial("Red", {7})})},
        materials));
    ASSERT_NE(root, nullptr);
    C_GRO3D* quad = Find(root.get(), "Quad");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Mesh(), nullptr);  // the groups carry the faces
    ASSERT_NE(quad->ExtraMeshes(), nullptr);
    ASSERT_EQ(quad->ExtraMeshes()->Count(), 2);  // face 7 does not exist: no third mesh
    const C_MESH* red = quad->ExtraMeshes()->At(0);
    const C_MESH* blue = quad->ExtraMeshes()->At(1);
    ASSERT_EQ(red->Faces().size(), 1u);
    // The red group holds only face 1, which is (0, 2, 3). Its last index is still 3 because group
    // meshes keep all vertices of the object and do not renumber them.
    EXPECT_EQ(red->Faces()[0].v[2], 3);
    EXPECT_EQ(red->Material()->Data().diffuse, (C_COLOR_VALUE{1, 0, 0, 1}));
    EXPECT_EQ(blue->Material()->Data().diffuse, (C_COLOR_VALUE{0, 0, 1, 1}));
    EXPECT_EQ(red->Positions().size(), 4u);
    ASSERT_EQ(red->Normals().size(), 4u);
    ExpectVector(red->Normals()[0], 0, 0, 1);
    EXPECT_EQ(root->OwnedMaterials().size(), 2u);
}

TEST(Model3dsTest, UnknownMaterialLeavesTheGroupWithoutOne) {
    const C_ROOT root =
        Read(Model("Quad", {Vertices(kQuad), Faces(kQuadFaces, {FaceMaterial("Gone", {0, 1})})}));
    C_GRO3D* quad = Find(root.get(), "Quad");
    // The group lists every face, so the geometry becomes the node's main mesh even though the
    // material name is found nowhere.
    ASSERT_NE(quad->Mesh(), nullptr);
    EXPECT_EQ(quad->Mesh()->Material(), nullptr);
}

TEST(Model3dsTest, DifferentSmoothingGroupsStayApart) {
    // Two faces folded 30 degrees along a shared edge whose vertices are split.
    const std::vector<C_VECTOR3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                                           {1, 0, 0}, {1, 1, 0}, {1.866f, 0, 0.5f}};
    const std::vector<C_FACE> faces = {{{0, 1, 2}}, {{3, 5, 4}}};
    struct C_CASE {
        // The smoothing mask of the second face; the first face has 0b1 in every case.
        uint32_t secondMask;
        float expectedZ;  // of vertex 1's normal
    };
    // The height of the averaged normal, 1.866 / 1.932 or about 0.966; a face that stays apart
    // keeps 1.
    const float mean = 1.866f / std::sqrt(0.25f + 1.866f * 1.866f);
    // The masks must be equal for the normals to be averaged. 0b11 shares a bit with the first
    // face's 0b1 and still stays apart, just like 0b10, which shares none.
    for (const C_CASE& c : {C_CASE{0b1, mean}, C_CASE{0b10, 1.0f}, C_CASE{0b11, 1.0f}}) {
        const C_ROOT root =
            Read(Model("Fold", {Vertices(points),
                                Faces(faces, {Chunk(0x4150, {U32(0b1) + U32(c.secondMask)})})}));
        const C_MESH* mesh = Find(root.get(), "Fold")->Mesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_NEAR(mesh->Normals()[1].z, c.expectedZ, 1e-4f) << "mask " << c.secondMask;
    }
    // Without a smoothing list no position is shared.
    const C_ROOT flat = Read(Model("Fold", {Vertices(points), Faces(faces, {})}));
    EXPECT_NEAR(Find(flat.get(), "Fold")->Mesh()->Normals()[1].z, 1.0f, 1e-4f);
}

TEST(Model3dsTest, LocalMatrixBringsVerticesIntoObjectSpace) {
    // Three axes of three floats and then the origin. The axes are the unit axes, so only the
    // origin matters: (11, 21, 31) less (10, 20, 30) is (1, 1, 1).
    const std::string matrix = Chunk(0x4160, {Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30})});
    const C_ROOT root = Read(Model("Moved", {Vertices({{11, 21, 31}}), matrix}));
    const C_GRO3D* node = Find(root.get(), "Moved");
    ASSERT_NE(node->Mesh(), nullptr);
    ExpectVector(node->Mesh()->Positions()[0], 1, 1, 1);
    // The matrix is used up on the vertices and does not become the placement of the node;
    // otherwise the offset would be counted in both places.
    EXPECT_EQ(node->LocalMatrix(), C_MATRIX::Identity());
}

TEST(Model3dsTest, TextureNamesAreSearchedInOrder) {
    // The extension becomes .bmp whatever its case. The bare name is tried first, then the model's
    // folder, then the TGA and BMP folders beside it.
    const std::vector<std::string> expected = {"wall.bmp", "data\\models\\wall.bmp",
                                               "data\\models\\..\\TGA\\wall.bmp",
                                               "data\\models\\..\\BMP\\wall.bmp"};
    EXPECT_EQ(Texture3dsCandidates("data\\models\\house.3ds", "wall.GIF"), expected);
    // A model path without a folder leaves only the bare name, and the .tga extension is kept.
    EXPECT_EQ(Texture3dsCandidates("house.3ds", "wall.tga"), std::vector<std::string>{"wall.tga"});
    EXPECT_EQ(Texture3dsCandidates("a/b.3ds", "gif").front(), "gif");  // no extension
}

// With a view, the first candidate in the texture cache is the one used.
TEST(Model3dsTest, MaterialTextureComesFromTheFirstCandidateFound) {
    // Declared before the textures and the root, so it is destroyed after them.
    C_RENDER_CONTEXT context;
    // The recording device lets a view exist without a window or an OpenGL context.
    ASSERT_NE(context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
              nullptr);
    const std::string bmp = TinyBmp();
    // For a model in "scene" these two names are the third and fourth candidates. Both are in the
    // cache and the first two are not, so the third has to win.
    TM_REF<C_TEXTURE> tga = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::FromMemory(context, "scene\\..\\TGA\\canvas.bmp", Bytes(bmp), bmp.size()));
    TM_REF<C_TEXTURE> last = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::FromMemory(context, "scene\\..\\BMP\\canvas.bmp", Bytes(bmp), bmp.size()));
    ASSERT_NE(tga, nullptr);
    {
        // The inner block destroys the root before the last count is taken.
        const C_ROOT root = Read(ReadFixture("tent.3ds"), "scene\\tent.3ds", &context);
        const C_MESH* mesh = Find(root.get(), "Tent")->Mesh();
        EXPECT_EQ(mesh->Texture(0), tga.Get());
        // The counts are what is tested: ours, the root's and the mesh's.
        EXPECT_EQ(tga->RefCount(), 3);
    }
    // Both references taken during reading went away with the tree; only the test's own is left.
    EXPECT_EQ(tga->RefCount(), 1);
}

TEST(Model3dsTest, PositionRotationAndScaleTracksCombine) {
    const C_ROOT root = Read(ReadFixture("scaled_box.3ds"));
    ASSERT_NE(root, nullptr);
    const C_ANIM_TRACK* track = Find(root.get(), "Box")->Animation().track;
    ASSERT_NE(track, nullptr);
    // Half-way: turned an eighth about y, scaled by 1.5, moved half-way from (1, 3, 2) to
    // (1, 13, 2).
    C_MATRIX pose = C_MATRIX::Identity();
    track->SampleAt(5, 0.0f, &pose);
    const C_MATRIX turn = MatrixRotationY(0.7853982f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // An even scale multiplies all nine entries of the rotation part, so each must be 1.5
            // times that of the pure turn.
            EXPECT_NEAR(pose.m[r][c], 1.5f * turn.m[r][c], 1e-5f) << r << c;
        }
    }
    // The position is not affected by the scale: only y changes between the keys, and (3 + 13) / 2
    // = 8.
    ExpectVector(pose.Translation(), 1, 8, 2);
}

// ---- bad input --------------------------------------------------------------------------------

TEST(Model3dsTest, WarningsTellWhatIsSkippedAndAFileOfAnotherKindIsRefused) {
    // The face list announces 5 faces and holds one. Used as the mesh of "Box", its data begins at
    // 6 + 6 + 6 + 4 + 6 + 44 + 6 + 2 = 80: four headers with the name after the third, the vertex
    // chunk, then the face chunk's header and count. That is the offset the warning gives.
    const std::string triangle = Chunk(0x4110, {U16(3), Floats({0, 0, 0, 1, 0, 0, 0, 1, 0})}) +
                                 Chunk(0x4120, {U16(5), U16(0) + U16(1) + U16(2) + U16(0)});
    struct {
        std::string bytes;
        const char* warning;
    } const cases[] = {
        {Chunk(0x4D4D, {Chunk(0x5555, {U32(0)})}),
         "f.3ds: offset 6: unknown chunk 5555 of 10 bytes skipped"},
        {Chunk(0x4D4D, {Chunk(0x3D3D, {Chunk(0x4000, {Name("Box"), Chunk(0x4100, {triangle})})})}),
         "f.3ds: offset 80: face list: the count 5 is larger than the 1 that follow"},
        {Chunk(0x4D4D, {U16(0x4000)}), "f.3ds: offset 6: the block ends inside a chunk header"},
        {"", "f.3ds: not a 3DS file: it does not begin with the main chunk 4D4D"},
        {Chunk(0x3D3D, {}), "f.3ds: not a 3DS file: it does not begin with the main chunk 4D4D"},
    };
    for (const auto& c : cases) {
        C_WARNING_LIST list;
        {
            // Warnings go to the list while the scope lives. The inner block ends it before the
            // text is compared.
            const C_WARNING_SCOPE scope(&list);
            Read(c.bytes, "f.3ds");
        }
        // Comparing the whole text also proves that the reader gave this one warning and no other.
        EXPECT_EQ(list.Text(), std::string(c.warning) + "\n");
    }
    // The chunks of the layout that are skipped on purpose are no unknown chunks.
    C_WARNING_LIST quiet;
    {
        const C_WARNING_SCOPE scope(&quiet);
        Read(ReadFixture("tent.3ds"));
    }
    EXPECT_EQ(quiet.Text(), "");
}

TEST(Model3dsTest, NotAModel) {
    EXPECT_EQ(Read(""), nullptr);
    // The length is given because the bytes include zeros. Five bytes are one short of a chunk
    // header, which is a 2-byte id and a 4-byte length.
    EXPECT_EQ(Read(std::string("\x4D\x4D\x06\x00\x00", 5)), nullptr);
    EXPECT_EQ(Read(Chunk(0x3D3D, {})), nullptr);
    C_RENDER_CONTEXT noView;
    // A null buffer is refused even with a length of 100, and the null path does no harm on the
    // way.
    EXPECT_EQ(Read3dsModel(noView, nullptr, 100, nullptr), nullptr);
    // A main chunk with nothing in it is still a model: the result is a root without content.
    EXPECT_NE(Read(Chunk(0x4D4D, {})), nullptr);
}

TEST(Model3dsTest, EveryCutOfTheFixtureReadsWhatItHolds) {
    const std::string file = ReadFixture("tent.3ds");
    ASSERT_GT(file.size(), 100u);
    size_t withMesh = 0;
    // Tries every proper prefix of the file. Below 6 bytes the main header is incomplete and
    // nothing is returned; from 6 on there is a root holding whatever could be read.
    for (size_t n = 0; n < file.size(); ++n) {
        const C_ROOT root = Read(file.substr(0, n));
        EXPECT_EQ(root == nullptr, n < 6) << n;
        if (root && Find(root.get(), "Tent") && Find(root.get(), "Tent")->Mesh()) {
            ++withMesh;
        }
    }
    // Makes sure that some of the cuts kept the tent's mesh, so the loop did not pass on empty
    // roots alone.
    EXPECT_GT(withMesh, 0u);
}

TEST(Model3dsTest, CountsAndLengthsThatDoNotFit) {
    struct C_CASE {
        const char* what;
        std::string file;
        size_t vertices;
        size_t faces;
    };
    // Announces 1000 vertices, but the six floats hold only two, and those two are kept.
    const std::string vertexCountTooLarge = Chunk(0x4110, {U16(1000) + Floats({1, 2, 3, 4, 5, 6})});
    const std::string faceCountTooLarge =
        Chunk(0x4120, {U16(500) + U16(0) + U16(1) + U16(2) + U16(0)});
    // The vertex list claims 4000 bytes; its parent ends after two vertices.
    const std::string pastParent = U16(0x4110) + U32(4000) + U16(3) + Floats({1, 2, 3, 4, 5, 6});
    // The second face names vertex 9 of a quad with 4 vertices and is dropped; the other two stay.
    const std::vector<C_FACE> badFaces = {{{0, 1, 2}}, {{0, 1, 9}}, {{3, 2, 1}}};
    // In the case of the chunk past its parent, the second vertex list replaces the quad's, hence
    // 2 vertices and not 4. A length of 3 is less than the 6-byte header and ends the reading of
    // that mesh, so the valid face list behind it is not reached and no face is left.
    const C_CASE cases[] = {
        {"vertex count past the data", Model("M", {vertexCountTooLarge}), 2, 0},
        {"face count past the data", Model("M", {Vertices(kQuad), faceCountTooLarge}), 4, 1},
        {"chunk past its parent", Model("M", {Vertices(kQuad), pastParent}), 2, 0},
        {"face indices past the vertices", Model("M", {Vertices(kQuad), Faces(badFaces, {})}), 4,
         2},
        {"chunk length below its header",
         Model("M", {Vertices(kQuad), U16(0x4120) + U32(3), Faces(kQuadFaces, {})}), 4, 0},
    };
    for (const C_CASE& c : cases) {
        const C_ROOT root = Read(c.file);
        ASSERT_NE(root, nullptr) << c.what;
        const C_GRO3D* node = Find(root.get(), "M");
        ASSERT_NE(node, nullptr) << c.what;
        ASSERT_NE(node->Mesh(), nullptr) << c.what;
        EXPECT_EQ(node->Mesh()->Positions().size(), c.vertices) << c.what;
        EXPECT_EQ(node->Mesh()->Faces().size(), c.faces) << c.what;
        // There is one normal for each vertex even when no face is left to give it a direction.
        EXPECT_EQ(node->Mesh()->Normals().size(), c.vertices) << c.what;
    }
}

TEST(Model3dsTest, MainChunkPastTheFileIsReadToItsEnd) {
    std::string file = Model("M", {Vertices(kQuad), Faces(kQuadFaces, {})});
    // Bytes 2 to 5 hold the main chunk's length. Claiming 1 GiB must neither fail nor read past
    // the buffer; the end of the data is the limit.
    file.replace(2, 4, U32(1u << 30));
    const C_ROOT root = Read(file);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Find(root.get(), "M")->Mesh()->Faces().size(), 2u);
}

TEST(Model3dsTest, DeepNestingAndKeyframerLoopsEnd) {
    std::string nested = Chunk(0x4D4D, {});
    // Wraps the file in itself 200 times. All that is asked of the reader is that it comes back
    // with a root.
    for (int i = 0; i < 200; ++i) {
        nested = Chunk(0x4D4D, {nested});
    }
    EXPECT_NE(Read(nested), nullptr);

    // Objects A and B naming each other as parent: the second attachment would make a cycle.
    auto node = [](const char* name, uint16_t index, int16_t parent) {
        // Builds one keyframer node from its index and its header. The parent goes out as 16 bits,
        // so a negative number would be written in two's complement.
        return Chunk(
            0xB002,
            {Chunk(0xB030, {U16(index)}),
             Chunk(0xB010, {Name(name) + U16(0) + U16(0) + U16(static_cast<uint16_t>(parent))})});
    };
    const std::string objects =
        Chunk(0x3D3D, {Chunk(0x4000, {Name("A")}), Chunk(0x4000, {Name("B")})});
    // A names B as its parent, B names A, and then A names B again. The result must be a plain
    // chain from the root to A to B. The position track lies beside the nodes, not inside one, and
    // goes to the node read last, which is A.
    const C_ROOT root = Read(Chunk(
        0x4D4D,
        {objects, Chunk(0xB000, {node("A", 1, 2), node("B", 2, 1), node("A", 1, 2),
                                 Chunk(0xB020, {std::string(10, '\0') + U32(0x7FFFFFFF)})})}));
    ASSERT_NE(root, nullptr);
    C_GRO3D* a = Find(root.get(), "A");
    C_GRO3D* b = Find(root.get(), "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Parent(), root.get());
    EXPECT_EQ(b->Parent(), a);
    // The track announced 2^31 keys and held none.
    ASSERT_NE(a->Animation().track, nullptr);
    EXPECT_TRUE(a->Animation().track->positionKeys.empty());
}

TEST(Model3dsTest, KeyframerChainsStopAtTheTreeDepthLimit) {
    std::string nodes;
    // Node i names node i - 1 as its parent, which asks for one chain of 400 links. For node 0 the
    // parent is -1, written as 0xFFFF.
    for (int i = 0; i < 400; ++i) {
        nodes += Chunk(
            0xB002,
            {Chunk(0xB030, {U16(static_cast<uint16_t>(i))}),
             Chunk(0xB010, {Name("N") + U16(0) + U16(0) + U16(static_cast<uint16_t>(i - 1))})});
    }
    const C_ROOT root = Read(Chunk(0x4D4D, {Chunk(0xB000, {nodes})}));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->OwnedChildren(), nullptr);
    // The limit costs no nodes: all 400 are still owned by the root, whatever their parent has
    // become.
    EXPECT_EQ(root->OwnedChildren()->Count(), 400);
    int deepest = 0;
    for (const C_NODE* node : *root->OwnedChildren()) {
        int depth = 0;
        // Counts the node itself and every ancestor up to the root, so a direct child of the root
        // has depth 2.
        for (const C_NODE* n = node; n; n = n->Parent()) {
            ++depth;
        }
        deepest = std::max(deepest, depth);
    }
    EXPECT_GT(deepest, 200);
    // With the root counted, 257 means at most 256 nodes below it on one path. The check before it
    // shows that the chain was really built and not flattened.
    EXPECT_LE(deepest, 257);
}

// Found by fuzzing: an object block inside a triangle mesh ended the outer object's reading.
TEST(Model3dsTest, ObjectNestedInAMeshKeepsTheMeshWithItsObject) {
    const C_ROOT root = Read(Chunk(
        0x4D4D,
        {Chunk(0x3D3D, {Chunk(0x4000, {Name("Outer"), Chunk(0x4100, {Vertices(kQuad),
                                                                     Chunk(0x4000, {Name("Inner")}),
                                                                     Faces(kQuadFaces, {})})})})}));
    ASSERT_NE(root, nullptr);
    const C_GRO3D* outer = Find(root.get(), "Outer");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outer->Mesh(), nullptr);
    // Both faces come after the nested object in the file, so reading must have gone on in the
    // outer mesh once the inner object had ended.
    EXPECT_EQ(outer->Mesh()->Faces().size(), 2u);
    ASSERT_NE(Find(root.get(), "Inner"), nullptr);
    EXPECT_EQ(Find(root.get(), "Inner")->Mesh(), nullptr);
}

// Found by fuzzing: with two mesh chunks in one object, the group meshes of the first took
// their normals from the second, which has other vertices.
TEST(Model3dsTest, GroupMeshesOfTwoChunksKeepTheirOwnNormals) {
    const std::vector<C_VECTOR3> triangle = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};  // faces -X
    // The red group covers only face 0 of the quad, which makes it an extra mesh. The second mesh
    // chunk then brings 3 other vertices to the same node.
    const C_ROOT root = Read(Chunk(
        0x4D4D,
        {Chunk(0x3D3D,
               {Material("Red", 255, 0, 0),
                Chunk(0x4000, {Name("Twice"),
                               Chunk(0x4100, {Vertices(kQuad),
                                              Faces(kQuadFaces, {FaceMaterial("Red", {0})})}),
                               Chunk(0x4100, {Vertices(triangle), Faces({{{0, 1, 2}}}, {})})})})}));
    ASSERT_NE(root, nullptr);
    const C_GRO3D* node = Find(root.get(), "Twice");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->ExtraMeshes(), nullptr);
    ASSERT_EQ(node->ExtraMeshes()->Count(), 1);
    const C_MESH* red = node->ExtraMeshes()->At(0);
    ASSERT_EQ(red->Positions().size(), 4u);
    ASSERT_EQ(red->Normals().size(), 4u);
    // The quad's own normal is +z, while the triangle of the second chunk faces -x, so a mix-up
    // would show here.
    ExpectVector(red->Normals()[0], 0, 0, 1);
}

TEST(Model3dsTest, CameraWithoutLensIsIgnored) {
    // Eight floats: the position, the target, the roll and last the lens, which is 0 here. The
    // angle of view is derived from the lens, so there is nothing to build a projection from.
    const std::string camera = Chunk(0x4700, {Floats({0, 0, 0, 1, 0, 0, 0, 0})});
    const C_ROOT root = Read(Chunk(0x4D4D, {Chunk(0x3D3D, {Chunk(0x4000, {Name("C"), camera})})}));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FindCamera(root.get()), nullptr);
}

}  // namespace
