// The text .x reader: hierarchy, meshes and materials, skins and bones, animation keys, and
// text that is cut or lies about its counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/animation/animation_track.h"
#include "engine/animation/bone.h"
#include "engine/formats/model_loader.h"
#include "engine/formats/xfile_reader.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/state_words.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"
#include "io/vz_codec.h"
#include "io/warnings.h"

namespace {

const std::string kDir = VORN_FIXTURES_DIR "/engine/x/";

// Binary mode keeps the bytes as they are on disk, line ends included. A file that cannot be
// opened gives an empty string and no error, which is why the cutting tests check for that first.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(kDir + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads TEXT in a context without a view (no textures are made).
std::unique_ptr<C_GRO3D> Parse(const std::string& text,
                               C_MODEL_PARTS parts = {.geometry = true, .animations = true}) {
    C_RENDER_CONTEXT noView;
    return std::unique_ptr<C_GRO3D>(
        ParseXText(noView, "model.x", text.data(), static_cast<uint32_t>(text.size()), parts));
}

C_NODE* ChildAt(C_NODE* node, int i) {
    return node->Children().At(i)->AsNode();
}

// The expected tree is A holding B and D, B holding C, then three more frames beside A. A closing
// brace of a material or normals block counted as the end of a frame would move the frames after
// it up a level.
TEST(XFileHierarchy, ParentsFollowBraceDepthAcrossMaterialAndNormalsBlocks) {
    C_RENDER_CONTEXT context;
    std::unique_ptr<C_GRO3D> root(
        LoadModel(context, (kDir + "hierarchy.x").c_str(), {.geometry = true}));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->Children().Count(), 4);
    EXPECT_STREQ(ChildAt(root.get(), 0)->Name(), "A");
    // A frame without a name gets this placeholder, so Name() still has something to return.
    EXPECT_STREQ(ChildAt(root.get(), 1)->Name(), "<unnamed>");
    EXPECT_STREQ(ChildAt(root.get(), 2)->Name(), "Bip01_Pelvis");
    EXPECT_STREQ(ChildAt(root.get(), 3)->Name(), "E");
    C_NODE* a = ChildAt(root.get(), 0);
    ASSERT_EQ(a->Children().Count(), 2);
    EXPECT_STREQ(ChildAt(a, 0)->Name(), "B");
    EXPECT_STREQ(ChildAt(a, 1)->Name(), "D");
    ASSERT_EQ(ChildAt(a, 0)->Children().Count(), 1);
    EXPECT_STREQ(ChildAt(ChildAt(a, 0), 0)->Name(), "C");
}

// The frame itself is kept for the skeleton, but nothing drawable hangs on it, neither as its mesh
// nor as an extra one.
TEST(XFileHierarchy, BipFramesLoadNoGeometry) {
    C_RENDER_CONTEXT context;
    std::unique_ptr<C_GRO3D> root(
        LoadModel(context, (kDir + "hierarchy.x").c_str(), {.geometry = true}));
    ASSERT_TRUE(root);
    C_GRO3D* bip = root->FindGRO3DByName("Bip01_Pelvis");
    ASSERT_NE(bip, nullptr);
    EXPECT_EQ(bip->Mesh(), nullptr);
    EXPECT_EQ(bip->ExtraMeshes(), nullptr);
}

// With several materials in the list, each used one gets a mesh of its own in ExtraMeshes, in the
// list's order, and Mesh() stays null. The four faces here split into 2, 1 and 1.
TEST(XFileMaterials, ListSplitsMeshByMaterialAndKeepsUsedMaterials) {
    C_RENDER_CONTEXT context;
    std::unique_ptr<C_GRO3D> root(
        LoadModel(context, (kDir + "hierarchy.x").c_str(), {.geometry = true}));
    ASSERT_TRUE(root);
    C_GRO3D* d = root->FindGRO3DByName("D");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Mesh(), nullptr);
    ASSERT_NE(d->ExtraMeshes(), nullptr);
    ASSERT_EQ(d->ExtraMeshes()->Count(), 3);
    const C_MESH* red = d->ExtraMeshes()->At(0);
    const C_MESH* blue = d->ExtraMeshes()->At(1);
    const C_MESH* ghost = d->ExtraMeshes()->At(2);
    ASSERT_EQ(red->Faces().size(), 2u);
    ASSERT_EQ(blue->Faces().size(), 1u);
    ASSERT_EQ(ghost->Faces().size(), 1u);
    ASSERT_NE(red->Material(), nullptr);
    EXPECT_FLOAT_EQ(red->Material()->Data().diffuse.r, 1.0f);
    ASSERT_NE(blue->Material(), nullptr);
    EXPECT_FLOAT_EQ(blue->Material()->Data().diffuse.b, 1.0f);
    // Specular and emissive take the face colour's alpha.
    EXPECT_FLOAT_EQ(blue->Material()->Data().specular.a, 0.5f);
    EXPECT_TRUE(blue->Material()->HasSpecular());
    // The third group's material could not be resolved. Its face is kept all the same, in a mesh
    // without a material.
    EXPECT_EQ(ghost->Material(), nullptr);
    // A quadrilateral keeps its first triangle (0, 1, 3).
    EXPECT_EQ(blue->Faces()[0].v[0], 0);
    EXPECT_EQ(blue->Faces()[0].v[1], 1);
    EXPECT_EQ(blue->Faces()[0].v[2], 3);
    // Per-corner coordinates follow the faces; normals are per vertex, last face wins.
    ASSERT_EQ(blue->TexCoords(0).size(), 3u);
    EXPECT_FLOAT_EQ(blue->TexCoords(0)[2].x, 1.0f);
    EXPECT_FLOAT_EQ(blue->TexCoords(0)[2].y, 1.0f);
    // A split mesh still has normals for the whole vertex set, 5 here, although it has only one
    // face.
    ASSERT_EQ(ghost->Normals().size(), 5u);
    EXPECT_FLOAT_EQ(ghost->Normals()[4].y, 1.0f);
    EXPECT_FLOAT_EQ(ghost->Normals()[0].y, 1.0f);  // face 2 overwrote face 0
    // The node owns the two materials that were found; the unresolved third adds nothing.
    EXPECT_EQ(root->OwnedMaterials().size(), 2u);
}

// The folder is what comes before the last slash or backslash, and the texture name is added to it
// unchanged, so a path may end up with both kinds of separator. A model path without a folder
// gives an empty string and not the bare name.
TEST(XFileTextures, NamesResolveAgainstTheFileFolder) {
    EXPECT_EQ(C_XFILE_READER::TexturePath("..\\Data\\Base\\Zimpet\\body.x", "skin.png"),
              "..\\Data\\Base\\Zimpet\\skin.png");
    EXPECT_EQ(C_XFILE_READER::TexturePath("/data/x/body.x", "tex\\blue.png"),
              "/data/x/tex\\blue.png");
    EXPECT_EQ(C_XFILE_READER::TexturePath("body.x", "skin.png"), "");
}

// A frame named by a skin becomes a bone node, which is not drawable any more. The skeleton is
// placed before the other children, so a walk over the tree meets the bones before the mesh that
// they move.
TEST(XFileSkin, BonesReplaceFramesAndSkeletonComesFirst) {
    C_RENDER_CONTEXT context;
    std::unique_ptr<C_GRO3D> root(
        LoadModel(context, (kDir + "character.x").c_str(), {.geometry = true, .animations = true}));
    ASSERT_TRUE(root);
    C_NODE* scene = ChildAt(root.get(), 0);
    ASSERT_EQ(scene->Children().Count(), 2);
    C_NODE* first = ChildAt(scene, 0);
    EXPECT_STREQ(first->Name(), "Hips");
    ASSERT_NE(first->AsBone(), nullptr);
    EXPECT_EQ(first->AsGRO3D(), nullptr);
    // Bones are numbered from 0, and the vertices refer to them by these numbers: Hips is 0 and
    // Spine is 1.
    EXPECT_EQ(first->AsBone()->BoneIndex(), 0u);
    C_NODE* spine = ChildAt(first, 0);
    ASSERT_NE(spine->AsBone(), nullptr);
    EXPECT_EQ(spine->AsBone()->BoneIndex(), 1u);
    ASSERT_TRUE(spine->AsBone()->HasOffsetMatrix());
    // The offset's -1 undoes the +1 that the local matrix puts the bone at.
    EXPECT_FLOAT_EQ(spine->AsBone()->OffsetMatrix().m[3][1], -1.0f);
    EXPECT_FLOAT_EQ(spine->LocalMatrix().m[3][1], 1.0f);

    C_GRO3D* body = root->FindGRO3DByName("Body");
    ASSERT_NE(body, nullptr);
    C_MESH* mesh = body->Mesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->HasSkin());
    // Three weights are stored for each vertex against four bone numbers, so vertex V starts at V
    // * 4 in the indices and at V * 3 in the weights.
    EXPECT_EQ(mesh->States().vertexBlend, 3 | state_word::kVertexBlendIndexed);
    // Vertex 2 has two influences, filled to four with the first bone and weight 0.
    const auto& idx = mesh->BoneIndices();
    EXPECT_EQ(idx[2 * 4 + 0], 0);
    EXPECT_EQ(idx[2 * 4 + 1], 1);
    EXPECT_EQ(idx[2 * 4 + 2], 0);
    EXPECT_EQ(idx[2 * 4 + 3], 0);
    EXPECT_FLOAT_EQ(mesh->BoneWeights()[2 * 3 + 1], 0.5f);
    EXPECT_FLOAT_EQ(mesh->BoneWeights()[2 * 3 + 2], 0.0f);
    // Vertex 4 only has Spine.
    EXPECT_EQ(idx[4 * 4 + 0], 1);
    EXPECT_EQ(idx[4 * 4 + 3], 1);
    ASSERT_NE(mesh->Material(), nullptr);
}

// Reads the same character as the skin test, but with the geometry left out: the frames stay plain
// nodes and still get their tracks.
TEST(XFileAnimation, KeysOfEachTypeAndTrackLength) {
    C_RENDER_CONTEXT context;
    std::unique_ptr<C_GRO3D> root(
        LoadModel(context, (kDir + "character.x").c_str(), {.animations = true}));
    ASSERT_TRUE(root);
    C_NODE* hips = root->FindByName("Hips");
    C_NODE* spine = root->FindByName("Spine");
    ASSERT_NE(hips, nullptr);
    ASSERT_NE(spine, nullptr);
    // Geometry off: no skin, so no bones either.
    EXPECT_EQ(hips->AsBone(), nullptr);
    const C_ANIM_TRACK* t = hips->Animation().track;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->positionKeys.size(), 2u);
    EXPECT_EQ(t->lastKey, 160);
    // One more than the last key, because the way from key 160 back to key 0 counts as a step. The
    // duration does not include that step: 160 * 33.333336 is 5333.33 ms.
    EXPECT_EQ(t->wrapLength, 161);
    EXPECT_NEAR(t->duration, 5333.33f, 0.01f);
    EXPECT_FLOAT_EQ(hips->MsPerKey(), 33.333336f);
    const C_ANIM_TRACK* s = spine->Animation().track;
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->rotationKeys.size(), 2u);
    // w first in the file: 1, 0, 0, 0 is the identity.
    EXPECT_FLOAT_EQ(s->rotationKeys[0].value.w, 1.0f);
    EXPECT_FLOAT_EQ(s->rotationKeys[0].value.x, 0.0f);
    EXPECT_FLOAT_EQ(s->rotationKeys[1].value.x, 0.0f);
    // 0.7071068 is the sine of 45 degrees, so this key is a quarter turn about z.
    EXPECT_FLOAT_EQ(s->rotationKeys[1].value.z, 0.7071068f);
    EXPECT_EQ(s->positionKeys.size(), 1u);
}

TEST(XFileAnimation, AnimationOffLeavesNoTracksAndMatrixKeysDecompose) {
    C_RENDER_CONTEXT context;
    std::unique_ptr<C_GRO3D> root(
        LoadModel(context, (kDir + "character.x").c_str(), {.geometry = true}));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindByName("Hips")->Animation().track, nullptr);
    // The key block reads as kind 4 (a matrix), one key, at time 5, with 16 values. The rows hold
    // a scale of 2 along x and the translation (3, 4, 5), which the last checks look for after the
    // split.
    const std::string text =
        "Frame F { }\nAnimation { { F } AnimationKey { 4; 1; 5; 16; 2,0,0,0, 0,1,0,0, 0,0,1,0, "
        "3,4,5,1;;; } }\n";
    std::unique_ptr<C_GRO3D> m = Parse(text, {.animations = true});
    const C_ANIM_TRACK* t = m->FindByName("F")->Animation().track;
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->matrixKeys.size(), 1u);
    EXPECT_FLOAT_EQ(t->matrixKeys[0].scale.x, 2.0f);
    EXPECT_FLOAT_EQ(t->matrixKeys[0].translation.z, 5.0f);
    EXPECT_EQ(t->lastKey, 5);
}

TEST(XFileNumbers, NumbersReadAsAtofReadsThem) {
    // Besides plain numbers these are forms where atof stops early or finds nothing: "1.0f" and
    // "1.#QNAN0" both read as 1, "abc" and "-" as 0. An entry without a number must still take up
    // its place, or all the later ones would shift.
    const char* const numbers[16] = {"1.5",
                                     "-0.25",
                                     "+3",
                                     "1e3",
                                     "2.5E-2",
                                     ".5",
                                     "7.",
                                     "1.0f",
                                     "abc",
                                     "-",
                                     "0.1",
                                     "3.14159265358979",
                                     "123456789012345678",
                                     "1.#QNAN0",
                                     "-0.000001",
                                     "65535"};
    std::string text = "Frame F { FrameTransformMatrix {";
    for (const char* n : numbers) {
        text += " " + std::string(n) + ",";
    }
    text += ";; } }";
    std::unique_ptr<C_GRO3D> root = Parse(text);
    const C_NODE* f = root->FindByName("F");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 16; ++i) {
        // An exact comparison: the reader has to round as atof followed by a cast to float does.
        EXPECT_EQ(f->LocalMatrix().Data()[i], static_cast<float>(std::atof(numbers[i])))
            << numbers[i];
    }
}

// The kind is chosen by what follows the last dot of the file's own name, ignoring case. In
// "dir.x/a" the dot belongs to the folder, so it does not count, and a name ending in a dot has no
// kind.
TEST(XFileFrontDoor, ExtensionChoosesTheReader) {
    C_RENDER_CONTEXT context;
    struct {
        const char* path;
        E_MODEL_KIND kind;
    } const cases[] = {
        {"a.x", E_MODEL_KIND::kXFile},    {"a.X", E_MODEL_KIND::kXFile},
        {"a.3ds", E_MODEL_KIND::k3ds},    {"a.md2", E_MODEL_KIND::kMd2},
        {"a.MD2", E_MODEL_KIND::kMd2},    {"a.xml", E_MODEL_KIND::kXml},
        {"a.obj", E_MODEL_KIND::kXml},    {"a.xyz", E_MODEL_KIND::kNone},
        {"a.png", E_MODEL_KIND::kNone},   {"noext", E_MODEL_KIND::kNone},
        {"dir.x/a", E_MODEL_KIND::kNone}, {"a.", E_MODEL_KIND::kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelKind(c.path), c.kind) << c.path;
    }
    EXPECT_EQ(
        LoadModel(context, (kDir + "missing.x").c_str(), {.geometry = true, .animations = true}),
        nullptr);
    // The other formats' readers answer through the same door.
    for (const char* name : {"tent.3ds", "two_frames.md2", "skinned.mesh.xml"}) {
        // The last of these names has two dots; only "xml" decides.
        const std::string path = VORN_FIXTURES_DIR "/engine/models/" + std::string(name);
        std::unique_ptr<C_GRO3D> model(LoadModel(context, path.c_str(), {.geometry = true}));
        EXPECT_TRUE(model) << name;
    }
}

// Writes packed.vz and then asks for packed.x, which does not exist. The loader has to change the
// extension, unpack the file and still read it as a .x model, since that is the name it was asked
// for.
TEST(XFileFrontDoor, MissingFileIsReadFromItsVzForm) {
    C_RENDER_CONTEXT context;
    const std::string text = ReadFixture("hierarchy.x");
    std::vector<uint8_t> packed;
    ASSERT_TRUE(Compress(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<uint32_t>(text.size()), &packed));
    const std::string folder = VORN_BINARY_DIR "/anim_xfile_vz";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the loader opens it.
    std::ofstream(folder + "/packed.vz", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    std::unique_ptr<C_GRO3D> root(
        LoadModelOrCompressed(context, (folder + "/packed.x").c_str(), {.geometry = true}));
    ASSERT_TRUE(root);
    EXPECT_NE(root->FindGRO3DByName("D"), nullptr);
    // With neither form on disk the answer is null.
    EXPECT_EQ(LoadModelOrCompressed(context, (folder + "/absent.x").c_str(), {.geometry = true}),
              nullptr);
}

TEST(XFileTextures, TexturesLoadFromTheFileFolderAndAreOwnedByTheNode) {
    C_RENDER_CONTEXT context;
    // Textures are made only in a context with a view. The recording device is enough for that and
    // needs no real graphics device.
    ASSERT_NE(context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
              nullptr);
    {
        std::unique_ptr<C_GRO3D> root(
            LoadModel(context, (kDir + "hierarchy.x").c_str(), {.geometry = true}));
        ASSERT_TRUE(root);
        C_GRO3D* d = root->FindGRO3DByName("D");
        const C_MESH* blue = d->ExtraMeshes()->At(1);
        ASSERT_NE(blue->Texture(0), nullptr);
        // The texture is named by its resolved path, with the backslash from the model file left
        // in.
        EXPECT_EQ(blue->Texture(0)->Name(), kDir + "tex\\blue.png");
        EXPECT_EQ(d->ExtraMeshes()->At(0)->Texture(0), nullptr);
        // One material of this node names a texture, so it owns one.
        EXPECT_EQ(d->OwnedTextures().size(), 1u);
    }
    // The model ended with the block above and took its texture along, so the context counts none.
    EXPECT_EQ(context.TextureCount(), 0u);
}

// ---- bad input ----

TEST(XFileBadInput, EveryPrefixOfTheFixturesReadsSafely) {
    for (const char* name : {"character.x", "hierarchy.x"}) {
        const std::string text = ReadFixture(name);
        ASSERT_FALSE(text.empty());
        for (size_t n = 0; n <= text.size(); n += 7) {
            std::unique_ptr<C_GRO3D> root = Parse(text.substr(0, n));
            ASSERT_TRUE(root) << name << " cut at " << n;
        }
    }
}

// What a tree holds, as text: names, then each mesh's positions, faces and normals.
void Describe(C_NODE* node, std::string& out) {
    out += node->Name();
    out += '{';
    if (C_GRO3D* gro = node->AsGRO3D(); gro != nullptr && gro->Mesh() != nullptr) {
        for (const C_VECTOR3& p : gro->Mesh()->Positions()) {
            out += std::to_string(p.x) + ' ' + std::to_string(p.y) + ' ' + std::to_string(p.z);
        }
        for (const C_FACE& f : gro->Mesh()->Faces()) {
            out += std::to_string(f.v[0]) + ',' + std::to_string(f.v[1]) + ',' +
                   std::to_string(f.v[2]) + ';';
        }
        for (const C_VECTOR3& n : gro->Mesh()->Normals()) {
            out += std::to_string(n.x) + ' ' + std::to_string(n.y) + ' ' + std::to_string(n.z);
        }
    }
    for (C_OBJECT* child : node->Children()) {
        // Children may be other objects than nodes; those are passed over.
        if (C_NODE* n = child->AsNode()) {
            Describe(n, out);
        }
    }
    out += '}';
}

TEST(XFileBadInput, TextEndsAtItsLengthWhateverFollowsInMemory) {
    // A file cut at any byte reads the same whether the bytes after the cut are gone or still
    // lie in memory: no number, word or separator run is read past the length given.
    for (const char* name : {"numbers.x", "character.x"}) {
        const std::string text = ReadFixture(name);
        ASSERT_FALSE(text.empty());
        for (size_t n = 0; n <= text.size(); ++n) {
            // The copy really ends at the cut, while the second parse gets the full text with only
            // the shorter length. If a number such as 12.5 were cut after "12" and read too far,
            // the second tree would hold 12.5 and the first 12, and the descriptions would differ.
            const std::string copy = text.substr(0, n);
            std::unique_ptr<C_GRO3D> alone = Parse(copy);
            C_RENDER_CONTEXT noView;
            std::unique_ptr<C_GRO3D> inPlace(ParseXText(noView, "model.x", text.data(),
                                                        static_cast<uint32_t>(n),
                                                        {.geometry = true, .animations = true}));
            ASSERT_TRUE(alone && inPlace) << name << " cut at " << n;
            std::string a, b;
            Describe(alone.get(), a);
            Describe(inPlace.get(), b);
            ASSERT_EQ(a, b) << name << " cut at " << n;
        }
    }
}

// Each text must still give a root. A count is only a claim by the file: it may not decide how
// much memory is set aside or how long a loop runs once the data has ended.
TEST(XFileBadInput, CountsLargerThanTheDataReadWhatIsThere) {
    // Each block that states a count has a case with two billion in it. The rest are a key kind
    // the reader does not know, a template that is never closed, and block words with nothing
    // after them.
    const char* const cases[] = {
        "Mesh { 2000000000; 0;0;0;, 1;1;1;; }",
        "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2000000000; 3;0,1,2;; }",
        "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2000000000;0,1,2;; }",
        "Mesh { 1; 0;0;0;; MeshNormals { 2000000000; 0;0;1;; } }",
        "Mesh { 1; 0;0;0;; MeshTextureCoords { 2000000000; 0;0;; } }",
        "Mesh { 1; 0;0;0;; MeshMaterialList { 2000000000; 2000000000; 0; } }",
        "Mesh { 1; 0;0;0;; SkinWeights { \"B\"; 2000000000; 0; 1.0; } }",
        "Frame F { } Animation { { F } AnimationKey { 0; 2000000000; 0;4;1,0,0,0;; } }",
        "Frame F { } Animation { { F } AnimationKey { 7; 3; 0;4;1,0,0,0;; } }",
        "template X { Frame Y {",
        "xof",
        "Frame",
        "Material",
    };
    for (const char* text : cases) {
        std::unique_ptr<C_GRO3D> root = Parse(text);
        EXPECT_TRUE(root) << text;
    }
}

// The first face names vertex 7 of three and the second names -1, which would turn into 65535 in a
// 16-bit index. The mesh announces two faces, so the third one is not read, and the two bad ones
// stay in the list with usable numbers.
TEST(XFileBadInput, FaceIndicesOutsideTheVerticesBecomeDegenerate) {
    std::unique_ptr<C_GRO3D> root =
        Parse("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,7;, 3;0,-1,2;, 3;2,1,0;; }");
    const C_MESH* mesh = root->Mesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Faces().size(), 2u);
    for (const C_FACE& f : mesh->Faces()) {
        for (const uint16_t v : f.v) {
            EXPECT_LT(v, 3);
        }
    }
}

// Each index check at its edge: the last valid index is kept, one past it is refused.
TEST(XFileBadInput, IndicesOnePastTheEndAreRefusedAndTheLastIsKept) {
    // Three vertices with their count, so each mesh below has the valid vertex numbers 0 to 2.
    const std::string triangle = "3; 0;0;0;, 1;0;0;, 0;1;0;;\n";
    // Faces: vertex 2 is the last, 3 one past.
    std::unique_ptr<C_GRO3D> faces = Parse("Mesh { " + triangle + "2; 3;0,1,2;, 3;0,1,3;; }");
    ASSERT_NE(faces->Mesh(), nullptr);
    ASSERT_EQ(faces->Mesh()->Faces().size(), 2u);
    EXPECT_EQ(faces->Mesh()->Faces()[0].v[2], 2);
    // A refused face stays in the list as 0, 0, 0, so it draws nothing and the number of faces
    // does not change.
    for (const uint16_t v : faces->Mesh()->Faces()[1].v) {
        EXPECT_EQ(v, 0);
    }

    // Normals: two named normals, index 1 the last, 2 one past (vertex 1 keeps no normal).
    std::unique_ptr<C_GRO3D> normals = Parse("Mesh { " + triangle +
                                             "1; 3;0,1,2;;\n"
                                             "MeshNormals { 2; 0;0;1;, 0;1;0;; 1; 3;1,2,0;; } }");
    const std::vector<C_VECTOR3>& n = normals->Mesh()->Normals();
    ASSERT_EQ(n.size(), 3u);
    EXPECT_FLOAT_EQ(n[0].y, 1.0f);
    EXPECT_FLOAT_EQ(n[1].y, 0.0f);
    EXPECT_FLOAT_EQ(n[1].z, 0.0f);
    EXPECT_FLOAT_EQ(n[2].z, 1.0f);

    // Materials: two materials, index 1 the last, 2 one past (that face joins no group).
    const char* material = "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n";
    // The same face three times, with the materials 0, 1 and 2. The first two form a group each;
    // the third face is left out, so the groups hold two of the three faces.
    std::unique_ptr<C_GRO3D> split =
        Parse("Mesh { " + triangle + "3; 3;0,1,2;, 3;0,1,2;, 3;0,1,2;;\n" +
              "MeshMaterialList { 2; 3; 0,1,2;;\n" + material + material + "} }");
    ASSERT_NE(split->ExtraMeshes(), nullptr);
    ASSERT_EQ(split->ExtraMeshes()->Count(), 2);
    EXPECT_EQ(split->ExtraMeshes()->At(0)->Faces().size(), 1u);
    EXPECT_EQ(split->ExtraMeshes()->At(1)->Faces().size(), 1u);
    // More material indices than faces: face 1 is the last, the index for face 2 goes nowhere.
    std::unique_ptr<C_GRO3D> extra =
        Parse("Mesh { " + triangle + "2; 3;0,1,2;, 3;0,1,2;;\n" +
              "MeshMaterialList { 2; 3; 0,0,1;;\n" + material + material + "} }");
    ASSERT_NE(extra->ExtraMeshes(), nullptr);
    // Both faces use material 0, so a single mesh comes out. Had the third index been used,
    // material 1 would have made a second one.
    EXPECT_EQ(extra->ExtraMeshes()->Count(), 1);
    EXPECT_EQ(extra->ExtraMeshes()->At(0)->Faces().size(), 2u);

    // Skin weights: vertex 2 is the last, 3 one past (its weight is dropped, not stored).
    const char* identity = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;";
    // The block lists two vertices, 2 and 3, and then their weights, 0.5 and 0.25. Frame B comes
    // after the mesh that names it, so the bone can be looked up only when the whole text has been
    // read.
    std::unique_ptr<C_GRO3D> skin = Parse("Frame Holder { Mesh { " + triangle +
                                          "1; 3;0,1,2;;\n"
                                          "SkinWeights { \"B\"; 2; 2, 3; 0.5, 0.25; " +
                                          identity + " } } }\nFrame B { }\n");
    const C_MESH* skinned = skin->FindGRO3DByName("Holder")->Mesh();
    ASSERT_NE(skinned, nullptr);
    ASSERT_TRUE(skinned->HasSkin());
    // Sized by the mesh's three vertices, whatever vertex numbers the skin names.
    ASSERT_EQ(skinned->BoneWeights().size(), 3u * C_MESH::kBoneWeights);
    // The first weight of vertex 2, the last valid one.
    EXPECT_FLOAT_EQ(skinned->BoneWeights()[2 * C_MESH::kBoneWeights], 0.5f);
}

// Three texts: five bones on one vertex, the same with a second vertex behind it, and more bones
// than a number up to 255 can tell apart.
TEST(XFileBadInput, FifthInfluenceIsDroppedAndBonesPast255AreIgnored) {
    std::string text = "Frame Holder {\nMesh { 1; 0;0;0;; 1; 3;0,0,0;;\n";
    const char* identity = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;";
    for (int b = 0; b < 5; ++b) {
        text += "SkinWeights { \"B" + std::to_string(b) + "\"; 1; 0; 0.2; " + identity + " }\n";
    }
    text += "} }\n";
    std::unique_ptr<C_GRO3D> root = Parse(text);
    const C_MESH* mesh = root->FindGRO3DByName("Holder")->Mesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->HasSkin());
    // The first four bones in the file's order keep their places; their weights play no part in
    // the choice.
    EXPECT_EQ(mesh->BoneIndices()[0], 0);
    EXPECT_EQ(mesh->BoneIndices()[3], 3);

    // The dropped influence leaves the next vertex's bones and weights as they were.
    std::string two = "Frame Holder {\nMesh { 2; 0;0;0;, 1;0;0;; 1; 3;0,1,1;;\n";
    // The weights follow the vertex list: vertex 1 gets 0.7 and vertex 0 gets 0.2. The loop then
    // gives vertex 0 four more bones, five in all.
    two += "SkinWeights { \"B0\"; 2; 1, 0; 0.7, 0.2; " + std::string(identity) + " }\n";
    for (int b = 1; b < 5; ++b) {
        two += "SkinWeights { \"B" + std::to_string(b) + "\"; 1; 0; 0.2; " + identity + " }\n";
    }
    two += "} }\n";
    std::unique_ptr<C_GRO3D> pair = Parse(two);
    const C_MESH* skinned = pair->FindGRO3DByName("Holder")->Mesh();
    ASSERT_NE(skinned, nullptr);
    // Two vertices with four places each. A fifth influence of vertex 0 written without a check
    // would land in place 4, the first one of vertex 1.
    ASSERT_EQ(skinned->BoneIndices().size(), 8u);
    EXPECT_EQ(skinned->BoneIndices()[4], skinned->BoneIndices()[0]);  // vertex 1: bone B0 alone
    EXPECT_FLOAT_EQ(skinned->BoneWeights()[C_MESH::kBoneWeights], 0.7f);
    // B0 is the only bone of vertex 1, so its second weight is 0.
    EXPECT_FLOAT_EQ(skinned->BoneWeights()[C_MESH::kBoneWeights + 1], 0.0f);

    // Bones B0 to B257, numbered in the file's order. Only two of them have a frame: B255 has the
    // last number that is allowed, B257 lies beyond it and its frame stays an ordinary node.
    std::string many = "Mesh { 1; 0;0;0;; 1; 3;0,0,0;;\n";
    for (int b = 0; b < 258; ++b) {
        many += "SkinWeights { \"B" + std::to_string(b) + "\"; 1; 0; 0.2; " + identity + " }\n";
    }
    many += "}\nFrame B257 { }\nFrame B255 { }\n";
    std::unique_ptr<C_GRO3D> big = Parse(many);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->FindByName("B257")->AsBone(), nullptr);
    ASSERT_NE(big->FindByName("B255")->AsBone(), nullptr);
    EXPECT_EQ(big->FindByName("B255")->AsBone()->BoneIndex(), 255u);
}

TEST(XFileHierarchy, BlocksBetweenFramesKeepTheDepthBalanced) {
    // In each text frame C follows a block that reads its own opening brace (or a block word
    // cut off by a closing brace, which is no name): C's parent shows whether the closing
    // braces were counted against the right openings.
    struct {
        const char* text;
        // The root has an empty name, which is what the last comparison relies on.
        const char* parent;  // "": the root
    } const cases[] = {
        {"Frame A { Frame B { } Material M { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; } Frame C { } }", "A"},
        {"Frame A { Frame B { } Material M { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; "
         "TextureFilename { \"t.png\"; } } Frame C { } }",
         "A"},
        {"Frame A { Frame B { Mesh { 1; 0;0;0;; 1; 3;0,0,0;; MeshNormals { 1; 0;0;1;; 1; "
         "3;0,0,0;; } } } Frame C { } }",
         "A"},
        {"Frame A { Frame B { Mesh { 1; 0;0;0;; 1; 3;0,0,0;; MeshMaterialList { 1; 1; 0;; "
         "Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; TextureFilename { \"t.png\"; } } } } } "
         "Frame C { } }",
         "A"},
        {"Frame A { Frame } Frame C { }", ""},
        {"Frame A { Mesh } Frame C { }", ""},
        {"Frame A { Animation } Frame C { }", ""},
    };
    for (const auto& [text, parent] : cases) {
        std::unique_ptr<C_GRO3D> root = Parse(text, {.geometry = true, .animations = true});
        // If a closing brace is counted once too often, C ends up on the root instead of A; once
        // too seldom, it ends up inside B.
        C_NODE* c = root->FindByName("C");
        ASSERT_NE(c, nullptr) << text;
        ASSERT_NE(c->Parent(), nullptr) << text;
        EXPECT_STREQ(c->Parent()->Name(), parent) << text;
    }
}

// None of the 100000 frames is closed. The parser stops at its limit and keeps the levels made so
// far, so a text like this cannot use up the call stack.
TEST(XFileBadInput, FramesNestedTooDeepEndTheParse) {
    std::string text;
    for (uint32_t i = 0; i < 100000; ++i) {
        text += "Frame {\n";
    }
    std::unique_ptr<C_GRO3D> root = Parse(text);
    uint32_t levels = 0;
    // Each frame has at most one child here, so following the first child down reaches the bottom.
    // The root is not counted as a level.
    for (C_NODE* n = root.get(); n->Children().Count() > 0; n = ChildAt(n, 0)) {
        ++levels;
    }
    EXPECT_EQ(levels, C_XFILE_READER::kMaxFrameLevels);
}

// The name of 600 letters is longer than a token may be. Reading ends there instead of cutting the
// name short and going on, so Lost, which is well formed, is missing while Kept stays.
TEST(XFileBadInput, TokenTooLongEndsTheParseKeepingWhatWasRead) {
    const std::string text =
        "Frame Kept { }\nFrame " + std::string(600, 'n') + " { }\nFrame Lost { }";
    std::unique_ptr<C_GRO3D> root = Parse(text);
    EXPECT_NE(root->FindByName("Kept"), nullptr);
    EXPECT_EQ(root->FindByName("Lost"), nullptr);
}

// ---- files as exporters write them ----

// Loads the fixture NAME of the exporters folder with geometry and animations; *WARNINGS gets
// what the reader told.
std::unique_ptr<C_GRO3D> LoadExported(const char* name, std::string* warnings = nullptr) {
    C_RENDER_CONTEXT noView;
    C_WARNING_LIST list;
    std::unique_ptr<C_GRO3D> root;
    {
        // The scope sends warnings to the list while the model loads. It ends before the list is
        // turned into text, so only what this load told is in there.
        const C_WARNING_SCOPE scope(&list);
        root = LoadModel(noView, (kDir + "exporters/" + name).c_str(),
                         {.geometry = true, .animations = true});
    }
    // Without a place to put them the warnings are dropped, so tests that leave the argument out
    // do not notice any.
    if (warnings != nullptr) {
        *warnings = list.Text();
    }
    return root;
}

// An empty warning text alone would not do, as a block can also be lost silently. So the
// transform, positions, faces, normals, coordinates and material are each looked at.
TEST(XFileExporters, NamedBlocksBracesAgainstNamesAndTemplatesReadWhole) {
    std::string warnings;
    const std::unique_ptr<C_GRO3D> root = LoadExported("named_blocks.x", &warnings);
    ASSERT_TRUE(root);
    EXPECT_EQ(warnings, "");  // templates and the unused data blocks are no unknown blocks
    C_GRO3D* body = root->FindGRO3DByName("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->LocalMatrix().m[3][1], 2.0f);
    const C_MESH* mesh = body->Mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Positions().size(), 3u);
    EXPECT_EQ(mesh->Faces().size(), 1u);
    ASSERT_EQ(mesh->Normals().size(), 3u);
    EXPECT_FLOAT_EQ(mesh->Normals()[2].z, -1.0f);
    EXPECT_EQ(mesh->TexCoords(0).size(), 3u);
    ASSERT_NE(mesh->Material(), nullptr);
    EXPECT_FLOAT_EQ(mesh->Material()->Data().diffuse.g, 0.5f);
    EXPECT_EQ(body->ExtraMeshes(), nullptr);  // nothing of the skipped blocks became a mesh
}

// A bone cannot hold meshes, yet this file puts them in a frame that a skin names. They must not
// get lost when the frame turns into a bone.
TEST(XFileExporters, BoneFrameKeepsItsMeshesWithTheirSkin) {
    const std::unique_ptr<C_GRO3D> root = LoadExported("bone_mesh.x");
    ASSERT_TRUE(root);
    C_NODE* hips = root->FindByName("Hips");
    ASSERT_NE(hips, nullptr);
    ASSERT_NE(hips->AsBone(), nullptr);
    ASSERT_NE(root->FindByName("Spine"), nullptr);
    ASSERT_NE(root->FindByName("Spine")->AsBone(), nullptr);
    // The skinned meshes hang on an unnamed drawable node that follows the bone, so that the
    // whole skeleton comes first.
    ASSERT_EQ(hips->Children().Count(), 1);
    ASSERT_EQ(root->Children().Count(), 2);
    EXPECT_EQ(ChildAt(root.get(), 0), hips);
    C_GRO3D* holder = ChildAt(root.get(), 1)->AsGRO3D();
    ASSERT_NE(holder, nullptr);
    EXPECT_STREQ(holder->Name(), C_XFILE_READER::kUnnamed);
    // The frame's first mesh becomes the holder's mesh and the second one its extra mesh, as on
    // any drawable frame.
    const C_MESH* skinned = holder->Mesh();
    ASSERT_NE(skinned, nullptr);
    ASSERT_TRUE(skinned->HasSkin());
    EXPECT_EQ(skinned->BoneIndices()[2 * 4 + 1], 1);  // vertex 2: Hips and Spine
    ASSERT_NE(holder->ExtraMeshes(), nullptr);
    ASSERT_EQ(holder->ExtraMeshes()->Count(), 1);
    EXPECT_FLOAT_EQ(holder->ExtraMeshes()->At(0)->Positions()[2].z, 1.0f);
}

TEST(XFileExporters, AnimationKeysAfterOptionsAndReference) {
    const std::unique_ptr<C_GRO3D> root = LoadExported("animation_options.x");
    ASSERT_TRUE(root);
    const C_ANIM_TRACK* track = root->FindByName("Hips")->Animation().track;
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->positionKeys.size(), 2u);
    EXPECT_EQ(track->rotationKeys.size(), 1u);
    EXPECT_EQ(track->lastKey, 10);
}

// The first mesh of a frame goes to Mesh() and the next to ExtraMeshes, in the file's order. They
// have one and two vertices, which tells them apart.
TEST(XFileExporters, SeveralMeshesOfOneFrameAllStay) {
    const std::unique_ptr<C_GRO3D> root = Parse(
        "Frame F { Mesh a { 1; 0;0;0;; 1; 3;0,0,0;; }\nMesh b { 2; 0;0;0;, 1;1;1;; 1; "
        "3;0,1,1;; } }");
    C_GRO3D* f = root->FindGRO3DByName("F");
    ASSERT_NE(f->Mesh(), nullptr);
    EXPECT_EQ(f->Mesh()->Positions().size(), 1u);
    ASSERT_NE(f->ExtraMeshes(), nullptr);
    ASSERT_EQ(f->ExtraMeshes()->Count(), 1);
    EXPECT_EQ(f->ExtraMeshes()->At(0)->Positions().size(), 2u);
}

// The materials stand inside the list instead of being named there. The second has a nested
// TextureFilename block whose braces must be read along with it; no texture is made, as Parse has
// no view.
TEST(XFileExporters, InlineMaterialsOfAMaterialListAreRead) {
    const std::unique_ptr<C_GRO3D> root = Parse(
        "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,2;, 3;0,2,1;;\n"
        "MeshMaterialList { 2; 2; 0, 1;;\n"
        "Material red { 1;0;0;1;; 1; 0;0;0;; 0;0;0;; }\n"
        "Material blue { 0;0;1;1;; 1; 0;0;0;; 0;0;0;; TextureFilename { \"b.png\"; } }\n"
        "} }");
    ASSERT_NE(root->ExtraMeshes(), nullptr);
    ASSERT_EQ(root->ExtraMeshes()->Count(), 2);
    ASSERT_NE(root->ExtraMeshes()->At(0)->Material(), nullptr);
    EXPECT_FLOAT_EQ(root->ExtraMeshes()->At(0)->Material()->Data().diffuse.r, 1.0f);
    ASSERT_NE(root->ExtraMeshes()->At(1)->Material(), nullptr);
    EXPECT_FLOAT_EQ(root->ExtraMeshes()->At(1)->Material()->Data().diffuse.b, 1.0f);
}

// These files are turned down before any block is read, so the result is null and not an empty
// root, and the message gives the file without a line number.
TEST(XFileExporters, FilesOfAnotherFormAreRefusedWithOneWarning) {
    struct {
        const char* name;
        const char* says;
    } const cases[] = {
        {"binary.x", "a binary .x file; only the text form is read"},
        {"compressed.x", "a compressed .x file (tzip); only the text form is read"},
        {"no_header.x", "not a text .x file: it does not begin with 'xof '"},
        {"empty.x", "not a text .x file: it does not begin with 'xof '"},
    };
    for (const auto& c : cases) {
        std::string warnings;
        EXPECT_EQ(LoadExported(c.name, &warnings), nullptr) << c.name;
        // The whole text is compared, so a second warning would fail the test too.
        EXPECT_EQ(warnings, kDir + "exporters/" + c.name + ": " + c.says + "\n");
    }
}

// Sampling never leaves the keys: before the first key the first holds, after the last the
// last (or, looping, the way back round to the first).
TEST(XFileAnimation, SamplingOutsideTheKeysHoldsTheirValues) {
    C_ANIM_TRACK track;
    track.positionKeys = {{10, {1, 0, 0}}, {20, {3, 0, 0}}};
    // It moves the last key to 30 and the wrap length to 31, so that the positions end, at 20,
    // before the track does.
    track.rotationKeys = {{30, {0, 0, 0, 1}}};  // the track runs to key 30
    track.FinishKeys(C_ANIM_TRACK::kFileKeyDuration);
    // Key 15 is halfway between 10 and 20, so x is 2. Looping at key 25, the way leads from key 20
    // round to key 10 of the next pass, 31 - 20 + 10 = 21 keys, of which 5 are done: 3 - 2 * 5 /
    // 21, about 2.52. Before the first key its value holds even when looping.
    struct {
        int32_t key;
        float fraction;
        bool loop;
        float x;
    } const cases[] = {
        {0, 0.0f, false, 1.0f},  {5, 0.5f, true, 1.0f},
        {15, 0.0f, false, 2.0f}, {20, 0.5f, false, 3.0f},
        {25, 0.0f, false, 3.0f}, {25, 0.0f, true, 3.0f - 2.0f * 5.0f / 21.0f},
    };
    for (const auto& c : cases) {
        track.repeat = c.loop ? 1 : 0;
        // A new matrix for each case, so that no case sees the result of the one before.
        C_MATRIX pose = C_MATRIX::Identity();
        track.SampleAt(c.key, c.fraction, &pose);
        EXPECT_NEAR(pose.m[3][0], c.x, 1e-5f) << c.key << " loop " << c.loop;
    }
}

}  // namespace
