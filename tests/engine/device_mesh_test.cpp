// Meshes on the recording device: buffer building (indexed and expanded), the vertex bytes,
// keep-buffers, instances, the lighting word, textures on stages, normals and tweening.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/render/material.h"
#include "engine/render/state_words.h"
#include "engine/render/texture.h"
#include "tests/engine/device_test_support.h"

namespace {

// Copies the value out with memcpy, so the offset needs no alignment. A read past the end fails
// the test but doesn't stop it, and gives a zero value instead of touching memory outside the
// vector.
template <class T>
T Read(const std::vector<uint8_t>& bytes, size_t offset) {
    T value{};
    EXPECT_LE(offset + sizeof value, bytes.size());
    if (offset + sizeof value <= bytes.size()) {
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    }
    return value;
}

// Three floats in a row, 12 bytes. Exact comparison is right here because the values are copied
// into the buffer and not calculated.
void ExpectVector(const std::vector<uint8_t>& bytes, size_t offset, const C_VECTOR3& v) {
    EXPECT_EQ(Read<float>(bytes, offset), v.x);
    EXPECT_EQ(Read<float>(bytes, offset + 4), v.y);
    EXPECT_EQ(Read<float>(bytes, offset + 8), v.z);
}

// A unit square of two triangles, four vertices.
TM_REF<C_MESH> Square() {
    // Adopt takes over the reference that the new mesh comes with, so the count stays at one.
    TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
    mesh->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // The faces share the edge between vertices 1 and 2. Corners 0 to 5 are therefore vertices 0,
    // 2, 1, 1, 2, 3, the numbering the tests below rely on for per-corner data.
    mesh->SetFaces({C_FACE{{0, 2, 1}}, C_FACE{{1, 2, 3}}});
    return mesh;
}

class DeviceMeshTest : public DeviceTest {
protected:
    // Draws MESH once on a node of its own (the node keeps a reference of its own).
    void DrawOnce(const TM_REF<C_MESH>& mesh) {
        // Copying the reference before Detach gives the node its own, so the caller's stays valid
        // and the mesh can be inspected or drawn again afterwards.
        C_GRO3D* root = Root();
        AttachOwnedMesh(root, TM_REF<C_MESH>(mesh).Detach());
        // Pairs from an earlier call are dropped first; otherwise a second DrawOnce in the same
        // test would draw more than one pair.
        m_view->RemoveAllPairs();
        m_view->AddPair(nullptr, root);
        m_view->DrawFrame();
    }
    // Gives the bytes of the buffer last set on the stream, or an empty vector when there is none.
    // The result refers to the device's own storage, so tests that read it keep the mesh's buffers
    // past the draw.
    const std::vector<uint8_t>& Stream(uint32_t stream) {
        const C_DEVICE_BUFFER* buffer = m_device->StreamSource(stream);
        static const std::vector<uint8_t> kNone;
        return buffer ? C_RECORDING_DEVICE::Bytes(*buffer) : kNone;
    }
};

TEST_F(DeviceMeshTest, PerVertexAttributesAreDrawnIndexed) {
    TM_REF<C_MESH> mesh = Square();
    // Normals, colours and coordinates all have four entries for four vertices, so a vertex looks
    // the same in both faces and the mesh needs no expanding.
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetColors({0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF});
    mesh->SetTexCoords(0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh->SetKeepBuffers(true);
    EXPECT_FALSE(mesh->Expanded());
    EXPECT_EQ(mesh->VertexFormat(),
              d3d::FVF_XYZ | d3d::FVF_NORMAL | d3d::FVF_DIFFUSE | d3d::FVF_TEX1);
    DrawOnce(mesh);
    // The numbers are the triangle list type, lowest vertex 0, four vertices, first index 0 and
    // two triangles.
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 4 0 2"), 1u);
    // 0x152 is the sum of the four format flags: 0x002 position, 0x010 normal, 0x040 diffuse
    // colour and 0x100 for one coordinate set.
    EXPECT_EQ(m_device->CountLines("SetVertexShader 0x152"), 1u);
    // Position 12, normal 12, colour 4 and one coordinate pair 8 make 36 bytes, which puts the
    // parts at offsets 0, 12, 24 and 28.
    EXPECT_EQ(m_device->StreamStride(0), 36u);
    const std::vector<uint8_t>& v = Stream(0);
    ASSERT_EQ(v.size(), 4u * 36);
    ExpectVector(v, 36 * 3, {1, 1, 0});
    ExpectVector(v, 36 * 3 + 12, {0, 0, -1});
    // Vertex 2 starts at byte 72 and its colour lies 24 further on. The four colours differ, so a
    // mixed-up vertex order would show here.
    EXPECT_EQ(Read<uint32_t>(v, 36 * 2 + 24), 0xFFFF0000u);
    EXPECT_EQ(Read<float>(v, 36 * 1 + 28), 1.0f);
    // The indices are 16 bits wide and repeat the face list unchanged, since the vertices were not
    // renumbered.
    const std::vector<uint8_t>& indices = C_RECORDING_DEVICE::Bytes(*m_device->Indices());
    EXPECT_EQ((std::vector<uint16_t>{Read<uint16_t>(indices, 0), Read<uint16_t>(indices, 2),
                                     Read<uint16_t>(indices, 4), Read<uint16_t>(indices, 6),
                                     Read<uint16_t>(indices, 8), Read<uint16_t>(indices, 10)}),
              (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
}

TEST_F(DeviceMeshTest, TexturedXMeshWithCornerCoordinatesSharesTheCornersThatMatch) {
    // Texture coordinates per face corner, as the .x reader gives them: corners 2 and 3 are
    // vertex 1 with (1, 0), corners 1 and 4 vertex 2 with (0, 1).
    TM_REF<C_MESH> mesh = Square();
    // Six pairs for four vertices can't be given per vertex, so they are taken per corner and the
    // mesh counts as expanded.
    mesh->SetTexCoords(0, {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}});
    // The lengths of the normals differ to show which vertex a drawn corner got its data from.
    mesh->SetNormals({{0, 0, -1}, {0, 0, -2}, {0, 0, -3}, {0, 0, -4}});
    mesh->SetKeepBuffers(true);
    EXPECT_TRUE(mesh->Expanded());
    DrawOnce(mesh);
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 4 0 2"), 1u);
    EXPECT_EQ(mesh->DrawVertexCount(), 4u);
    const uint32_t stride = 12 + 12 + 8;
    const std::vector<uint8_t>& v = Stream(0);
    ASSERT_EQ(v.size(), 4u * stride);
    ASSERT_NE(m_device->Indices(), nullptr);
    const std::vector<uint8_t>& i = C_RECORDING_DEVICE::Bytes(*m_device->Indices());
    std::vector<uint16_t> indices(i.size() / 2);
    std::memcpy(indices.data(), i.data(), i.size());
    // Drawn vertices are numbered in order of first use. Corners 0, 1 and 2 become 0, 1 and 2,
    // corner 3 equals corner 2, corner 4 equals corner 1, and corner 5 is new and becomes 3.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    // Corner 4 is face 1's second corner: vertex 2, with its own normal and corner 4's (u, v).
    ExpectVector(v, stride * 1, {0, 1, 0});
    ExpectVector(v, stride * 1 + 12, {0, 0, -3});
    EXPECT_EQ(Read<float>(v, stride * 1 + 24), 0.0f);
    EXPECT_EQ(Read<float>(v, stride * 1 + 28), 1.0f);

    // Buffers built for one draw are not worth the sharing: every corner is drawn.
    mesh->SetKeepBuffers(false);
    // The buffers kept from the first draw have to go, or the second draw would use them again and
    // not build under the new setting.
    mesh->ReleaseBuffers();
    m_device->ClearLog();
    DrawOnce(mesh);
    // Two triangles starting at vertex 0, without indices: six vertices are sent where the shared
    // form sent four.
    EXPECT_EQ(m_device->CountLines("DrawPrimitive 4 0 2"), 1u);
    EXPECT_EQ(m_device->CountLines("CreateIndexBuffer"), 0u);
}

TEST_F(DeviceMeshTest, TweenMeshesKeepEveryCornerForTheirMorphTargets) {
    TM_REF<C_MESH> mesh = Square();
    mesh->SetTexCoords(0, {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // The same coordinates merge to four vertices in the test above. A tween draw reads two meshes
    // side by side by vertex number, and merging by each mesh's own data could number their
    // corners differently.
    mesh->SetTweenDrawing(true);
    mesh->SetKeepBuffers(true);
    DrawOnce(mesh);
    EXPECT_EQ(m_device->CountLines("DrawPrimitive 4 0 2"), 1u);
    // Two faces of three corners, with nothing merged.
    EXPECT_EQ(mesh->DrawVertexCount(), 6u);
}

TEST_F(DeviceMeshTest, NormalsByFacesRepeatOnTheCornersAndSwitchLightingOn) {
    TM_REF<C_MESH> mesh = Square();
    mesh->SetKeepBuffers(true);
    EXPECT_EQ(mesh->States().lighting, 0u);
    // Gives one normal per face, two here, where SetNormals in the other tests gives one per
    // vertex.
    mesh->ComputeNormalsByFaces();
    ASSERT_EQ(mesh->Normals().size(), 2u);
    // (b - a) x (c - a) for (0, 2, 1): (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    EXPECT_EQ(mesh->Normals()[0], (C_VECTOR3{0, 0, -1}));
    EXPECT_TRUE(mesh->Expanded());
    // Having normals is enough to switch lighting on; no material was set.
    EXPECT_EQ(mesh->States().lighting, state_word::kLighting);
    DrawOnce(mesh);
    // Both faces lie in one plane: the corners they share are one vertex each.
    const std::vector<uint8_t>& v = Stream(0);
    // A position and a normal, 12 bytes each, make the stride of 24.
    ASSERT_EQ(v.size(), 4u * 24);
    ASSERT_NE(m_device->Indices(), nullptr);
    const std::vector<uint8_t>& indices = C_RECORDING_DEVICE::Bytes(*m_device->Indices());
    ASSERT_EQ(indices.size(), 6u * 2);
    for (size_t corner = 0; corner < 6; ++corner) {
        const uint16_t vertex = Read<uint16_t>(indices, 2 * corner);
        // Corners 0 to 2 belong to face 0 and corners 3 to 5 to face 1, so corner / 3 finds the
        // face whose normal the drawn vertex must carry.
        ExpectVector(v, 24 * vertex + 12, mesh->Normals()[corner / 3]);
    }

    // Removing the normals undoes their three effects together: the format flag, the expansion and
    // the lighting word.
    mesh->RemoveNormals();
    EXPECT_EQ(mesh->VertexFormat() & d3d::FVF_NORMAL, 0u);
    EXPECT_FALSE(mesh->Expanded());
    EXPECT_EQ(mesh->States().lighting, 0u);
}

TEST_F(DeviceMeshTest, FaceNormalsStayPerFaceWhenTheCountsHappenToMatch) {
    // Four faces over four vertices: the flat normals must not be taken per vertex.
    TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
    // A tetrahedron has as many faces as vertices, so the number of normals can't tell the two
    // meanings apart. The mesh has to know that these normals came from its faces.
    mesh->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    mesh->SetFaces({C_FACE{{0, 2, 1}}, C_FACE{{0, 1, 3}}, C_FACE{{0, 3, 2}}, C_FACE{{1, 2, 3}}});
    mesh->ComputeNormalsByFaces();
    EXPECT_TRUE(mesh->Expanded());
}

// The cases fix the rule for the word: a material or normals switch lighting on, and the specular
// flag needs both normals and a material with a specular colour.
TEST_F(DeviceMeshTest, LightingWord) {
    struct C_CASE {
        const char* what;
        bool material, specular, normals;
        uint32_t word;
    } const cases[] = {
        {"no material, no normals", false, false, false, 0},
        {"no material, normals", false, false, true, state_word::kLighting},
        {"material, no normals", true, true, false, state_word::kLighting},
        {"material without specular, normals", true, false, true, state_word::kLighting},
        {"specular material, normals", true, true, true,
         state_word::kLighting | state_word::kSpecular},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        TM_REF<C_MESH> mesh = Square();
        if (c.normals) {
            mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        }
        if (c.material) {
            TM_REF<C_MATERIAL> material = TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL());
            // The empty colour is zero throughout, which HasSpecular treats as no specular part.
            material->SetSpecular(c.specular ? C_COLOR_VALUE{0.5f, 0, 0, 1} : C_COLOR_VALUE{});
            mesh->SetMaterial(material.Get());
        }
        EXPECT_EQ(mesh->States().lighting, c.word);
        // Clears the word although the material and the normals are still on the mesh.
        mesh->SwitchLightingOff();
        EXPECT_EQ(mesh->States().lighting, 0u);
    }
}

TEST_F(DeviceMeshTest, LitMeshesWithoutMaterialUseTheDefaultOne) {
    TM_REF<C_MATERIAL> red = TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL());
    red->SetDiffuse({1, 0, 0, 1});
    TM_REF<C_MESH> withMaterial = Square();
    withMaterial->SetMaterial(red.Get());
    red.Reset();  // the mesh holds the only reference
    TM_REF<C_MESH> unlit = Square();
    TM_REF<C_MESH> lit = Square();
    lit->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // The red material goes to the device first. Without it, the device might already hold the
    // default and the last check would prove nothing.
    DrawOnce(withMaterial);
    EXPECT_EQ(m_device->Material().diffuse, (C_COLOR_VALUE{1, 0, 0, 1}));
    m_device->ClearLog();
    DrawOnce(unlit);
    // An unlit mesh sends no material at all, so red is still set when the lit mesh comes and has
    // to be replaced.
    EXPECT_EQ(m_device->CountLines("SetMaterial"), 0u);
    DrawOnce(lit);
    EXPECT_EQ(m_device->Material(), C_MATERIAL::DefaultData());
}

TEST(DeviceMaterialTest, DefaultsAndSpecularThreshold) {
    TM_REF<C_MATERIAL> material = TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL());
    const C_DEVICE_MATERIAL& d = material->Data();
    EXPECT_EQ(d.diffuse, (C_COLOR_VALUE{1, 1, 1, 1}));
    EXPECT_EQ(d.ambient, (C_COLOR_VALUE{1, 1, 1, 1}));
    EXPECT_EQ(d.specular, (C_COLOR_VALUE{0, 0, 0, 1}));
    EXPECT_EQ(d.emissive, (C_COLOR_VALUE{0, 0, 0, 1}));
    EXPECT_EQ(d.power, 1.0f);
    EXPECT_FALSE(material->HasSpecular());
    // The colour parts are judged one by one and not by their sum: three times 0.0001 adds up to
    // 0.0003 and doesn't count, while a single 0.0002 does. Alpha is 1 throughout and plays no
    // part.
    material->SetSpecular({0.0001f, 0.0001f, 0.0001f, 1});
    EXPECT_FALSE(material->HasSpecular());
    material->SetSpecular({0, 0, 0.0002f, 1});
    EXPECT_TRUE(material->HasSpecular());
    // The answer follows the present colour, so setting black again takes the specular part away.
    material->SetSpecular({0, 0, 0, 1});
    EXPECT_FALSE(material->HasSpecular());
}

TEST_F(DeviceMeshTest, TexturesOnStagesSetTheStageWords) {
    TM_REF<C_TEXTURE> opaque = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::Create(m_context, 4, 4, nullptr, C_TEXTURE::FormatX8R8G8B8));
    TM_REF<C_TEXTURE> alpha = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::Create(m_context, 4, 4, nullptr, C_TEXTURE::FormatA8R8G8B8));
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(alpha, nullptr);
    // The flag must be set before SetTexture, which reads the texture's alpha setting when it
    // chooses the stage and blend words.
    alpha->SetAlpha(true);
    TM_REF<C_MESH> mesh = Square();
    // A reference to the mesh's own words, so the checks below see the effect of each SetTexture
    // without fetching them again.
    const C_STATE_WORDS& w = mesh->States();
    using namespace state_word;

    mesh->SetTexture(0, alpha.Get());
    EXPECT_EQ(w.stageColor[0], kStageModulateTexture);
    EXPECT_EQ(w.stageAlpha[0], kStageModulateTexture);
    EXPECT_EQ(w.blend & (kBlendAlphaTest | kBlendAlphaBlend), kBlendAlphaTest | kBlendAlphaBlend);
    // These factors mix by the source's alpha: with alpha 0.25, a quarter of the drawn colour is
    // added to three quarters of what is already there.
    EXPECT_EQ(BlendSrc(w.blend), uint32_t{d3d::BLEND_SRCALPHA});
    EXPECT_EQ(BlendDest(w.blend), uint32_t{d3d::BLEND_INVSRCALPHA});
    EXPECT_EQ(SamplerMin(w.stageSampler[0]), uint32_t{d3d::TEXF_POINT});
    EXPECT_EQ(SamplerMag(w.stageSampler[0]), uint32_t{d3d::TEXF_POINT});

    // The opaque texture leaves the stage's alpha part disabled. Stage 1 reads coordinate set 1,
    // the set with its own number.
    mesh->SetTexture(1, opaque.Get());
    EXPECT_EQ(w.stageColor[1], kStageModulateTexture);
    EXPECT_EQ(w.stageAlpha[1], kStageDisabled);
    EXPECT_EQ(SamplerMin(w.stageSampler[1]), uint32_t{d3d::TEXF_LINEAR});
    EXPECT_EQ(SamplerTexCoordIndex(w.stageSampler[1]), 1u);
    EXPECT_EQ(opaque->RefCount(), 2);  // the counts are what is tested: the mesh took one

    // Passing null empties the stage, gives the texture's reference back and clears the blend
    // flags that the alpha texture had switched on.
    mesh->SetTexture(0, nullptr);
    EXPECT_EQ(w.stageColor[0], kStageDisabled);
    EXPECT_EQ(w.blend & (kBlendAlphaTest | kBlendAlphaBlend), 0u);
    EXPECT_EQ(alpha->RefCount(), 1);
    mesh->SetTexture(4, opaque.Get());  // past the last stage: ignored
    EXPECT_EQ(opaque->RefCount(), 2);

    mesh->SetKeepBuffers(true);
    DrawOnce(mesh);
    // Stage 0 was emptied above, so the draw must leave no texture there while stage 1 has its
    // own.
    EXPECT_EQ(m_device->Texture(0), nullptr);
    EXPECT_EQ(m_device->Texture(1), opaque->DeviceTexture());
    mesh.Reset();  // the node still holds the mesh, and the mesh its texture
    EXPECT_EQ(opaque->RefCount(), 2);
}

TEST_F(DeviceMeshTest, BuffersAreReleasedAfterEachDrawUnlessKept) {
    TM_REF<C_MESH> mesh = Square();
    C_GRO3D* root = Root();
    // The same mesh twice in a row, on two nodes (each takes over a reference of its own).
    Child(root, TM_REF<C_MESH>(mesh).Detach());
    Child(root, TM_REF<C_MESH>(mesh).Detach());
    m_view->AddPair(nullptr, root);
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 4 0 2"), 2u);
    // Two builds for one mesh: its buffers go after the first draw even though the very next draw
    // needs them again.
    EXPECT_EQ(m_device->CountLines("CreateVertexBuffer"), 2u);
    EXPECT_EQ(m_device->CountLines("SetStreamSource 0 #"), 2u);
    EXPECT_FALSE(mesh->Built());
    EXPECT_EQ(m_device->LiveBuffers(), 0u);

    // Kept buffers are built once; the second draw in a row sends only the draw.
    mesh->SetKeepBuffers(true);
    // Clearing the log limits the counts below to the second frame. The pair is still in the view,
    // so DrawFrame alone repeats the scene.
    m_device->ClearLog();
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("CreateVertexBuffer"), 1u);
    EXPECT_TRUE(mesh->Built());
    // Occurrences are counted from 0, so 1 asks for the second draw. The assertion after it stops
    // the test before the log is indexed with a position that wasn't found.
    const size_t second = IndexOf("DrawIndexedPrimitive", 1);
    ASSERT_LT(second, m_device->Log().size());
    // One line lies between the two draws, the second node's world matrix. Streams, indices and
    // states already set by the first draw are not sent again.
    EXPECT_EQ(m_device->Log()[second - 1], "SetTransform WORLD");
    // Finding the text at position 0 means that the line starts with it, whatever numbers follow.
    EXPECT_EQ(m_device->Log()[second - 2].rfind("DrawIndexedPrimitive", 0), 0u);
}

TEST_F(DeviceMeshTest, InstancesShareTheSourceBuffersAndKeepTheirOwnLooks) {
    TM_REF<C_MESH> source = Square();
    // The source keeps its buffers, so they are still there when the instance is drawn after it.
    source->SetKeepBuffers(true);
    TM_REF<C_MESH> instance = TM_REF<C_MESH>::Adopt(source->NewInstance());
    EXPECT_TRUE(instance->IsInstance());
    EXPECT_EQ(source->RefCount(), 2);  // the count is what is tested: the instance took one
    EXPECT_EQ(instance->Positions().size(), 4u);
    // Changes the instance's words alone; the check on the source further down shows that its fill
    // mode stays 0.
    instance->States().fill = state_word::kFillWireframe;
    DrawOnce(source);
    m_device->ClearLog();
    DrawOnce(instance);
    EXPECT_EQ(m_device->CountLines("CreateVertexBuffer"), 0u);
    // Fill mode 2 is wireframe in Direct3D.
    EXPECT_EQ(m_device->CountLines("SetRenderState FILLMODE 2"), 1u);
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 4 0 2"), 1u);
    EXPECT_EQ(source->States().fill, 0u);
    // Geometry set through the instance is the source's.
    instance->SetPositions({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}});
    EXPECT_EQ(source->Positions()[1].x, 2.0f);
    // New positions make the built buffers stale, so the source drops them even though it was told
    // to keep them.
    EXPECT_FALSE(source->Built());
    source.Reset();
    EXPECT_EQ(instance->Positions().size(), 4u);  // the instance keeps its source alive
}

TEST_F(DeviceMeshTest, SkinnedVerticesCarryThreeWeightsAndBiasedIndices) {
    TM_REF<C_MESH> mesh = Square();
    std::vector<float> weights;
    std::vector<uint8_t> indices;
    for (uint8_t v = 0; v < 4; ++v) {
        // Three weights are stored per vertex and the fourth follows as one minus their sum, here
        // 1 - (0.5 + 0.25 + 0.25) = 0.
        weights.insert(weights.end(), {0.5f, 0.25f, 0.25f});
        indices.insert(indices.end(), {v, 1, 2, 0});
    }
    mesh->SetSkin(weights, indices);
    // The word joins the number of weights and a flag for indexed blending. The draw splits them
    // into the two render states checked below.
    mesh->States().vertexBlend = 3 | state_word::kVertexBlendIndexed;
    mesh->SetKeepBuffers(true);
    EXPECT_EQ(mesh->VertexFormat(), d3d::FVF_XYZB4 | d3d::FVF_LASTBETA_UBYTE4);
    DrawOnce(mesh);
    // Position 12, three float weights 12 and four index bytes 4 make 28.
    EXPECT_EQ(m_device->StreamStride(0), 28u);
    EXPECT_EQ(m_device->RenderState(d3d::RS_VERTEXBLEND), 3u);
    EXPECT_EQ(m_device->RenderState(d3d::RS_INDEXEDVERTEXBLENDENABLE), 1u);
    const std::vector<uint8_t>& v = Stream(0);
    ASSERT_EQ(v.size(), 4u * 28);
    EXPECT_EQ(Read<float>(v, 28 * 3 + 12), 0.5f);
    // Vertex 3 has the indices 3, 1, 2, 0. Each is stored 4 higher, as 7, 5, 6, 4, and read as one
    // little-endian word the first byte ends up lowest.
    EXPECT_EQ(Read<uint32_t>(v, 28 * 3 + 24), 0x04060507u);  // bytes 7, 5, 6, 4

    // Skin arrays that do not cover every vertex are ignored rather than read past.
    mesh->SetSkin({0.5f}, {1});
    EXPECT_FALSE(mesh->HasSkin());
    EXPECT_EQ(mesh->VertexFormat(), uint32_t{d3d::FVF_XYZ});
}

TEST_F(DeviceMeshTest, TweenMeshDrawsItsMorphTargetsStreams) {
    TM_REF<C_MESH> from = Square();
    TM_REF<C_MESH> to = Square();
    TM_REF<C_MESH> mesh = Square();
    // The three meshes get the same arrays and settings, so their vertex counts and layouts match
    // and their streams can be read side by side.
    for (C_MESH* m : {from.Get(), to.Get(), mesh.Get()}) {
        m->SetTexCoords(0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        m->SetTweenDrawing(true);
        m->SetKeepBuffers(true);
    }
    // Without a morph: the plain declaration over the mesh's own streams.
    DrawOnce(mesh);
    EXPECT_EQ(m_device->VertexShader(), m_view->PlainDeclaration());
    // A tween mesh splits its vertices: stream 0 has 24 bytes each and stream 1 the coordinate
    // pair of 8. Stream 2 stays empty until a morph is attached.
    EXPECT_EQ(m_device->StreamStride(0), 24u);
    EXPECT_EQ(m_device->StreamStride(1), 8u);
    EXPECT_EQ(m_device->StreamSource(2), nullptr);
    EXPECT_EQ(m_device->RenderState(d3d::RS_VERTEXBLEND), 0u);

    mesh->AttachMorph(from.Get(), to.Get(), 0.25f);
    DrawOnce(mesh);
    EXPECT_EQ(m_device->VertexShader(), m_view->TweenDeclaration());
    EXPECT_EQ(m_device->RenderState(d3d::RS_VERTEXBLEND), uint32_t{d3d::VBF_TWEENING});
    // Render states are 32-bit integers, so the factor travels as the bit pattern of the float.
    // Tweening weighs the two positions by one minus the factor and the factor: at 0.25, going
    // from 0 to 4 gives 1.
    EXPECT_EQ(m_device->RenderState(d3d::RS_TWEENFACTOR), d3d::FloatBits(0.25f));
    ASSERT_NE(m_device->StreamSource(0), nullptr);
    ASSERT_NE(m_device->StreamSource(2), nullptr);
    EXPECT_NE(m_device->StreamSource(0), m_device->StreamSource(2));
    // The log was not cleared in between, so this counts the plain draw and the tweened one.
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 4 0 2"), 2u);

    // A morph target of another size is not used (its buffer is too small to read).
    TM_REF<C_MESH> small = TM_REF<C_MESH>::Adopt(C_MESH::New());
    small->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    small->SetFaces({C_FACE{{0, 1, 2}}});
    small->SetTweenDrawing(true);
    // The small mesh has three vertices against four, so the draw falls back to the plain
    // declaration instead of reading a fourth from it.
    mesh->AttachMorph(from.Get(), small.Get(), 0.5f);
    DrawOnce(mesh);
    EXPECT_EQ(m_device->VertexShader(), m_view->PlainDeclaration());
    EXPECT_EQ(m_device->CountLines("refused"), 0u);
    // The node has its own reference and can keep the mesh beyond this test's locals, so the mesh
    // is left with no link to the morph targets.
    mesh->AttachMorph(nullptr, nullptr, 0);
}

TEST_F(DeviceMeshTest, BadMeshesDrawNothing) {
    // The last case has vertices 0 to 2 and a face that names 3, the first index out of range.
    struct C_CASE {
        const char* what;
        std::vector<C_VECTOR3> positions;
        std::vector<C_FACE> faces;
    } const cases[] = {
        {"no faces", {{0, 0, 0}}, {}},
        {"no vertices", {}, {C_FACE{{0, 0, 0}}}},
        {"face past the vertices", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {C_FACE{{0, 1, 3}}}},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
        mesh->SetPositions(c.positions);
        mesh->SetFaces(c.faces);
        mesh->SetTexCoords(0, {{0, 0}});  // a short set, read per corner only where it exists
        // Runs on the broken meshes too, so computing normals must cope with a face whose vertex
        // doesn't exist.
        mesh->ComputeNormalsByFaces();
        m_device->ClearLog();
        DrawOnce(mesh);
        // The text matches DrawPrimitive and DrawIndexedPrimitive alike, so neither way of drawing
        // gets past this check.
        EXPECT_EQ(m_device->CountLines("Draw"), 0u);
        EXPECT_EQ(m_device->LiveBuffers(), 0u);
    }
}

TEST_F(DeviceMeshTest, ShortAttributeArraysAreNotReadPast) {
    TM_REF<C_MESH> mesh = Square();
    mesh->SetColors({0xFF00FF00});  // one colour for four vertices: drawn expanded
    // Set 1 is given and set 0 is not, yet the vertex has room for both, because the format counts
    // its sets from 0 without gaps.
    mesh->SetTexCoords(1, {{0.5f, 0.5f}});
    mesh->SetKeepBuffers(true);
    DrawOnce(mesh);
    // Corners 0 (green, the one given pair) 1 and 2 differ; 3 and 4 are 2 and 1 again.
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 4 0 2"), 1u);
    // Position, colour and two coordinate pairs: 32 bytes.
    const uint32_t stride = 12 + 4 + 8 + 8;
    const std::vector<uint8_t>& v = Stream(0);
    ASSERT_EQ(v.size(), 4u * stride);
    EXPECT_EQ(Read<uint32_t>(v, 12), 0xFF00FF00u);
    // The second drawn vertex is vertex 2, beyond the one colour given, and gets opaque white in
    // its place.
    EXPECT_EQ(Read<uint32_t>(v, stride + 12), 0xFFFFFFFFu);
}

TEST_F(DeviceMeshTest, AttributeArraysOfAnyLengthNeverMakeTheDeviceReadPastItsBuffers) {
    // Loaders hand over whatever a file said: every mix of array lengths is drawn within the
    // buffers or not at all.
    uint32_t random = 12345;
    // A linear congruential generator with a fixed start, so a failing round comes back when the
    // same build runs again. The result is 0 to below - 1, taken from the upper bits because the
    // lower ones repeat quickly. The argument must not be 0.
    const auto next = [&random](uint32_t below) {
        random = random * 1103515245u + 12345u;
        return (random >> 16) % below;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
        // Gives 0 to 5 vertices and 0 to 4 faces, so empty meshes occur as well.
        const uint32_t n = next(6);
        const uint32_t faces = next(5);
        std::vector<C_VECTOR3> positions(n, C_VECTOR3{1, 2, 3});
        std::vector<C_FACE> list(faces);
        for (C_FACE& f : list) {
            for (uint16_t& v : f.v) {
                // Gives 0 to n + 1, so some faces name a vertex one or two places past the last.
                v = static_cast<uint16_t>(next(n + 2));
            }
        }
        mesh->SetPositions(positions);
        mesh->SetFaces(list);
        // No entries, one, one per vertex, one per face, one per corner, and one too many for the
        // vertices. These are the lengths that could be taken for a different layout.
        const uint32_t lengths[] = {0, 1, n, faces, 3 * faces, n + 1};
        if (next(2)) {
            mesh->SetNormals(std::vector<C_VECTOR3>(lengths[next(6)]));
        }
        if (next(2)) {
            mesh->SetColors(std::vector<uint32_t>(lengths[next(6)], 0x80FFFFFF));
        }
        mesh->SetTexCoords(next(4), std::vector<C_VECTOR2>(lengths[next(6)]));
        if (next(3) == 0) {
            // The two lengths are drawn separately, so weights and indices often disagree with
            // each other as well as with the vertex count.
            mesh->SetSkin(std::vector<float>(3 * lengths[next(6)]),
                          std::vector<uint8_t>(4 * lengths[next(6)], 255));
        }
        if (next(4) == 0) {
            mesh->ComputeNormalsByFaces();
        }
        mesh->SetTweenDrawing(next(4) == 0);
        m_device->ClearLog();
        DrawOnce(mesh);
        EXPECT_EQ(m_device->CountLines("refused"), 0u);
        // Only the geometry decides whether something is drawn. The test for faces is needed
        // because all_of is true for an empty list.
        const bool valid = n > 0 && faces > 0 && mesh->Positions().size() == n &&
                           std::all_of(list.begin(), list.end(), [n](const C_FACE& f) {
                               return f.v[0] < n && f.v[1] < n && f.v[2] < n;
                           });
        // Mismatched normals, colours, coordinates or skin must not suppress the draw: a valid
        // mesh gives exactly one.
        EXPECT_EQ(m_device->CountLines("Draw"), valid ? 1u : 0u);
    }
}

TEST_F(DeviceMeshTest, RefusedBuffersDrawNothing) {
    TM_REF<C_MESH> mesh = Square();
    m_device->FailCreation(true);
    DrawOnce(mesh);
    EXPECT_EQ(m_device->CountLines("Draw"), 0u);
    m_device->FailCreation(false);
    m_device->ClearLog();
    // The same mesh is drawn again once buffers can be created, so a failed build must not mark it
    // as unusable.
    DrawOnce(mesh);
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive"), 1u);
}

TEST_F(DeviceMeshTest, TextureTransformsAreSetWithTheStates) {
    TM_REF<C_MESH> mesh = Square();
    const C_MATRIX scroll = MatrixTranslation(0.5f, 0, 0);
    mesh->SetTextureTransform(&scroll);
    mesh->SetTextureTransforms({C_MATRIX::Identity(), MatrixScaling(2, 2, 1)});
    DrawOnce(mesh);
    // Both calls give stage 0 a matrix and both are sent, so TEXTURE0 appears twice. Stage 1 gets
    // its matrix from the list.
    EXPECT_EQ(Lines({"SetTransform TEXTURE"}),
              (std::vector<std::string>{"SetTransform TEXTURE0", "SetTransform TEXTURE0",
                                        "SetTransform TEXTURE1"}));
    // The texture transforms are numbered in a row, so adding 1 to the first gives that of stage
    // 1.
    EXPECT_EQ(m_device->Transform(d3d::TS_TEXTURE0 + 1), MatrixScaling(2, 2, 1));
}

TEST_F(DeviceMeshTest, SubtreeOperationsReachEveryMeshThroughGro3dNodesOnly) {
    C_GRO3D* root = Root();
    AttachOwnedMesh(root, Square().Detach());
    C_GRO3D* child = Child(root, Square().Detach());
    AttachOwnedExtraMesh(child, Square().Detach());
    // A plain node hides its subtree from walks through AsGRO3D.
    C_NODE plain;
    root->AddChild(&plain);
    // AddChild and SetParent are two separate halves of the link, and both are made by hand for
    // these nodes.
    plain.SetParent(root);
    C_GRO3D hidden;
    AttachOwnedMesh(&hidden, Square().Detach());
    plain.AddChild(&hidden);
    hidden.SetParent(&plain);

    std::vector<C_MESH*> reached;
    ForEachMesh(root, [&reached](C_MESH* mesh) { reached.push_back(mesh); });
    // The order is part of the check: a node's own mesh, then its child's, with the child's extra
    // meshes after its main one.
    EXPECT_EQ(reached,
              (std::vector<C_MESH*>{root->Mesh(), child->Mesh(), child->ExtraMeshes()->At(0)}));

    TM_REF<C_TEXTURE> texture =
        TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::Create(m_context, 2, 2, nullptr, 0));
    // From here on, the functions that take a node must reach the same three meshes as the walk
    // above and leave the hidden one alone.
    SetKeepBuffers(root, true);
    SetTexture(root, texture.Get(), 1);
    ComputeNormalsByFaces(root);
    for (C_MESH* mesh : reached) {
        EXPECT_TRUE(mesh->KeepBuffers());
        EXPECT_EQ(mesh->Texture(1), texture.Get());
        // One normal for each of the square's two faces.
        EXPECT_EQ(mesh->Normals().size(), 2u);
        EXPECT_EQ(mesh->States().lighting, state_word::kLighting);
    }
    SwitchLightingOff(root);
    RemoveNormals(root);
    for (C_MESH* mesh : reached) {
        EXPECT_EQ(mesh->States().lighting, 0u);
        EXPECT_TRUE(mesh->Normals().empty());
    }
    EXPECT_FALSE(hidden.Mesh()->KeepBuffers());
    EXPECT_EQ(hidden.Mesh()->Texture(1), nullptr);
    // One reference is the test's and three belong to the meshes reached; a fifth would mean that
    // the hidden mesh had been given the texture.
    EXPECT_EQ(texture->RefCount(), 4);  // the count is what is tested: ours and the three reached
    // Both nodes are locals while the root comes from the fixture, so the links are undone in both
    // directions before the nodes go out of scope and leave dangling pointers.
    root->RemoveChild(&plain);
    plain.SetParent(nullptr);
    plain.RemoveChild(&hidden);
    hidden.SetParent(nullptr);
}

TEST_F(DeviceMeshTest, BoundsFollowThePositions) {
    TM_REF<C_MESH> mesh = Square();
    mesh->ComputeBounds();
    EXPECT_EQ(mesh->Bounds().valid, 1);
    // The square runs from 0 to 1 in x and y and is flat in z, so the middle of its box is (0.5,
    // 0.5, 0).
    EXPECT_EQ(mesh->Bounds().boxCentre, (C_VECTOR3{0.5f, 0.5f, 0}));
    TM_REF<C_MESH> empty = TM_REF<C_MESH>::Adopt(C_MESH::New());
    empty->ComputeBounds();
    // Without positions there is no box, and the mesh says so through valid instead of giving a
    // box at the origin.
    EXPECT_EQ(empty->Bounds().valid, 0);
}

}  // namespace
