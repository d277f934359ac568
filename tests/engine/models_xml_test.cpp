/*
 * Checks the XML mesh reader by giving it fixtures, hand-written text and damaged text, then
 * looking at the scene object it returns. The submeshes are found in that object's list of extra
 * meshes, and the tests compare their positions, faces, normals, texture coordinates and bone data
 * with known values. Bad input is expected to lose the unsound element and keep the rest, while
 * text in which no mesh opens gives a null root. The helpers own the root for the length of a
 * test, so mesh pointers taken from it are valid only while it lives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/model_xml.h"
#include "engine/render/mesh.h"
#include "engine/scene/gro3d.h"
#include "tests/engine/models_test_support.h"

namespace {

using namespace models_test;

// The length is passed along with the pointer, and the unique_ptr takes over the returned root, so
// a null result simply becomes an empty C_ROOT.
C_ROOT Read(const std::string& text) {
    return C_ROOT(ReadXmlMesh(text.data(), static_cast<uint32_t>(text.size())));
}

// Gives null when there is no root or no list of extra meshes. The index is not compared with the
// count here, so callers assert the count or the result first.
const C_MESH* Submesh(const C_ROOT& root, int i) {
    return root && root->ExtraMeshes() ? root->ExtraMeshes()->At(i) : nullptr;
}

// A submesh of three vertices around BODY (faces, skin, ...).
std::string OneSubmesh(const std::string& body, const char* texCoords = "0") {
    // BODY stands before the geometry, so faces and bone assignments come before the first vertex.
    // An index can therefore be judged only once the geometry has been read.
    return "<mesh><submeshes><submesh>" + body +
           "<geometry vertexcount=\"3\"><vertexbuffer positions=\"true\" normals=\"true\" "
           "texture_coords=\"" +
           texCoords +
           "\">"
           "<position x=\"0\" y=\"0\" z=\"0\"/><normal x=\"0\" y=\"0\" z=\"1\"/>"
           "<texcoord u=\"0\" v=\"0\"/>"
           "<position x=\"1\" y=\"0\" z=\"0\"/><normal x=\"0\" y=\"0\" z=\"1\"/>"
           "<texcoord u=\"1\" v=\"0\"/>"
           "<position x=\"0\" y=\"1\" z=\"0\"/><normal x=\"0\" y=\"0\" z=\"1\"/>"
           "<texcoord u=\"0\" v=\"1\"/>"
           "</vertexbuffer></geometry></submesh></submeshes></mesh>";
}

TEST(ModelXmlTest, SubmeshesOverSharedVerticesGetTheirFaces) {
    const C_ROOT root = Read(ReadFixture("shared.mesh.xml"));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->ExtraMeshes(), nullptr);
    ASSERT_EQ(root->ExtraMeshes()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const C_MESH* mesh = Submesh(root, i);
        // Both submeshes carry all four shared positions, although each has a single face.
        EXPECT_EQ(mesh->Positions().size(), 4u) << i;
        ASSERT_EQ(mesh->Faces().size(), 1u) << i;
        EXPECT_EQ(mesh->Normals().size(), 4u) << i;
        // Coordinates are held per face corner, not per vertex: one face gives 3, beside 4
        // positions.
        EXPECT_EQ(mesh->TexCoords(0).size(), 3u) << i;
        ASSERT_TRUE(mesh->HasSkin()) << i;
        // Four bone slots belong to each vertex, so 2 * 4 is the first slot of vertex 2.
        EXPECT_EQ(mesh->BoneIndices()[2 * 4], 1) << i;
    }
    EXPECT_EQ(Submesh(root, 1)->Faces()[0].v[2], 3);
}

TEST(ModelXmlTest, FixtureSubmeshesWithSkin) {
    const C_ROOT root = Read(ReadFixture("skinned.mesh.xml"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Mesh(), nullptr);
    ASSERT_NE(root->ExtraMeshes(), nullptr);
    ASSERT_EQ(root->ExtraMeshes()->Count(), 2);

    const C_MESH* skin = Submesh(root, 0);
    ASSERT_EQ(skin->Positions().size(), 4u);
    EXPECT_EQ(skin->Positions()[2], (C_VECTOR3{1, 2, 0}));
    ASSERT_EQ(skin->Faces().size(), 2u);
    EXPECT_EQ(skin->Faces()[1].v[1], 2);
    ASSERT_EQ(skin->Normals().size(), 4u);
    EXPECT_EQ(skin->Normals()[0], (C_VECTOR3{0, 0, -1}));
    // Per face corner: face 1 is (0, 2, 3), its last corner vertex 3's (0, 0).
    ASSERT_EQ(skin->TexCoords(0).size(), 6u);
    // Entry 4 is face 1, corner 1 (3 * 1 + 1), which is vertex 2.
    EXPECT_FLOAT_EQ(skin->TexCoords(0)[4].x, 1.0f);
    EXPECT_FLOAT_EQ(skin->TexCoords(0)[4].y, 0.0f);
    EXPECT_FLOAT_EQ(skin->TexCoords(0)[0].y, 1.0f);

    ASSERT_TRUE(skin->HasSkin());
    const std::vector<uint8_t>& bones = skin->BoneIndices();
    const std::vector<float>& weights = skin->BoneWeights();
    // Vertex 2: bones 1 and 0 as read, filled with bone 1 (its first) at weight 0.
    EXPECT_EQ(std::vector<uint8_t>(bones.begin() + 8, bones.begin() + 12),
              (std::vector<uint8_t>{1, 0, 1, 1}));
    // Weights are laid out like the bone indices: vertex times kBoneWeights, plus the slot.
    EXPECT_FLOAT_EQ(weights[2 * C_MESH::kBoneWeights + 0], 0.75f);
    EXPECT_FLOAT_EQ(weights[2 * C_MESH::kBoneWeights + 1], 0.25f);
    EXPECT_FLOAT_EQ(weights[2 * C_MESH::kBoneWeights + 2], 0.0f);
    // Vertex 3: one influence, repeated.
    EXPECT_EQ(std::vector<uint8_t>(bones.begin() + 12, bones.end()),
              (std::vector<uint8_t>{1, 1, 1, 1}));

    // texture_coords "2" gives no coordinates; normals "false" none either.
    const C_MESH* plain = Submesh(root, 1);
    EXPECT_EQ(plain->Positions().size(), 3u);
    EXPECT_TRUE(plain->TexCoords(0).empty());
    EXPECT_TRUE(plain->Normals().empty());
    EXPECT_FALSE(plain->HasSkin());
}

// The block words, attribute names and the value TRUE appear in mixed case. The face names its
// corners a, b and c where other tests use v1 to v3, and the positions flag sits on an element
// called x, yet the submesh must still be complete.
TEST(ModelXmlTest, WordsAreComparedWithoutCaseAndClosingMeshEnds) {
    const C_ROOT root = Read(
        "<MESH><SubMesh><Faces Count=\"1\"><FACE a=\"0\" b=\"1\" c=\"2\"/></Faces>"
        "<Geometry VertexCount=\"3\"><x Positions=\"TRUE\"/>"
        "<Position x=\"0\" y=\"0\" z=\"0\"/><Position x=\"1\" y=\"0\" z=\"0\"/>"
        "<Position x=\"0\" y=\"1\" z=\"0\"/></Geometry></SubMesh></MESH>"
        "<submesh>");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ExtraMeshes()->Count(), 1);  // the submesh after the end is not read
    EXPECT_EQ(Submesh(root, 0)->Faces().size(), 1u);

    // Block words before the mesh opens toggle nothing.
    const C_ROOT later =
        Read("<submesh/><faces/>" + OneSubmesh("<faces><face a=\"0\" b=\"1\" c=\"2\"/></faces>"));
    ASSERT_NE(later, nullptr);
    ASSERT_NE(later->ExtraMeshes(), nullptr);
    ASSERT_EQ(later->ExtraMeshes()->Count(), 1);
    EXPECT_EQ(Submesh(later, 0)->Faces().size(), 1u);
}

TEST(ModelXmlTest, BadInputIsReadAsFarAsItIsSound) {
    struct C_CASE {
        const char* what;
        std::string text;
        size_t positions;
        size_t faces;
        size_t normals;
    };
    // The expected counts show how far each fault reaches. A bad index or number costs only its
    // own face or position: 1e300 is past the largest float (about 3.4e38), so one of two
    // positions remains. A normal list of the wrong length is lost whole, since one normal cannot
    // serve two positions. The cut at 150 characters falls just after "<nor" of the first normal,
    // as the text up to the end of the first position is 146 long, so one position is kept.
    const C_CASE cases[] = {
        {"sound", OneSubmesh("<faces><face v1=\"0\" v2=\"1\" v3=\"2\"/></faces>"), 3, 1, 3},
        {"face index past the vertices",
         OneSubmesh("<faces><face v1=\"0\" v2=\"1\" v3=\"3\"/><face v1=\"2\" v2=\"1\" "
                    "v3=\"0\"/></faces>"),
         3, 1, 3},
        {"negative and fractional indices",
         OneSubmesh("<faces><face v1=\"-1\" v2=\"1\" v3=\"2\"/><face v1=\"0.5\" v2=\"1\" "
                    "v3=\"2\"/></faces>"),
         3, 0, 3},
        {"missing value drops the element",
         OneSubmesh("<faces><face v1=\"\" v2=\"1\" v3=\"2\"/><face v1=\"0\" v2=\"1\" "
                    "v3=\"2\"/></faces>"),
         3, 1, 3},
        {"value beyond the float range",
         "<mesh><submesh><geometry vertexcount=\"2\" positions=\"true\">"
         "<position x=\"1\" y=\"1e300\" z=\"3\"/><position x=\"4\" y=\"5\" z=\"6\"/>"
         "</geometry></submesh></mesh>",
         1, 0, 0},
        {"value that is no number", OneSubmesh("<faces><face v1=\"a\" v2=\"1\" v3=\"2\"/></faces>"),
         3, 0, 3},
        {"huge face count", OneSubmesh("<faces count=\"2000000000\"></faces>"), 3, 0, 3},
        {"positions beyond the vertex count",
         "<mesh><submesh><geometry vertexcount=\"1\" positions=\"true\" normals=\"true\">"
         "<position x=\"1\" y=\"2\" z=\"3\"/><position x=\"4\" y=\"5\" z=\"6\"/>"
         "</geometry></submesh></mesh>",
         1, 0, 0},
        {"normal count differs from the positions",
         "<mesh><submesh><geometry vertexcount=\"2\" positions=\"true\" normals=\"true\">"
         "<position x=\"1\" y=\"2\" z=\"3\"/><position x=\"4\" y=\"5\" z=\"6\"/>"
         "<normal x=\"0\" y=\"0\" z=\"1\"/></geometry></submesh></mesh>",
         2, 0, 0},
        {"missing value of the declaration",
         "<mesh><submesh><geometry vertexcount=\"\" positions=\"true\">"
         "<position x=\"1\" y=\"2\" z=\"3\"/></geometry></submesh></mesh>",
         0, 0, 0},
        {"cut in the middle", OneSubmesh("").substr(0, 150), 1, 0, 0},
    };
    for (const C_CASE& c : cases) {
        const C_ROOT root = Read(c.text);
        ASSERT_NE(root, nullptr) << c.what;
        const C_MESH* mesh = Submesh(root, 0);
        // The submesh must exist even when nothing in it could be used, as with the empty vertex
        // count, where all three sizes are 0.
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_EQ(mesh->Positions().size(), c.positions) << c.what;
        EXPECT_EQ(mesh->Faces().size(), c.faces) << c.what;
        EXPECT_EQ(mesh->Normals().size(), c.normals) << c.what;
    }
}

// Bone 300 does not fit the uint8_t indices and vertex 7 does not exist among three vertices, so
// both assignments go. Vertex 1 is given five influences for four slots, and the first four in
// reading order stay.
TEST(ModelXmlTest, BoneAssignmentsThatCannotBeStoredAreDropped) {
    const C_ROOT root = Read(
        OneSubmesh("<vertexboneassignment vertexindex=\"0\" boneindex=\"300\" weight=\"1\"/>"
                   "<vertexboneassignment vertexindex=\"7\" boneindex=\"1\" weight=\"1\"/>"
                   "<vertexboneassignment vertexindex=\"1\" boneindex=\"1\" weight=\"0.1\"/>"
                   "<vertexboneassignment vertexindex=\"1\" boneindex=\"2\" weight=\"0.2\"/>"
                   "<vertexboneassignment vertexindex=\"1\" boneindex=\"3\" weight=\"0.3\"/>"
                   "<vertexboneassignment vertexindex=\"1\" boneindex=\"4\" weight=\"0.3\"/>"
                   "<vertexboneassignment vertexindex=\"1\" boneindex=\"5\" weight=\"0.1\"/>"));
    const C_MESH* mesh = Submesh(root, 0);
    ASSERT_TRUE(mesh->HasSkin());
    const std::vector<uint8_t>& bones = mesh->BoneIndices();
    EXPECT_EQ(std::vector<uint8_t>(bones.begin(), bones.begin() + 4),
              (std::vector<uint8_t>{0, 0, 0, 0}));  // bone 300 dropped: nothing stored
    EXPECT_EQ(std::vector<uint8_t>(bones.begin() + 4, bones.begin() + 8),
              (std::vector<uint8_t>{1, 2, 3, 4}));  // the fifth influence dropped
    // Slot 2 of vertex 1 still holds 0.3 as written. The four kept weights add up to 0.9, so
    // scaling them to a sum of 1 would have given 0.333 here.
    EXPECT_FLOAT_EQ(mesh->BoneWeights()[C_MESH::kBoneWeights + 2], 0.3f);
}

TEST(ModelXmlTest, NoMeshOrTooLongToken) {
    EXPECT_EQ(Read(""), nullptr);
    // Blocks outside a mesh element do not create a root, so the result is null and not an empty
    // object.
    EXPECT_EQ(Read("<submesh><faces/></submesh>"), nullptr);
    EXPECT_EQ(ReadXmlMesh(nullptr, 10), nullptr);
    // A token of kMaxXmlToken characters ends the reading before the mesh opens.
    EXPECT_EQ(Read(std::string(kMaxXmlToken, 'a') + " <mesh>"), nullptr);
    // One character less is an acceptable token, and a bare mesh tag after it is enough for a
    // root. The two lines together pin the limit exactly.
    EXPECT_NE(Read(std::string(kMaxXmlToken - 1, 'a') + " <mesh>"), nullptr);
}

TEST(ModelXmlTest, EveryCutOfTheFixtureReads) {
    const std::string file = ReadFixture("skinned.mesh.xml");
    ASSERT_FALSE(file.empty());
    // Lengths 0, 7, 14 and so on split the text at varying places inside tags, names and numbers.
    for (size_t n = 0; n < file.size(); n += 7) {
        const C_ROOT root = Read(file.substr(0, n));
        // A cut before the mesh opens may give no root, and a later one no submesh; neither is a
        // failure here.
        if (root && root->ExtraMeshes()) {
            for (const C_MESH* mesh : *root->ExtraMeshes()) {
                for (const C_FACE& f : mesh->Faces()) {
                    for (uint16_t v : f.v) {
                        // Code that looks up a face's corners uses these numbers as positions in
                        // the vertex list, so an index equal to the size is already out of range.
                        // The message gives the cut length that failed.
                        EXPECT_LT(v, mesh->Positions().size()) << n;
                    }
                }
            }
        }
    }
}

}  // namespace
