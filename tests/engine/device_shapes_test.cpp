// The mesh kinds on the recording device: screen quads, box meshes, tiled pictures, particle
// emitters and the shared quad indices.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/pictures/picture.h"
#include "engine/render/particles.h"
#include "engine/render/quad.h"
#include "engine/render/state_words.h"
#include "engine/render/texture.h"
#include "engine/scene/tiled_picture.h"
#include "tests/engine/device_test_support.h"

// Element comparison for std::vector<C_VECTOR2>, found by argument-dependent lookup.
bool operator==(const C_VECTOR2& a, const C_VECTOR2& b) {
    return a.x == b.x && a.y == b.y;
}

namespace {

// 1/512 and 511/512, half a texel in from each edge of a 256-texel side. Both are exact in binary
// floating point, so the tests can compare coordinates with plain equality.
constexpr float kE = 0.001953125f;
constexpr float kF = 0.998046875f;

// Lets a braced list stand inside a test macro: the parentheses of the call keep its commas from
// splitting the macro argument, which braces alone do not do.
std::vector<C_VECTOR2> Coords(std::initializer_list<C_VECTOR2> list) {
    return list;
}

// ---- screen quads --------------------------------------------------------------------------

TEST_F(DeviceTest, QuadGeometry) {
    TM_REF<C_QUAD_MESH> quad = TM_REF<C_QUAD_MESH>::Adopt(C_QUAD_MESH::New());
    // Vertex 3 is the corner opposite the origin, so the later size checks read that vertex alone
    // to get width and height together.
    EXPECT_EQ(quad->Positions(),
              (std::vector<C_VECTOR3>{{0, 0, 1}, {100, 0, 1}, {0, 100, 1}, {100, 100, 1}}));
    ASSERT_EQ(quad->Faces().size(), 2u);
    EXPECT_EQ(std::vector<uint16_t>(quad->Faces()[0].v, quad->Faces()[0].v + 3),
              (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(std::vector<uint16_t>(quad->Faces()[1].v, quad->Faces()[1].v + 3),
              (std::vector<uint16_t>{1, 3, 2}));
    // Coordinates are kept per face corner, not per vertex: six entries in the order 0, 1, 2, 1,
    // 3, 2 of the two faces. The shared vertices 1 and 2 therefore appear twice with equal values.
    EXPECT_EQ(quad->TexCoords(0),
              Coords({{kE, kE}, {kF, kE}, {kE, kF}, {kF, kE}, {kF, kF}, {kE, kF}}));
    EXPECT_EQ(kE, 1.0f / 512.0f);
    EXPECT_TRUE(quad->Expanded());
    EXPECT_EQ(quad->States().lighting, 0u);

    quad->SetSize(640, 32);
    EXPECT_EQ(quad->Positions()[3], (C_VECTOR3{640, 32, 1}));
    // Detach gives the quad's reference to the node, so `quad` is empty from here on and the mesh
    // lives as long as the root.
    AttachOwnedMesh(Root(), quad.Detach());
    m_view->AddPair(nullptr, m_roots.back().get());
    m_view->DrawFrame();
    // A triangle list from vertex 0 with two triangles. The call is the one without indices, which
    // fits the expanded mesh: six corners are sent instead of four shared vertices.
    EXPECT_EQ(m_device->CountLines("DrawPrimitive 4 0 2"), 1u);
}

TEST_F(DeviceTest, QuadTextureChoosesCoordinatesFiltersAndSize) {
    TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::Create(m_context, 64, 16, nullptr, C_TEXTURE::FormatX8R8G8B8));
    ASSERT_NE(texture, nullptr);
    TM_REF<C_QUAD_MESH> quad = TM_REF<C_QUAD_MESH>::Adopt(C_QUAD_MESH::New());
    // The same corner order as the default set with kE and kF exchanged in the second coordinate
    // only, which turns the picture upside down and leaves left and right alone.
    const auto flipped = Coords({{kE, kF}, {kF, kF}, {kE, kE}, {kF, kF}, {kF, kE}, {kE, kE}});

    // The second argument decides whether the quad takes the texture's size, and the third selects
    // the coordinate set. With false the width stays 100 although the texture is 64 wide; 2
    // selects the flipped set.
    quad->SetQuadTexture(texture.Get(), false, 2);
    EXPECT_EQ(quad->TexCoords(0), flipped);
    EXPECT_EQ(quad->Width(), 100u);
    EXPECT_EQ(quad->Texture(0), texture.Get());
    EXPECT_EQ(state_word::SamplerMin(quad->States().stageSampler[0]), uint32_t{d3d::TEXF_POINT});
    EXPECT_EQ(state_word::SamplerMag(quad->States().stageSampler[0]), uint32_t{d3d::TEXF_POINT});
    EXPECT_EQ(quad->States().stageColor[0], state_word::kStageModulateTexture);

    quad->SetQuadTexture(texture.Get(), true, 7);  // 7: keeps the flipped set
    EXPECT_EQ(quad->TexCoords(0), flipped);
    EXPECT_EQ(quad->Positions()[3], (C_VECTOR3{64, 16, 1}));

    // Going back to 0 restores the upright set, so the flip is a choice made per call and does not
    // stick once a known value is given.
    quad->SetQuadTexture(texture.Get(), false, 0);
    EXPECT_EQ(quad->TexCoords(0)[0], (C_VECTOR2{kE, kE}));
}

TEST_F(DeviceTest, QuadColorsWithAlphaMakeItBlended) {
    TM_REF<C_QUAD_MESH> quad = TM_REF<C_QUAD_MESH>::Adopt(C_QUAD_MESH::New());
    // The colour is ARGB with a top byte of 0. An alpha of zero on all four corners counts as
    // having no alpha, so the quad stays opaque and is not drawn as fully transparent.
    quad->SetColor(0x00FF0000);
    EXPECT_FALSE(quad->ColorsHaveAlpha());
    EXPECT_EQ(quad->States().blend & state_word::kBlendAlphaBlend, 0u);
    // One corner with a non-zero alpha byte is enough to turn blending on for the whole quad; the
    // other three corners are still zero.
    quad->SetColors({0xFF000000, 0x00000000, 0x00000000, 0x00000000});
    EXPECT_TRUE(quad->ColorsHaveAlpha());
    EXPECT_NE(quad->States().blend & state_word::kBlendAlphaBlend, 0u);
    EXPECT_EQ(quad->Colors(), (std::vector<uint32_t>{0xFF000000, 0, 0, 0}));
    EXPECT_EQ(quad->VertexFormat() & d3d::FVF_DIFFUSE, uint32_t{d3d::FVF_DIFFUSE});
}

// ---- box meshes ----------------------------------------------------------------------------

TEST(DeviceBoxTest, CornersAndOutwardClockwiseFaces) {
    // The half sizes and the centre differ on each axis, so exchanged axes or a forgotten offset
    // would give wrong corner values: 10 - 1 = 9, 20 - 2 = 18, 30 - 3 = 27.
    const C_VECTOR3 half{1, 2, 3};
    const C_VECTOR3 centre{10, 20, 30};
    TM_REF<C_MESH> box = TM_REF<C_MESH>::Adopt(NewBoxMesh(half, centre));
    ASSERT_EQ(box->Positions().size(), 8u);
    EXPECT_EQ(box->Positions()[0], (C_VECTOR3{9, 18, 27}));
    EXPECT_EQ(box->Positions()[7], (C_VECTOR3{11, 22, 33}));
    // Index 5 is binary 101: plus on x and z, minus on y. With corner 0 all minus and corner 7 all
    // plus, this fits one index bit per axis, bit 1 being y.
    EXPECT_EQ(box->Positions()[5], (C_VECTOR3{11, 18, 33}));
    ASSERT_EQ(box->Faces().size(), 12u);
    EXPECT_TRUE(box->Normals().empty());
    EXPECT_TRUE(box->TexCoords(0).empty());
    // Triangles counted per side, two slots for each axis: the even slot for the minus side and
    // the odd slot for the plus side.
    int sides[6] = {};
    for (const C_FACE& f : box->Faces()) {
        const C_VECTOR3& a = box->Positions()[f.v[0]];
        const C_VECTOR3& b = box->Positions()[f.v[1]];
        const C_VECTOR3& c = box->Positions()[f.v[2]];
        const C_VECTOR3 n = Vec3Cross(b - a, c - a);
        // The triangle's centroid relative to the box centre. Without subtracting the centre, the
        // offset of (10, 20, 30) would decide the sign of the dot product instead of the winding.
        const C_VECTOR3 middle = (a + b + c) * (1.0f / 3.0f) - centre;
        // Clockwise seen from outside in the left-handed convention: the cross product of
        // the edges points out of the box.
        EXPECT_GT(Vec3Dot(n, middle), 0.0f);
        // The box lies along the axes, so a face normal has a single non-zero component. The small
        // whole-number coordinates make the others exactly zero, and no tolerance is needed.
        const int axis = n.x != 0 ? 0 : (n.y != 0 ? 1 : 2);
        const float component = axis == 0 ? n.x : (axis == 1 ? n.y : n.z);
        // A normal pointing along plus x goes to slot 1, one along minus z to slot 4.
        ++sides[axis * 2 + (component > 0 ? 1 : 0)];
    }
    for (int side : sides) {
        // Twelve triangles alone would not prove a closed box; two on each of the six sides rule
        // out a doubled side and a missing one.
        EXPECT_EQ(side, 2);
    }
    EXPECT_EQ(box->Bounds().valid, 1);
    // The extents are measured from the middle of the box, so the centre offset must not show up
    // in them.
    EXPECT_EQ(box->Bounds().halfExtents, half);
}

// ---- tiled pictures ------------------------------------------------------------------------

TEST_F(DeviceTest, PictureOf600x480In256PixelTiles) {
    std::unique_ptr<C_PICTURE> picture = C_PICTURE::Create(600, 480, E_PICTURE_LAYOUT::Bgr);
    ASSERT_NE(picture, nullptr);
    picture->SetFileName("back.bmp");
    // A marker pixel at (512, 256): the top-left of tile (column 2, row 1).
    uint8_t* marker = picture->Row(256) + 512 * 3;
    // Bgr rows hold blue, green, red. Three different bytes make a swapped channel visible when
    // the texel is read back as 0x00332211.
    marker[0] = 0x11;
    marker[1] = 0x22;
    marker[2] = 0x33;
    std::unique_ptr<C_GRO3D> node = PictureToNode(m_context, *picture, 256);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->Name(), "back.bmp");
    ASSERT_EQ(node->Children().Count(), 6);
    // Expected tiles row by row, left to right. The last column is 600 - 512 = 88 wide and the
    // last row 480 - 256 = 224 high, so edge tiles shrink and are not padded.
    struct C_TILE {
        float x, y;
        uint32_t width, height;
    } const tiles[] = {{0, 0, 256, 256},   {256, 0, 256, 256},   {512, 0, 88, 256},
                       {0, 256, 256, 224}, {256, 256, 256, 224}, {512, 256, 88, 224}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        C_GRO3D* tile = node->Children().At(i)->AsGRO3D();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Parent(), node.get());
        EXPECT_EQ(tile->LocalMatrix().Translation(), (C_VECTOR3{tiles[i].x, tiles[i].y, 0}));
        auto* quad = static_cast<C_QUAD_MESH*>(tile->Mesh());
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->Width(), tiles[i].width);
        EXPECT_EQ(quad->Height(), tiles[i].height);
        ASSERT_NE(quad->Texture(0), nullptr);
        EXPECT_EQ(quad->Texture(0)->Width(), tiles[i].width);
        EXPECT_EQ(quad->Texture(0)->Height(), tiles[i].height);
        EXPECT_EQ(quad->Texture(0)->RefCount(), 1);  // the count is what is tested: the quad's
    }
    // Child 5 is row 1, column 2 (1 x 3 + 2), whose first texel is the marker pixel. A tile cut
    // from the wrong offset would read zero or another pixel here.
    const C_TEXTURE* last =
        static_cast<C_QUAD_MESH*>(node->Children().At(5)->AsGRO3D()->Mesh())->Texture(0);
    uint32_t texel = 0;
    std::memcpy(&texel, C_RECORDING_DEVICE::Bytes(*last->DeviceTexture()).data(), 4);
    EXPECT_EQ(texel, 0x00332211u);

    m_view->AddPair(nullptr, node.get());
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("DrawPrimitive 4 0 2"), 6u);
    const size_t textures = m_context.TextureCount();
    // The view was given a plain pointer to the node, so the pair has to go before the node is
    // destroyed.
    m_view->RemoveAllPairs();
    node.reset();
    // Each tile's quad held the only reference to its texture, so destroying the node frees all
    // six on the context's side and on the device's.
    EXPECT_EQ(m_context.TextureCount(), textures - 6);
    EXPECT_EQ(m_device->LiveTextures(), 0u);
}

TEST_F(DeviceTest, TiledPicturesRefuseWhatTheyCannotCut) {
    std::unique_ptr<C_PICTURE> picture = C_PICTURE::Create(10, 10, E_PICTURE_LAYOUT::Abgr);
    // A tile size of zero would give no step to cut by, so the call returns null.
    EXPECT_EQ(PictureToNode(m_context, *picture, 0), nullptr);
    EXPECT_EQ(PictureToNode(m_context, "no such picture.bmp", 256), nullptr);
    EXPECT_EQ(PictureToNode(m_context, "noextension", 256), nullptr);
    // A tile larger than the picture gives one partial tile.
    std::unique_ptr<C_GRO3D> node = PictureToNode(m_context, *picture, 256);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Children().Count(), 1);
    auto* quad = static_cast<C_QUAD_MESH*>(node->Children().At(0)->AsGRO3D()->Mesh());
    EXPECT_EQ(quad->Width(), 10u);
    // The Abgr picture has an alpha byte, and its tiles get a format that keeps it.
    EXPECT_EQ(quad->Texture(0)->FormatCode(), uint32_t{C_TEXTURE::FormatA8R8G8B8});
    node.reset();
    // Without a device the tiles stay untextured but keep their size.
    m_device->FailCreation(true);
    node = PictureToNode(m_context, *picture, 4);
    ASSERT_NE(node, nullptr);
    // Ten pixels in steps of 4 give 4, 4 and 2, so three columns by three rows. Child 8 is the
    // bottom-right 2 x 2 rest.
    ASSERT_EQ(node->Children().Count(), 9);
    quad = static_cast<C_QUAD_MESH*>(node->Children().At(8)->AsGRO3D()->Mesh());
    EXPECT_EQ(quad->Texture(0), nullptr);
    EXPECT_EQ(quad->Width(), 2u);
    node.reset();
}

// ---- shared quad indices -------------------------------------------------------------------

TEST_F(DeviceTest, SharedQuadIndices) {
    // Indices are 16 bits and a quad takes four vertices, so 16384 quads use indices 0 to 65535
    // exactly. Quad 16385 would need indices up to 65539, and zero quads are refused as well.
    EXPECT_FALSE(m_view->PrepareQuadIndices(0));
    EXPECT_FALSE(m_view->PrepareQuadIndices(16385));
    ASSERT_TRUE(m_view->PrepareQuadIndices(2));
    EXPECT_EQ(m_view->QuadIndexCount(), 2u);
    const std::vector<uint8_t>& bytes = C_RECORDING_DEVICE::Bytes(*m_view->QuadIndices());
    ASSERT_EQ(bytes.size(), 24u);
    std::vector<uint16_t> indices(12);
    std::memcpy(indices.data(), bytes.data(), 24);
    // Each quad's vertices run round its edge, and the triangles 0, 1, 3 and 1, 2, 3 share the
    // diagonal from 1 to 3. The next quad repeats the pattern with 4 added. Code that fills
    // vertices for these indices must keep that round order.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}));
    ASSERT_TRUE(m_view->PrepareQuadIndices(16384));
    m_view->ReleaseQuadIndices();
    EXPECT_EQ(m_view->QuadIndices(), nullptr);
    EXPECT_EQ(m_view->QuadIndexCount(), 0u);
}

// ---- particles -----------------------------------------------------------------------------

class DeviceParticleTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Room for eight particles, few enough that a test can reach the limit within a second at
        // the rate set below.
        m_system = TM_REF<C_PARTICLE_SYSTEM>::Adopt(C_PARTICLE_SYSTEM::New(m_context, 8));
        ASSERT_NE(m_system, nullptr);
        m_system->rate = 10;
        m_system->lifetime = 2.0f;
        m_system->position = {1, 2, 3};
    }
    void TearDown() override {
        m_system.Reset();  // before the view goes
        DeviceTest::TearDown();
    }
    TM_REF<C_PARTICLE_SYSTEM> m_system;
};

TEST_F(DeviceParticleTest, EmitsWholeParticlesAndCarriesTheRest) {
    EXPECT_EQ(C_PARTICLE_SYSTEM::New(m_context, 0), nullptr);
    EXPECT_FALSE(m_system->IsStarted());
    m_system->Update(500);  // before Start: nothing
    EXPECT_EQ(m_system->LiveCount(), 0u);
    m_system->Start(1000);
    EXPECT_TRUE(m_system->IsStarted());
    // At 10 per second each 250 ms step is worth 2.5 particles. The first emits 2 and carries 0.5,
    // the second makes 3, the third 2; the fourth would make 3 but only one slot is left. No
    // particle reaches the 2 s lifetime by 2250, so the count stays at 8.
    const struct {
        uint32_t now, live;
    } steps[] = {{1250, 2}, {1500, 5}, {1750, 7}, {2000, 8}, {2250, 8}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.now);
        m_system->Update(step.now);
        EXPECT_EQ(m_system->LiveCount(), step.live);
    }
}

TEST_F(DeviceParticleTest, EachEmitterKeepsItsOwnCarry) {
    TM_REF<C_PARTICLE_SYSTEM> other =
        TM_REF<C_PARTICLE_SYSTEM>::Adopt(C_PARTICLE_SYSTEM::New(m_context, 8));
    for (C_PARTICLE_SYSTEM* s : {m_system.Get(), other.Get()}) {
        s->rate = 1;
        s->Start(1000);
    }
    // 0.6 particles per update each: one particle each after the second update.
    for (uint32_t now : {1600u, 2200u}) {
        // The emitters are updated alternately on purpose. With a carry shared between them,
        // `other` would take 0.6 + 0.6 in the first round already and end with two particles,
        // while the fixture's emitter would have none.
        m_system->Update(now);
        other->Update(now);
    }
    EXPECT_EQ(m_system->LiveCount(), 1u);
    EXPECT_EQ(other->LiveCount(), 1u);
}

TEST_F(DeviceParticleTest, ParticlesAgeMoveFadeAndRetire) {
    m_system->startColor = 0x00FF0000;
    m_system->endColor = 0x000000FF;
    m_system->startAlpha = 1.0f;
    m_system->endAlpha = 0.0f;
    m_system->startSize = 2.0f;
    m_system->endSize = 4.0f;
    m_system->spread = {2, 0, 0};
    // Emission ends 0.15 s after Start, so the first update at 0.1 s emits one particle (10 x 0.1)
    // and the long second step adds none.
    m_system->emissionDuration = 0.15f;
    m_system->Start(1000);
    m_system->Update(1100);  // one particle, aged 0.1 s
    ASSERT_EQ(m_system->LiveCount(), 1u);
    m_system->Update(2100);  // emission is over; the particle is 1.1 s old
    ASSERT_EQ(m_system->LiveCount(), 1u);
    EXPECT_FALSE(m_system->Emitting());
    // LiveSlots lists the slots in use, so the particle is looked up through it instead of
    // assuming slot 0.
    const C_PARTICLE_SYSTEM::C_PARTICLE& p = m_system->Particle(m_system->LiveSlots()[0]);
    EXPECT_NEAR(p.age, 1.1f, 1e-5f);
    // Size runs linearly from 2 to 4 over the 2 s lifetime: 2 + 2 x 1.1 / 2 = 3.1.
    EXPECT_NEAR(p.size, 2.0f + 1.1f, 1e-5f);
    // Moved by its velocity once per update (twice), whatever the time step.
    EXPECT_NEAR(p.position.x, 1.0f + 2.0f * p.velocity.x, 1e-5f);
    // A spread of 2 reaches 1 to either side of zero. The velocity is otherwise arbitrary, so the
    // test checks its range, and the position relative to it.
    EXPECT_LE(std::abs(p.velocity.x), 1.0f);
    EXPECT_EQ(p.velocity.y, 0.0f);
    EXPECT_EQ(p.position.y, 2.0f);
    // r = 255 - 1.1 x 127.5, b = 1.1 x 127.5, alpha = trunc((1 - 0.55) x 255).
    EXPECT_EQ(p.color, (114u << 24) | (114u << 16) | 140u);
    m_system->Update(2900);  // 1.9 s old: still alive
    EXPECT_EQ(m_system->LiveCount(), 1u);
    m_system->Update(3100);  // beyond the lifetime
    EXPECT_EQ(m_system->LiveCount(), 0u);
}

TEST_F(DeviceParticleTest, DrawsCameraFacingQuadsThroughTheSharedIndices) {
    C_FIXED_CAMERA camera;
    // The emitter gets just the address of a local, so frames may be drawn only while this test
    // body runs.
    m_system->camera = &camera;
    m_system->startSize = m_system->endSize = 2.0f;
    m_system->Start(1000);
    m_system->Update(1300);  // three particles at (1, 2, 3)
    ASSERT_EQ(m_system->LiveCount(), 3u);
    C_GRO3D* root = Root();
    // The node takes over a reference of its own; the fixture keeps its one.
    AttachOwnedExtraMesh(root, TM_REF<C_PARTICLE_SYSTEM>(m_system).Detach());
    m_view->AddPair(nullptr, root);

    m_view->DrawFrame();  // no shared indices prepared: nothing drawn
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive"), 0u);

    ASSERT_TRUE(m_view->PrepareQuadIndices(2));
    // Emptying the log first makes the count below belong to this frame alone.
    m_device->ClearLog();
    m_view->DrawFrame();  // more particles than prepared quads: the first two
    // The arguments are triangle list, lowest vertex 0, 8 vertices, first index 0, 4 triangles:
    // two quads, although three particles are live.
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 8 0 4"), 1u);

    ASSERT_TRUE(m_view->PrepareQuadIndices(128));
    m_device->ClearLog();
    m_view->DrawFrame();
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 12 0 6"), 1u);
    EXPECT_EQ(m_device->VertexShader(), 0x142u);
    // 12 bytes of position, 4 of colour and 8 of texture coordinates; the copies below use the
    // offsets 0, 12 and 16.
    EXPECT_EQ(m_device->StreamStride(0), 24u);
    EXPECT_EQ(m_device->StreamSource(1), nullptr);
    EXPECT_EQ(m_device->Indices(), m_view->QuadIndices());
    const std::vector<uint8_t>& v = C_RECORDING_DEVICE::Bytes(*m_device->StreamSource(0));
    ASSERT_GE(v.size(), 4u * 24);
    // Half the size of 2 on either side of (1, 2), with z unchanged because the identity view
    // faces along z. The corners run round the quad as the shared indices expect.
    const C_VECTOR3 expected[4] = {{0, 1, 3}, {0, 3, 3}, {2, 3, 3}, {2, 1, 3}};
    const C_VECTOR2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        C_VECTOR3 position;
        std::memcpy(&position, v.data() + 24 * c, 12);
        EXPECT_EQ(position, expected[c]);
        uint32_t color = 0;
        std::memcpy(&color, v.data() + 24 * c + 12, 4);
        EXPECT_EQ(color, 0xFFFFFFFFu);
        C_VECTOR2 coord;
        std::memcpy(&coord, v.data() + 24 * c + 16, 8);
        EXPECT_EQ(coord, uv[c]);
    }
    // Three quads. The frame before drew four triangles, so a total of 6 shows that the count
    // starts again with each frame.
    EXPECT_EQ(m_view->TrianglesDrawn(), 6u);
}

TEST_F(DeviceParticleTest, APreparedFrameDrawsAnIdleEmitterAsOneInvisibleParticle) {
    C_GRO3D* root = Root();
    AttachOwnedExtraMesh(root, TM_REF<C_PARTICLE_SYSTEM>(m_system).Detach());
    m_view->AddPair(nullptr, root);
    ASSERT_TRUE(m_view->PrepareQuadIndices(128));
    m_view->DrawFrame();  // not started: nothing to show
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive"), 0u);

    // Unlike DrawFrame, this draws the emitter although it was never started: one quad of 4
    // vertices and 2 triangles, using the same vertex format as live particles.
    m_view->PrepareFrame();
    EXPECT_EQ(m_device->CountLines("DrawIndexedPrimitive 4 0 4 0 2"), 1u);
    EXPECT_EQ(m_device->VertexShader(), C_PARTICLE_SYSTEM::kVertexFormat);
    const std::vector<uint8_t>& v = C_RECORDING_DEVICE::Bytes(*m_device->StreamSource(0));
    ASSERT_GE(v.size(), 4u * 24);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        C_VECTOR3 corner;
        std::memcpy(&corner, v.data() + 24 * c, 12);
        EXPECT_EQ(corner, m_system->position);  // no size
        // Starts at 1 so that the zero compared below must have come from the buffer.
        uint32_t color = 1;
        std::memcpy(&color, v.data() + 24 * c + 12, 4);
        EXPECT_EQ(color, 0u);  // no alpha
    }
    EXPECT_EQ(m_system->LiveCount(), 0u);
}

}  // namespace
