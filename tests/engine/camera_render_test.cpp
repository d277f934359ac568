// A scene drawn through the OpenGL back end with the camera and lights of ASE files: what the
// screen ray of a pixel hits is what that pixel shows. The frame is written to
// <build>/camera_render/scene.png for looking at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/ase_reader.h"
#include "engine/pictures/png_writer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"
#include "platform/file_io.h"
#include "tests/engine/golden.h"

namespace {

// The renderer, the screen rays and the sampling loop share this one size, so pixel (x, y) of the
// image and the ray through (x + 0.5, y + 0.5) mean the same spot.
constexpr uint32_t kWidth = 160;
constexpr uint32_t kHeight = 120;
constexpr uint32_t kClearColor = 0xFF203040u;

// The values double as indices into the test's three counters, so they must stay 0, 1 and 2.
enum class E_SEEN : uint8_t { kNothing, kFloor, kBox };

class CameraRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_renderer = C_GOLDEN_RENDERER::Create(kWidth, kHeight, &error, false);
        ASSERT_NE(m_renderer, nullptr) << error;
        m_view = m_renderer->TakeView(m_context);
        ASSERT_NE(m_view, nullptr);
        m_view->SetClearColor(kClearColor);
    }
    // The lights and both boxes go before the scene root they belong to, and the view is destroyed
    // last, once nothing of the scene is left.
    void TearDown() override {
        m_lights.reset();
        m_box.reset();
        m_floor.reset();
        m_scene.reset();
        m_materials.clear();
        m_context.DestroyView();
    }

    // A flat-shaded box of one colour under the scene root; the node keeps the mesh.
    std::unique_ptr<C_GRO3D> Box(const C_VECTOR3& halfExtents, const C_VECTOR3& centre,
                                 const C_COLOR_VALUE& color) {
        // The mesh is built at its final place, centre plus and minus the half extents. m_scene
        // must exist before this is called, because the node is attached to it.
        TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(NewBoxMesh(halfExtents, centre));
        mesh->ComputeNormalsByFaces();
        mesh->SetKeepBuffers(true);
        m_materials.push_back(TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL()));
        m_materials.back()->SetDiffuse(color);
        mesh->SetMaterial(m_materials.back().Get());
        auto node = std::make_unique<C_GRO3D>();
        // Detach gives up the local reference and the node takes it over, so the mesh lives as
        // long as the node.
        AttachOwnedMesh(node.get(), mesh.Detach());
        node->Attach(m_scene.get());
        return node;
    }

    // Picks the box and the floor separately and keeps the nearer hit; a tie goes to the box.
    E_SEEN RayHit(float x, float y) const {
        C_VECTOR3 origin;
        C_VECTOR3 direction;
        if (!m_camera->ScreenRay(x, y, float(kWidth), float(kHeight), &origin, &direction)) {
            return E_SEEN::kNothing;
        }
        float boxDistance = 0.0f;
        float floorDistance = 0.0f;
        const bool box =
            m_box->Pick(origin, direction, nullptr, &boxDistance, false, nullptr, nullptr);
        const bool floor =
            m_floor->Pick(origin, direction, nullptr, &floorDistance, false, nullptr, nullptr);
        // The floor's distance counts only when the floor was hit. Without the !floor test, a
        // distance still at its initial 0 would beat a real box hit.
        if (box && (!floor || boxDistance <= floorDistance)) {
            return E_SEEN::kBox;
        }
        return floor ? E_SEEN::kFloor : E_SEEN::kNothing;
    }

    static E_SEEN PixelShows(uint32_t argb) {
        const int r = int((argb >> 16) & 0xFF);
        const int g = int((argb >> 8) & 0xFF);
        const int b = int(argb & 0xFF);
        // This exact test has to come first: the clear colour unpacks to 32, 48, 64, which also
        // passes the grey test below (difference 16, blue above red, sum 144).
        if (argb == kClearColor) {
            return E_SEEN::kNothing;
        }
        if (r > 40 && r > 2 * g && r > 2 * b) {
            return E_SEEN::kBox;  // red under white and blue light
        }
        // For example 100, 105, 120 passes: red and green differ by 5, blue is the largest and the
        // sum is 325. The sum keeps near-black pixels from counting as lit floor.
        if (std::abs(r - g) < 24 && b >= r && r + g + b > 60) {
            return E_SEEN::kFloor;  // grey, lit, a little blue from the lamp
        }
        // No enumerator has this value, so an unexpected colour can't equal a ray's answer and is
        // reported as a mismatch.
        return E_SEEN(255);
    }

    std::unique_ptr<C_GOLDEN_RENDERER> m_renderer;
    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
    std::unique_ptr<C_CAMERA> m_camera;
    std::unique_ptr<C_GRO3D> m_scene;
    std::unique_ptr<C_GRO3D> m_floor;
    std::unique_ptr<C_GRO3D> m_box;
    std::unique_ptr<C_LIGHT_GROUP> m_lights;
    std::vector<TM_REF<C_MATERIAL>> m_materials;
};

TEST_F(CameraRenderTest, EveryPixelShowsWhatItsScreenRayHits) {
    C_ASE_CAMERA_READER reader;
    m_camera = reader.LoadFromFile(VORN_FIXTURES_DIR "/engine/ase/target_camera.ase");
    ASSERT_NE(m_camera, nullptr);
    m_lights = std::make_unique<C_LIGHT_GROUP>(m_context);
    ASSERT_EQ(m_lights->LoadFromFile(VORN_FIXTURES_DIR "/engine/ase/scene_lights.ase"), 2);

    m_scene = std::make_unique<C_GRO3D>();
    // Spans y from -2 to 0, so the floor's top face lies at y = 0.
    m_floor = Box({60.0f, 1.0f, 60.0f}, {0.0f, -1.0f, 0.0f}, {0.8f, 0.8f, 0.8f, 1.0f});
    // Spans y from 0 to 16 and stands on the floor's top face.
    m_box = Box({12.0f, 8.0f, 12.0f}, {10.0f, 8.0f, 5.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
    m_lights->ShineOn(m_scene.get());
    m_view->AddPair(m_camera.get(), m_scene.get());
    m_view->DrawFrame();

    C_RGBA_IMAGE image;
    ASSERT_TRUE(m_renderer->Capture(&image));
    ASSERT_EQ(image.width, kWidth);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePngRgba(image.width, image.height, image.pixels.data(), 0, png));
    const std::string folder = VORN_BINARY_DIR "/camera_render";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::WriteFileAtomically(
        folder + "/scene.png", {reinterpret_cast<const char*>(png.data()), png.size()}));

    // Pixels on an outline are rasterised either way: compare where the rays around agree.
    int counts[3] = {};
    int mismatches = 0;
    // Samples odd rows and columns. The x + 1 and y + 1 limits keep the four neighbouring rays
    // inside the frame: x ends at 157 and y at 117.
    for (uint32_t y = 1; y + 1 < kHeight; y += 2) {
        for (uint32_t x = 1; x + 1 < kWidth; x += 2) {
            const float cx = float(x) + 0.5f;
            const float cy = float(y) + 0.5f;
            const E_SEEN hit = RayHit(cx, cy);
            if (RayHit(cx - 1, cy) != hit || RayHit(cx + 1, cy) != hit ||
                RayHit(cx, cy - 1) != hit || RayHit(cx, cy + 1) != hit) {
                continue;
            }
            ++counts[int(hit)];
            if (PixelShows(image.Argb(x, y)) != hit) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex
                              << image.Argb(x, y) << " where its ray hits " << int(hit);
            }
            // Stops at the eleventh mismatch, so a wholly wrong frame doesn't print thousands of
            // failures.
            if (mismatches > 10) {
                return;
            }
        }
    }
    // The scene fills the frame with all three.
    EXPECT_GT(counts[int(E_SEEN::kNothing)], 50);
    // The minimum counts keep the test from passing on an empty view, where rays and pixels would
    // agree on nothing everywhere.
    EXPECT_GT(counts[int(E_SEEN::kFloor)], 500);
    EXPECT_GT(counts[int(E_SEEN::kBox)], 200);
}

}  // namespace
