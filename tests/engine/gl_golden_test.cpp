// Golden scenes: whole frames drawn by C_VIEW through the OpenGL back end on llvmpipe and
// compared with tests/golden/*.png (see tests/engine/golden.h for how to regenerate them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/tiled_picture.h"
#include "tests/engine/golden.h"

using namespace d3d;

namespace {

constexpr float kPi = 3.14159265f;

// A camera looking from EYE at AT with a 60 degree field of view.
std::unique_ptr<C_CAMERA> PerspectiveCamera(const C_VECTOR3& eye, const C_VECTOR3& at,
                                            float aspect) {
    auto camera = std::make_unique<C_CAMERA>();
    camera->SetView(MatrixLookAtLH(eye, at, {0, 1, 0}));
    camera->SetPerspective(kPi / 3, aspect, 0.5f, 50.0f);
    return camera;
}

// The interface camera: pixels, y down.
std::unique_ptr<C_CAMERA> ScreenCamera(float width, float height) {
    auto camera = std::make_unique<C_CAMERA>();
    camera->SetScreenProjection(width, height);
    return camera;
}

// One face of a box: four corners around CENTRE + NORMAL, clockwise seen from outside.
void AddFace(std::vector<C_VECTOR3>* positions, std::vector<C_VECTOR3>* normals,
             std::vector<C_VECTOR2>* uvs, std::vector<C_FACE>* faces, const C_VECTOR3& centre,
             const C_VECTOR3& normal, const C_VECTOR3& up, float halfWidth, float halfHeight) {
    const C_VECTOR3 right = Vec3Cross(up, -normal) * halfWidth;
    const C_VECTOR3 u = up * halfHeight;
    const uint16_t base = uint16_t(positions->size());
    const C_VECTOR3 corners[4] = {centre - right + u, centre + right + u, centre + right - u,
                                  centre - right - u};
    const C_VECTOR2 coords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        positions->push_back(corners[i]);
        normals->push_back(normal);
        uvs->push_back(coords[i]);
    }
    faces->push_back({{base, uint16_t(base + 1), uint16_t(base + 3)}});
    faces->push_back({{uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 3)}});
}

// Owns what a scene is made of and releases it in the right order: nodes, then meshes,
// materials, textures and lights, and the view last.
class GlGoldenTest : public ::testing::Test {
protected:
    void StartView(uint32_t width, uint32_t height) {
        std::string error;
        m_renderer = C_GOLDEN_RENDERER::Create(width, height, &error, false);
        ASSERT_NE(m_renderer, nullptr) << error;
        m_view = m_renderer->TakeView(m_context);
        ASSERT_NE(m_view, nullptr);
        m_width = float(width);
        m_height = float(height);
    }

    void TearDown() override {
        for (C_GRO3D* node : m_nodes) {
            delete node;
        }
        m_meshes.clear();
        m_materials.clear();
        m_textures.clear();
        m_lights.clear();
        m_context.DestroyView();
    }

    C_GRO3D* Node(C_GRO3D* parent, C_MESH* mesh, const C_MATRIX& local) {
        C_GRO3D* node = new C_GRO3D();
        node->SetMesh(mesh);
        node->SetLocalMatrix(local);
        if (parent != nullptr) {
            node->Attach(parent);
        }
        m_nodes.insert(m_nodes.begin(), node);  // children are deleted before their parents
        return node;
    }

    C_MESH* Mesh() { return Keep(C_MESH::New()); }
    // Takes over the creator's reference of MESH, released at the end of the test.
    template <class T>
    T* Keep(T* mesh) {
        m_meshes.push_back(TM_REF<C_MESH>::Adopt(mesh));
        return mesh;
    }

    C_MATERIAL* Material(const C_COLOR_VALUE& diffuse) {
        m_materials.push_back(TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL()));
        m_materials.back()->SetDiffuse(diffuse);
        m_materials.back()->SetAmbient(diffuse);
        return m_materials.back().Get();
    }

    // A texture of ARGB pixels, W x H.
    C_TEXTURE* Texture(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb, bool alpha) {
        TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::Create(m_context, w, h, argb.data(),
                              alpha ? C_TEXTURE::FormatA8R8G8B8 : C_TEXTURE::FormatX8R8G8B8));
        EXPECT_NE(texture, nullptr);
        if (!texture) {
            return nullptr;
        }
        texture->SetAlpha(alpha);
        m_textures.push_back(std::move(texture));
        return m_textures.back().Get();
    }

    C_TEXTURE* Checker(uint32_t a, uint32_t b) {
        std::vector<uint32_t> pixels(64);
        for (uint32_t i = 0; i < 64; ++i) {
            pixels[i] = ((i % 8) / 2 + (i / 16)) % 2 ? a : b;
        }
        return Texture(8, 8, pixels, false);
    }

    C_LIGHT* Light(const C_DEVICE_LIGHT& data) {
        m_lights.push_back(TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context)));
        m_lights.back()->SetData(data);
        return m_lights.back().Get();
    }

    // A box of half extents (hx, hy, hz) with normals and one texture coordinate per vertex.
    C_MESH* Box(float hx, float hy, float hz) {
        std::vector<C_VECTOR3> positions, normals;
        std::vector<C_VECTOR2> uvs;
        std::vector<C_FACE> faces;
        const struct {
            C_VECTOR3 normal, up;
            float w, h, d;
        } sides[6] = {
            {{0, 0, -1}, {0, 1, 0}, hx, hy, hz}, {{0, 0, 1}, {0, 1, 0}, hx, hy, hz},
            {{1, 0, 0}, {0, 1, 0}, hz, hy, hx},  {{-1, 0, 0}, {0, 1, 0}, hz, hy, hx},
            {{0, 1, 0}, {0, 0, 1}, hx, hz, hy},  {{0, -1, 0}, {0, 0, 1}, hx, hz, hy},
        };
        for (const auto& side : sides) {
            AddFace(&positions, &normals, &uvs, &faces, side.normal * side.d, side.normal, side.up,
                    side.w, side.h);
        }
        C_MESH* mesh = Mesh();
        mesh->SetPositions(positions);
        mesh->SetFaces(faces);
        mesh->SetNormals(normals);
        mesh->SetTexCoords(0, uvs);
        mesh->SetKeepBuffers(true);
        return mesh;
    }

    // A square of half size H in the plane facing NORMAL.
    C_MESH* Plane(float h, const C_VECTOR3& normal, const C_VECTOR3& up) {
        std::vector<C_VECTOR3> positions, normals;
        std::vector<C_VECTOR2> uvs;
        std::vector<C_FACE> faces;
        AddFace(&positions, &normals, &uvs, &faces, {0, 0, 0}, normal, up, h, h);
        C_MESH* mesh = Mesh();
        mesh->SetPositions(positions);
        mesh->SetFaces(faces);
        mesh->SetNormals(normals);
        mesh->SetTexCoords(0, uvs);
        return mesh;
    }

    ::testing::AssertionResult FrameMatches(const char* name) {
        m_view->DrawFrame();
        C_RGBA_IMAGE image;
        if (!m_renderer->Capture(&image)) {
            return ::testing::AssertionFailure() << "no frame read back";
        }
        return MatchesGolden(name, image);
    }

    std::unique_ptr<C_GOLDEN_RENDERER> m_renderer;
    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
    float m_width = 0;
    float m_height = 0;
    std::vector<C_GRO3D*> m_nodes;
    std::vector<TM_REF<C_MESH>> m_meshes;
    std::vector<TM_REF<C_MATERIAL>> m_materials;
    std::vector<TM_REF<C_TEXTURE>> m_textures;
    std::vector<TM_REF<C_LIGHT>> m_lights;
};

TEST_F(GlGoldenTest, LitTexturedAlphaTestedAndBlendedScene) {
    StartView(160, 120);
    auto camera = PerspectiveCamera({0.5f, 3.0f, -5.0f}, {0, 0.3f, 0.3f}, 160.0f / 120.0f);
    m_view->SetClearColor(0xFF203040u);

    C_DEVICE_LIGHT sun;
    sun.type = LIGHT_DIRECTIONAL;
    sun.diffuse = {0.8f, 0.8f, 0.75f, 1};
    sun.ambient = {0.15f, 0.15f, 0.2f, 1};
    sun.specular = {1, 1, 1, 1};
    sun.direction = Vec3Normalize({0.6f, -1.0f, 0.5f});
    C_DEVICE_LIGHT lamp;
    lamp.type = LIGHT_POINT;
    lamp.diffuse = {1.0f, 0.5f, 0.1f, 1};
    lamp.position = {1.5f, 1.0f, -1.5f};
    lamp.range = 4.0f;
    lamp.attenuation0 = 0.2f;
    lamp.attenuation1 = 0.4f;
    C_GRO3D* root = Node(nullptr, nullptr, C_MATRIX::Identity());
    root->SetLightBit(*Light(sun));
    root->SetLightBit(*Light(lamp));

    // The floor: a grey checker, lit.
    C_MESH* floor = Plane(4, {0, 1, 0}, {0, 0, 1});
    floor->SetMaterial(Material({0.8f, 0.8f, 0.8f, 1}));
    floor->SetTexture(0, Checker(0xFFFFFFFFu, 0xFF606060u));
    Node(root, floor, C_MATRIX::Identity());

    // A red box with a specular highlight.
    C_MESH* redBox = Box(0.6f, 0.6f, 0.6f);
    C_MATERIAL* red = Material({0.9f, 0.15f, 0.1f, 1});
    red->SetSpecular({1, 1, 1, 1});
    red->SetPower(12);
    redBox->SetMaterial(red);
    Node(root, redBox, MatrixRotationY(0.5f) * MatrixTranslation(-1.3f, 0.6f, 0.2f));

    // A textured box.
    C_MESH* crate = Box(0.5f, 0.5f, 0.5f);
    crate->SetMaterial(Material({1, 1, 1, 1}));
    crate->SetTexture(0, Checker(0xFFE0C060u, 0xFF805020u));
    Node(root, crate, MatrixRotationY(-0.4f) * MatrixTranslation(0.9f, 0.5f, 0.6f));

    // A fence: holes where the texture's alpha is 0, cut by the alpha test.
    std::vector<uint32_t> fence(16 * 16);
    for (uint32_t i = 0; i < fence.size(); ++i) {
        const uint32_t x = i % 16;
        const uint32_t y = i / 16;
        fence[i] = (x % 4 < 1 || y % 4 < 1) ? 0xFF40A040u : 0x00000000u;
    }
    C_MESH* fenceMesh = Plane(0.9f, {0, 0, -1}, {0, 1, 0});
    fenceMesh->SetMaterial(Material({1, 1, 1, 1}));
    fenceMesh->SetTexture(0, Texture(16, 16, fence, true));
    Node(root, fenceMesh, MatrixTranslation(0.6f, 0.9f, -1.0f));

    // Blue glass in front of the red box, drawn last and blended.
    C_MESH* glass = Plane(0.6f, {0, 0, -1}, {0, 1, 0});
    glass->SetMaterial(Material({0.2f, 0.4f, 1.0f, 0.5f}));
    glass->States().blend =
        state_word::MakeBlend(state_word::kBlendAlphaBlend, BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    Node(root, glass, MatrixTranslation(-1.7f, 0.8f, -1.2f));

    m_view->AddPair(camera.get(), root);
    EXPECT_TRUE(FrameMatches("lit_textured_alpha"));
}

// The device PoseBones sets the bones on (the test's view's).
C_RENDER_DEVICE* g_boneDevice = nullptr;

// Sets the two bones of the skinned bar: the lower half stays, the upper one bends.
bool PoseBones(C_GRO3D* node) {
    const C_MATRIX world = node->GetWorldMatrix();
    const C_MATRIX bend =
        MatrixTranslation(0, -1.0f, 0) * MatrixRotationZ(0.7f) * MatrixTranslation(0, 1.0f, 0);
    C_RENDER_DEVICE& device = *g_boneDevice;
    device.SetTransform(TS_WORLDMATRIX(C_MESH::kBoneIndexBias), world);
    device.SetTransform(TS_WORLDMATRIX(C_MESH::kBoneIndexBias + 1), bend * world);
    return false;
}

TEST_F(GlGoldenTest, SkinnedAndTweenedMeshes) {
    StartView(160, 120);
    auto camera = PerspectiveCamera({0, 1.2f, -5}, {0, 1.0f, 0}, 160.0f / 120.0f);
    m_view->SetClearColor(0xFF202020u);
    C_DEVICE_LIGHT sun;
    sun.type = LIGHT_DIRECTIONAL;
    sun.diffuse = {0.9f, 0.9f, 0.9f, 1};
    sun.ambient = {0.2f, 0.2f, 0.2f, 1};
    sun.direction = Vec3Normalize({0.3f, -0.5f, 1.0f});
    C_GRO3D* root = Node(nullptr, nullptr, C_MATRIX::Identity());
    root->SetLightBit(*Light(sun));

    // The skinned bar: rings of four vertices from y = 0 to y = 2; weights move from the
    // lower bone to the upper one around the joint at y = 1.
    std::vector<C_VECTOR3> positions, normals;
    std::vector<float> weights;
    std::vector<uint8_t> indices;
    std::vector<C_FACE> faces;
    const int rings = 9;
    const C_VECTOR3 ring[4] = {
        {-0.2f, 0, -0.2f}, {0.2f, 0, -0.2f}, {0.2f, 0, 0.2f}, {-0.2f, 0, 0.2f}};
    for (int r = 0; r < rings; ++r) {
        const float y = 2.0f * float(r) / float(rings - 1);
        const float upper = std::clamp((y - 0.75f) / 0.5f, 0.0f, 1.0f);
        for (const C_VECTOR3& corner : ring) {
            positions.push_back({corner.x, y, corner.z});
            normals.push_back(Vec3Normalize({corner.x, 0, corner.z}));
            weights.insert(weights.end(), {1.0f - upper, upper, 0.0f});
            indices.insert(indices.end(), {0, 1, 0, 0});
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int side = 0; side < 4; ++side) {
            const uint16_t a = uint16_t(r * 4 + side);
            const uint16_t b = uint16_t(r * 4 + (side + 1) % 4);
            faces.push_back({{a, uint16_t(a + 4), b}});
            faces.push_back({{b, uint16_t(a + 4), uint16_t(b + 4)}});
        }
    }
    C_MESH* bar = Mesh();
    bar->SetPositions(positions);
    bar->SetFaces(faces);
    bar->SetNormals(normals);
    bar->SetSkin(weights, indices);
    bar->SetMaterial(Material({0.3f, 0.8f, 0.3f, 1}));
    bar->States().vertexBlend = 3 | state_word::kVertexBlendIndexed;
    C_GRO3D* barNode = Node(root, bar, MatrixTranslation(-1.2f, 0, 0));
    g_boneDevice = &m_view->Device();
    barNode->SetPreRenderTest(PoseBones);

    // The tweened mesh: half way between a square and a diamond of the same eight vertices.
    std::vector<C_VECTOR3> square, diamond;
    for (int i = 0; i < 8; ++i) {
        const float angle = float(i) * kPi / 4;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float scale = 1.0f / std::max(std::abs(c), std::abs(s));
        square.push_back({0.7f * c * scale, 0.7f * s * scale, 0});
        diamond.push_back({(i % 2 ? 0.4f : 1.0f) * c, (i % 2 ? 0.4f : 1.0f) * s, 0});
    }
    square.push_back({0, 0, 0});
    diamond.push_back({0, 0, -0.3f});
    std::vector<C_FACE> fan;
    for (uint16_t i = 0; i < 8; ++i) {
        fan.push_back({{8, uint16_t((i + 1) % 8), i}});
    }
    auto tweenMesh = [&](const std::vector<C_VECTOR3>& shape) {
        C_MESH* mesh = Mesh();
        mesh->SetPositions(shape);
        mesh->SetFaces(fan);
        mesh->SetNormals(std::vector<C_VECTOR3>(shape.size(), {0, 0, -1}));
        mesh->SetTweenDrawing(true);
        mesh->SetKeepBuffers(true);
        return mesh;
    };
    C_MESH* from = tweenMesh(square);
    C_MESH* to = tweenMesh(diamond);
    C_MESH* morph = tweenMesh(square);
    morph->SetMaterial(Material({0.9f, 0.7f, 0.2f, 1}));
    morph->States().special = state_word::kSpecialTweening;
    morph->AttachMorph(from, to, 0.5f);
    Node(root, morph, MatrixTranslation(1.0f, 1.0f, 0));

    m_view->AddPair(camera.get(), root);
    EXPECT_TRUE(FrameMatches("skinned_tweened"));
}

TEST_F(GlGoldenTest, StencilReferencesThreeTwoOne) {
    StartView(120, 90);
    auto camera = PerspectiveCamera({0, 0, -4}, {0, 0, 0}, 120.0f / 90.0f);
    C_GRO3D* root = Node(nullptr, nullptr, C_MATRIX::Identity());
    // Each later square is nearer the camera, yet a lower reference keeps it out where an
    // earlier one passed: the first drawn stays on top.
    const struct {
        uint32_t reference;
        C_COLOR_VALUE color;
        C_VECTOR3 at;
    } squares[] = {
        {3, {1, 0.2f, 0.2f, 1}, {-0.5f, 0.4f, 0.6f}},
        {2, {0.2f, 1, 0.2f, 1}, {0.0f, 0.0f, 0.3f}},
        {1, {0.2f, 0.4f, 1, 1}, {0.5f, -0.4f, 0.0f}},
    };
    for (const auto& s : squares) {
        C_MESH* mesh = Plane(0.7f, {0, 0, -1}, {0, 1, 0});
        mesh->RemoveNormals();
        mesh->States().lighting = 0;
        mesh->SetColors(std::vector<uint32_t>(4, 0xFF000000u | uint32_t(s.color.r * 255) << 16 |
                                                     uint32_t(s.color.g * 255) << 8 |
                                                     uint32_t(s.color.b * 255)));
        mesh->States().stencil = state_word::MakeStencil(true, s.reference);
        Node(root, mesh, MatrixTranslation(s.at.x, s.at.y, s.at.z));
    }
    m_view->AddPair(camera.get(), root);
    EXPECT_TRUE(FrameMatches("stencil_3_2_1"));
}

TEST_F(GlGoldenTest, ScreenPictureWithDepthOverrideKeepsTheSceneDepth) {
    StartView(160, 120);
    auto camera = PerspectiveCamera({0, 1, -5}, {0, 0.5f, 0}, 160.0f / 120.0f);
    auto screen = ScreenCamera(160, 120);

    // First pair: the level's scene mesh, a wall that writes depth.
    C_GRO3D* scene = Node(nullptr, nullptr, C_MATRIX::Identity());
    C_MESH* wall = Keep(NewBoxMesh({1.0f, 1.0f, 0.1f}, {-0.6f, 0.5f, 0}));
    wall->SetColors(std::vector<uint32_t>(8, 0xFF808080u));
    Node(scene, wall, C_MATRIX::Identity());

    // Second pair: the background picture over everything, with the depth override (test on,
    // write off): it covers the wall's colour but not its depth.
    std::vector<uint32_t> sky(32 * 32);
    for (uint32_t i = 0; i < sky.size(); ++i) {
        const uint32_t y = i / 32;
        const uint32_t x = i % 32;
        sky[i] = 0xFF000000u | (40 + y * 5) << 16 | (80 + y * 4) << 8 | (200 - x * 2);
    }
    C_GRO3D* background = Node(nullptr, nullptr, C_MATRIX::Identity());
    C_QUAD_MESH* picture = Keep(C_QUAD_MESH::New());
    picture->SetQuadTexture(Texture(32, 32, sky, false), false, 0);
    picture->SetSize(160, 120);
    picture->States().special = state_word::kSpecialDepthOverride;
    Node(background, picture, C_MATRIX::Identity());

    // Third pair: a character behind the wall on the left and in front on the right.
    C_GRO3D* characters = Node(nullptr, nullptr, C_MATRIX::Identity());
    C_MESH* behind = Keep(NewBoxMesh({0.3f, 0.6f, 0.3f}, {0, 0, 0}));
    behind->SetColors(std::vector<uint32_t>(8, 0xFFFFC000u));
    Node(characters, behind, MatrixTranslation(0.5f, 0.6f, 0.8f));
    C_MESH* front = Keep(NewBoxMesh({0.3f, 0.6f, 0.3f}, {0, 0, 0}));
    front->SetColors(std::vector<uint32_t>(8, 0xFF00C0FFu));
    Node(characters, front, MatrixTranslation(1.3f, 0.6f, -0.8f));

    m_view->AddPair(camera.get(), scene);
    m_view->AddPair(screen.get(), background);
    m_view->AddPair(camera.get(), characters);
    EXPECT_TRUE(FrameMatches("screen_picture_depth_override"));
}

TEST_F(GlGoldenTest, TiledPictureOf600By480In256PixelTiles) {
    // Shown at half size: the screen camera spans the picture's 600 x 480 pixels.
    StartView(300, 240);
    auto screen = ScreenCamera(600, 480);
    // A pattern that runs across the tile borders, so a misplaced or mis-sized tile breaks it:
    // colour ramps in x and y, a 40-pixel checker, and a diagonal line.
    std::unique_ptr<C_PICTURE> picture = C_PICTURE::Create(600, 480, E_PICTURE_LAYOUT::Bgr);
    ASSERT_NE(picture, nullptr);
    for (uint32_t y = 0; y < 480; ++y) {
        uint8_t* row = picture->Row(y);
        for (uint32_t x = 0; x < 600; ++x) {
            const bool dark = ((x / 40) + (y / 40)) % 2 == 0;
            const bool line = std::abs(int(x) - int(y) * 5 / 4) < 4;
            row[3 * x + 0] = line ? 255 : uint8_t(dark ? 60 : 160);  // blue
            row[3 * x + 1] = line ? 255 : uint8_t(y * 255 / 479);    // green
            row[3 * x + 2] = line ? 255 : uint8_t(x * 255 / 599);    // red
        }
    }
    C_GRO3D* tiles = PictureToNode(m_context, *picture, 256).release();
    ASSERT_NE(tiles, nullptr);
    m_nodes.push_back(tiles);
    ASSERT_EQ(tiles->Children().Count(), 6);
    m_view->AddPair(screen.get(), tiles);
    EXPECT_TRUE(FrameMatches("tiled_picture_600x480"));
}

TEST_F(GlGoldenTest, ParticlesFaceTheCamera) {
    StartView(160, 120);
    auto camera = PerspectiveCamera({1.0f, 0.8f, -3.5f}, {0, 0.5f, 0}, 160.0f / 120.0f);
    m_view->SetClearColor(0xFF101828u);
    ASSERT_TRUE(m_view->PrepareQuadIndices(128));
    // A round soft spot: white with alpha falling off from the centre.
    std::vector<uint32_t> spot(16 * 16);
    for (uint32_t i = 0; i < spot.size(); ++i) {
        const float dx = (float(i % 16) - 7.5f) / 7.5f;
        const float dy = (float(i / 16) - 7.5f) / 7.5f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        spot[i] = uint32_t(a * 255) << 24 | 0xFFFFFFu;
    }
    C_PARTICLE_SYSTEM* sparks = Keep(C_PARTICLE_SYSTEM::New(m_context, 100));
    ASSERT_NE(sparks, nullptr);
    sparks->SetRandomSeed(7);
    sparks->position = {0, 0, 0};
    sparks->rate = 40;
    sparks->spread = {0.15f, 0.2f, 0.15f};
    sparks->lifetime = 2.0f;
    sparks->startSize = 0.6f;
    sparks->endSize = 0.15f;
    sparks->startColor = 0x00FFD040;
    sparks->endColor = 0x00FF2000;
    sparks->startAlpha = 1.0f;
    sparks->endAlpha = 0.2f;
    sparks->camera = camera.get();
    sparks->SetTexture(0, Texture(16, 16, spot, true));
    // Sprites are not sorted: without depth writes a faded one does not hide those behind it.
    sparks->States().depth = state_word::kDepthOverride;
    C_GRO3D* root = Node(nullptr, nullptr, C_MATRIX::Identity());
    C_GRO3D* emitter = Node(root, nullptr, MatrixTranslation(0, 0.5f, 0));
    emitter->AddExtraMesh(sparks);
    sparks->Start(1000);
    for (uint32_t t = 1100; t <= 2500; t += 100) {
        sparks->Update(t);
    }
    EXPECT_GT(sparks->LiveCount(), 20u);
    m_view->AddPair(camera.get(), root);
    EXPECT_TRUE(FrameMatches("particles"));
}

}  // namespace
