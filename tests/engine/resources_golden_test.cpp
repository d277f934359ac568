// A scene built by a resource script (a floor, a crate turned and moved onto a marker, a hidden
// dummy, an unlit copy) drawn headless from an ASE camera under ASE lights, compared with
// tests/golden/ase_scene.png.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/formats/ase_reader.h"
#include "engine/formats/resource_script.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "tests/engine/golden.h"

namespace {

constexpr uint32_t kWidth = 160;
constexpr uint32_t kHeight = 120;
constexpr const char* kFolder = VORN_FIXTURES_DIR "/engine/resources/";

// The crate stands on the marker turned a quarter about Y; its copy under a pivot at the
// origin is drawn without lighting, and the dummy copy stays hidden.
constexpr const char* kScript =
    "GRFROMFILE floor.x FLOOR\n"
    "GRFROMFILE crate.x CRATE\n"
    "GRFROMFILE marker.x MARK\n"
    "GRFROMFILE crate.x CRATE_DUMMY\n"
    "GRFROMFILE crate.x FLAT\n"
    "GRCHILDNAMEDFROMGR MARK Marker MARKER\n"
    "GRCOPYMATRIX CRATE MARKER\n"
    "GRROTATE CRATE Y90\n"
    "GRNEW PIVOT\n"
    "GRADDCHILD PIVOT FLAT\n"
    "GRADDCHILD FLOOR PIVOT\n"
    "GRCOMPUTENORMALSBYFACES FLOOR\n"
    "GRCOMPUTENORMALSBYFACES CRATE\n"
    "GRFORCENOMESHLIGHTING FLAT\n"
    "GRCHILDNAMEDFROMGR FLAT Lid FLAT_LID\n"
    "GRHIDE FLAT_LID\n";

TEST(ResourcesGoldenTest, ScriptedSceneFromAseCameraAndLights) {
    std::string error;
    std::unique_ptr<C_GOLDEN_RENDERER> renderer =
        C_GOLDEN_RENDERER::Create(kWidth, kHeight, &error, false);
    ASSERT_NE(renderer, nullptr) << error;
    C_RENDER_CONTEXT context;
    C_VIEW* view = renderer->TakeView(context);
    ASSERT_NE(view, nullptr);
    view->SetClearColor(0xFF203040u);

    C_ASE_CAMERA_READER reader;
    const std::unique_ptr<C_CAMERA> camera =
        reader.LoadFromFile((std::string(kFolder) + "camera.ase").c_str());
    ASSERT_NE(camera, nullptr);
    {
        C_GRO3D scene;
        C_LIGHT_GROUP lights(context);
        ASSERT_EQ(lights.LoadFromFile((std::string(kFolder) + "lights.ase").c_str()), 2);
        C_RESOURCE_REGISTRY registry(context);
        registry.SetLevelFolder(kFolder);
        registry.SetResourceRoot(&scene);
        const std::string script = kScript;
        registry.RunResourceScriptText(script.data(), static_cast<uint32_t>(script.size()));
        ASSERT_NE(registry.FindGR("FLAT_LID"), nullptr);
        ASSERT_TRUE(registry.FindGR("CRATE_DUMMY")->IsHidden());

        lights.ShineOn(&scene);
        view->AddPair(camera.get(), &scene);
        view->DrawFrame();
        view->RemoveLastPair();
    }
    C_RGBA_IMAGE image;
    ASSERT_TRUE(renderer->Capture(&image));
    EXPECT_TRUE(MatchesGolden("ase_scene", image));
}

}  // namespace
