// The ASE camera and lights readers, and light groups in the 32 device slots.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/ase_reader.h"
#include "engine/render/light.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "io/vz_codec.h"
#include "platform/file_io.h"
#include "tests/engine/device_test_support.h"

namespace {

// Feeds ASE text through the camera and lights readers and checks what comes out, down to the
// recording device. Text comes from fixture files or is written inline, so that cut-off and odd
// input can be spelled out. The camera reader hands back a camera, or null, and keeps the kind it
// found. The lights reader collects a list. A light group turns the same kind of text into lights
// that take slots in the render context, and those slots become the bits of a node's light mask.
// Expected positions are in engine axes: ASE (x, y, z) becomes (x, z, y).
const std::string kFixtures = VORN_FIXTURES_DIR "/engine/ase/";

// Reads a fixture whole. The check has to be a non-fatal EXPECT, because gtest's ASSERT macros
// return without a value and so cannot be used in a function that returns a string. After a failed
// read the test still goes on, and the message names the file.
std::string Fixture(const char* name) {
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(kFixtures + name, text)) << name;
    return text;
}

// The readers and Compress are given a 32-bit length, so the narrowing from size_t is written out
// once here.
uint32_t Length(const std::string& text) {
    return static_cast<uint32_t>(text.size());
}

// The tolerance is absolute and applies to each component by itself, so it does not grow with
// large coordinates such as -100.
void ExpectNear(const C_VECTOR3& actual, const C_VECTOR3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares entry by entry, so one wrong entry is reported with its row and column instead of as a
// mismatch of the whole matrix.
void ExpectNear(const C_MATRIX& actual, const C_MATRIX& expected, float tolerance = 1e-4f) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "entry " << r << "," << c;
        }
    }
}

// Alpha is compared as well. The expected light colours in these tests have alpha 0, so a reader
// that filled in 1 would fail here.
void ExpectColor(const C_COLOR_VALUE& actual, const C_COLOR_VALUE& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Builds the expected projection with the reader's own aspect constant. The angle passed in must
// already be the vertical one, in radians; a horizontal angle from a file has to be converted
// first.
C_MATRIX Perspective(float fovY, float zNear, float zFar) {
    return MatrixPerspectiveFovLH(fovY, C_ASE_CAMERA_READER::kAspect, zNear, zFar);
}

const C_VECTOR3 kUp{0.0f, 1.0f, 0.0f};

// ---- cameras -------------------------------------------------------------------------------

TEST(AseCameraTest, HorizontalFieldOfViewBecomesVertical) {
    // Vertical = 2 * atan(tan(horizontal / 2) / aspect). For 0.7854, tan(0.3927) is 0.4142;
    // divided by 4/3 it gives 0.3107, whose arc tangent is 0.3012, and twice that is 0.6024.
    EXPECT_NEAR(C_ASE_CAMERA_READER::VerticalFov(0.7854f), 0.6024f, 1e-4f);
    EXPECT_NEAR(C_ASE_CAMERA_READER::VerticalFov(0.0f), 0.0f, 1e-6f);
}

TEST(AseCameraTest, TargetCameraLooksFromItsPositionAtItsTarget) {
    const std::string text = Fixture("target_camera.ase");
    C_ASE_CAMERA_READER reader;
    const std::unique_ptr<C_CAMERA> camera = reader.LoadFromMemory(text.data(), Length(text));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(reader.Kind(), E_ASE_CAMERA_KIND::kTarget);
    // ASE (0, -100, 50) is engine (0, 50, -100); neither the box nor the second camera after
    // the first camera object moves it.
    ExpectNear(camera->Position(), {0.0f, 50.0f, -100.0f});
    // The empty braces are the target, the world origin. Comparing the whole view checks the
    // direction and the up axis, which the position alone would not show.
    ExpectNear(camera->View(), MatrixLookAtLH({0.0f, 50.0f, -100.0f}, {}, kUp), 1e-5f);
    // 45 degrees across, a near of 0 taken as 1, the file's far.
    ExpectNear(camera->Projection(), Perspective(0.6024f, 1.0f, 5000.0f));
}

TEST(AseCameraTest, FreeCameraTakesItsNodeTransform) {
    const std::string targetText = Fixture("target_camera.ase");
    const std::string freeText = Fixture("free_camera.ase");
    // One reader loads both files. The first camera is held by its own unique_ptr and is still
    // used after the second load.
    C_ASE_CAMERA_READER reader;
    const auto target = reader.LoadFromMemory(targetText.data(), Length(targetText));
    const auto free = reader.LoadFromMemory(freeText.data(), Length(freeText));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(free, nullptr);
    // The kind belongs to the latest load, so it is now the free camera's and no longer the
    // target's.
    EXPECT_EQ(reader.Kind(), E_ASE_CAMERA_KIND::kFree);
    // Placed as the target camera (its rows look down -z with y up), so it sees the same; the
    // animation sample does not move it.
    ExpectNear(free->View(), target->View());
    // No field of view in the file: the default vertical one, unconverted.
    ExpectNear(free->Projection(), Perspective(C_CAMERA::kDefaultFovY, 2.5f, 8000.0f), 1e-5f);
}

TEST(AseCameraTest, CameraIsReadFromTheVzFormWhenThePlainFileIsMissing) {
    const std::string text = Fixture("target_camera.ase");
    std::vector<uint8_t> packed;
    ASSERT_TRUE(Compress(reinterpret_cast<const uint8_t*>(text.data()), Length(text), &packed));
    const std::string folder = VORN_BINARY_DIR "/camera_ase_test";
    std::filesystem::create_directories(folder);
    // Only the .vz form is written, while the load below asks for Cam.ASE. The camera can
    // therefore come only from the packed file, found under the same base name with the other
    // extension.
    ASSERT_TRUE(platform::WriteFileAtomically(
        folder + "/Cam.vz", {reinterpret_cast<const char*>(packed.data()), packed.size()}));
    C_ASE_CAMERA_READER reader;
    const auto camera = reader.LoadFromFile((folder + "/Cam.ASE").c_str());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(reader.Kind(), E_ASE_CAMERA_KIND::kTarget);
    ExpectNear(camera->Position(), {0.0f, 50.0f, -100.0f});
    // Neither form exists for this name. The same reader has just loaded a target camera, so this
    // also checks that a failed load resets the kind instead of leaving the old one.
    EXPECT_EQ(reader.LoadFromFile((folder + "/Missing.ASE").c_str()), nullptr);
    EXPECT_EQ(reader.Kind(), E_ASE_CAMERA_KIND::kNone);
}

// One camera text and what it gives: no camera, or the camera's kind, position, view (when
// it is checked) and projection.
struct C_CAMERA_CASE {
    const char* name;
    std::string text;
    // With kNone the loop checks only that no camera came back; the values after it are then
    // fillers.
    E_ASE_CAMERA_KIND kind;
    C_VECTOR3 position;
    // True asks for a view exactly equal to the identity. False leaves the view's rotation
    // unchecked, and only the position taken from it is compared.
    bool identityView;
    // Vertical angle in radians, after any conversion: a case whose text says 0.7854 expects
    // 0.6024 here.
    float fovY;
    float zNear;
    float zFar;
};

// Where a camera stands whose view is still the identity.
const C_VECTOR3 kOrigin{};
constexpr float kFov = C_CAMERA::kDefaultFovY;
constexpr E_ASE_CAMERA_KIND kNone = E_ASE_CAMERA_KIND::kNone;
constexpr E_ASE_CAMERA_KIND kTarget = E_ASE_CAMERA_KIND::kTarget;
constexpr E_ASE_CAMERA_KIND kFree = E_ASE_CAMERA_KIND::kFree;

// A target camera with its first position read but no target yet. The camera object's brace is
// left open, so a case can add further blocks and must close it itself, unless the missing end is
// what it tests. It is defined before the table because the table's entries are built from it, and
// initialisation within a file runs in order of definition.
const std::string kTargetHead =
    "*CAMERAOBJECT { *CAMERA_TYPE Target *NODE_TM { *TM_POS 0 -100 50 } ";

// A target camera's first position is its own and the second its target; the view changes only
// once both are there. In "0 0 *TM_POS 3 0 0" the first triple fails at its third number, but the
// keyword found there is not used up, so (3, 0, 0) becomes the target. A third position opens a
// new pair that is never completed, so the camera stays at (0, 50, -100). Errors late in a text do
// not undo what was read: an open quote after the type still gives a target camera, with default
// settings.
const C_CAMERA_CASE kCameraCases[] = {
    {"empty text", "", kNone, {}, true, kFov, 1.0f, 10000.0f},
    {"no camera object",
     "*GEOMOBJECT { *NODE_TM { *TM_POS 1 2 3 } }",
     kNone,
     {},
     true,
     kFov,
     1.0f,
     10000.0f},
    {"camera object without a type",
     "*CAMERAOBJECT { *NODE_TM { *TM_POS 1 2 3 } }",
     kNone,
     {},
     true,
     kFov,
     1.0f,
     10000.0f},
    {"unknown camera type",
     "*CAMERAOBJECT { *CAMERA_TYPE Orthographic }",
     kNone,
     {},
     true,
     kFov,
     1.0f,
     10000.0f},
    {"type word missing at the end",
     "*CAMERAOBJECT { *CAMERA_TYPE",
     kNone,
     {},
     true,
     kFov,
     1.0f,
     10000.0f},
    {"target without its target keeps the identity view", kTargetHead + "}", kTarget, kOrigin, true,
     kFov, 1.0f, 10000.0f},
    {"target cut off in its last number", kTargetHead + "*NODE_TM { *TM_POS 0 0", kTarget, kOrigin,
     true, kFov, 1.0f, 10000.0f},
    {"keywords in any letter case",
     "*cameraobject { *camera_type target *node_tm { *tm_pos 0 -100 50 } *Node_Tm { *Tm_Pos 0 0 "
     "0 } *camera_settings { *camera_fov 0.7854 *camera_far 300 } }",
     kTarget,
     {0.0f, 50.0f, -100.0f},
     false,
     0.6024f,
     1.0f,
     300.0f},
    {"a missing value leaves its keyword to be read",
     kTargetHead + "*NODE_TM { *TM_POS 0 0 *TM_POS 3 0 0 } }",
     kTarget,
     {0.0f, 50.0f, -100.0f},
     false,
     kFov,
     1.0f,
     10000.0f},
    {"a third position starts again",
     kTargetHead + "*NODE_TM { *TM_POS 0 0 0 *TM_POS 5 6 7 } }",
     kTarget,
     {0.0f, 50.0f, -100.0f},
     false,
     kFov,
     1.0f,
     10000.0f},
    {"quoted names may hold braces and keywords",
     "*CAMERAOBJECT { *NODE_NAME \"Cam } { *TM_POS 9 9 9\" *CAMERA_TYPE Target *NODE_TM { "
     "*NODE_NAME \"}\" *TM_POS 0 -100 50 } *NODE_TM { *TM_POS 0 0 0 } }",
     kTarget,
     {0.0f, 50.0f, -100.0f},
     false,
     kFov,
     1.0f,
     10000.0f},
    {"settings outside their block are not the camera's",
     kTargetHead + "*CAMERA_NEAR 5 *CAMERA_ANIMATION { *CAMERA_SETTINGS { *CAMERA_FAR 7 } } }",
     kTarget, kOrigin, true, kFov, 1.0f, 10000.0f},
    {"only the first camera object counts",
     kTargetHead + "} *CAMERAOBJECT { *CAMERA_TYPE Free *NODE_TM { *TM_ROW0 1 0 0 *TM_ROW3 1 2 "
                   "3 } }",
     kTarget, kOrigin, true, kFov, 1.0f, 10000.0f},
    {"near just below 0.0001 becomes 1",
     kTargetHead + "*CAMERA_SETTINGS { *CAMERA_NEAR 0.00009 } }", kTarget, kOrigin, true, kFov,
     1.0f, 10000.0f},
    {"near of 0.0001 stays", kTargetHead + "*CAMERA_SETTINGS { *CAMERA_NEAR 0.0001 } }", kTarget,
     kOrigin, true, kFov, 0.0001f, 10000.0f},
    {"non-finite numbers are no numbers",
     kTargetHead + "*CAMERA_SETTINGS { *CAMERA_FAR inf *CAMERA_FOV nan } }", kTarget, kOrigin, true,
     kFov, 1.0f, 10000.0f},
    {"free camera rows before the first row are ignored",
     "*CAMERAOBJECT { *CAMERA_TYPE Free *NODE_TM { *TM_ROW3 4 5 6 *TM_POS 4 5 6 } }", kFree,
     kOrigin, true, kFov, 1.0f, 10000.0f},
    {"free camera with a singular node keeps its view",
     "*CAMERAOBJECT { *CAMERA_TYPE Free *NODE_TM { *TM_ROW0 0 0 0 *TM_ROW1 0 0 0 *TM_ROW2 0 0 0 "
     "*TM_ROW3 4 5 6 } }",
     kFree, kOrigin, true, kFov, 1.0f, 10000.0f},
    {"free camera position",
     "*CAMERAOBJECT { *CAMERA_TYPE Free *NODE_TM { *TM_ROW0 1 0 0 *TM_POS 4 5 6 } }",
     kFree,
     {4.0f, 6.0f, 5.0f},
     false,
     kFov,
     1.0f,
     10000.0f},
    {"camera object without braces runs to the end",
     "*CAMERAOBJECT *CAMERA_TYPE Target *CAMERA_SETTINGS { *CAMERA_FAR 50 }", kTarget, kOrigin,
     true, kFov, 1.0f, 50.0f},
    {"a token of 255 characters is read",
     std::string(255, 'x') + " *CAMERAOBJECT { *CAMERA_TYPE Target }", kTarget, kOrigin, true, kFov,
     1.0f, 10000.0f},
    {"a token of 256 characters ends the reading",
     std::string(256, 'x') + " *CAMERAOBJECT { *CAMERA_TYPE Target }",
     kNone,
     {},
     true,
     kFov,
     1.0f,
     10000.0f},
    {"a quote left open ends the reading",
     "*CAMERAOBJECT { *CAMERA_TYPE Target *NODE_NAME \"Cam *CAMERA_SETTINGS { *CAMERA_FAR 50 }",
     kTarget, kOrigin, true, kFov, 1.0f, 10000.0f},
};

TEST(AseCameraTest, CameraCases) {
    for (const C_CAMERA_CASE& c : kCameraCases) {
        SCOPED_TRACE(c.name);
        // A fresh reader for each case, so no kind or setting can carry over from the one before.
        C_ASE_CAMERA_READER reader;
        const auto camera = reader.LoadFromMemory(c.text.data(), Length(c.text));
        EXPECT_EQ(reader.Kind(), c.kind);
        // There is no camera to look into, so the checks below would dereference null.
        if (c.kind == kNone) {
            EXPECT_EQ(camera, nullptr);
            continue;
        }
        ASSERT_NE(camera, nullptr);
        ExpectNear(camera->Position(), c.position);
        if (c.identityView) {
            // Compared exactly, without a tolerance: the view must be untouched, not merely
            // computed to something close to the identity.
            EXPECT_EQ(camera->View(), C_MATRIX::Identity());
        }
        ExpectNear(camera->Projection(), Perspective(c.fovY, c.zNear, c.zFar));
    }
}

// ---- light records -------------------------------------------------------------------------

std::vector<C_ASE_LIGHT> ReadLights(const std::string& text) {
    C_ASE_LIGHTS_READER reader;
    // The result is not checked, since a text that stops early may still have given lights; the
    // tests judge by the list alone.
    reader.LoadFromMemory(text.data(), Length(text));
    return reader.Lights();
}

TEST(AseLightsTest, FixtureGivesTwoOmniLightsAndADirectionalOne) {
    const std::vector<C_ASE_LIGHT> lights = ReadLights(Fixture("lights.ase"));
    // Fatal, because the entries are indexed below.
    ASSERT_EQ(lights.size(), 3u);

    const C_ASE_LIGHT& omni = lights[0];
    EXPECT_EQ(omni.data.type, d3d::LIGHT_POINT);
    ExpectNear(omni.data.position, {10.0f, 30.0f, 20.0f});
    ExpectNear(omni.data.direction, {0.0f, -1.0f, 0.0f});
    // A white light at half intensity.
    ExpectColor(omni.data.diffuse, {0.5f, 0.5f, 0.5f, 0.0f});
    // The intensity is kept next to the diffuse colour although it has already been multiplied
    // into it, so it must not be applied a second time.
    EXPECT_FLOAT_EQ(omni.intensity, 0.5f);
    EXPECT_EQ(omni.shadows, 0);
    EXPECT_FLOAT_EQ(omni.data.range, 10000.0f);
    EXPECT_FLOAT_EQ(omni.data.attenuation0, 1.0f);
    EXPECT_FLOAT_EQ(omni.data.attenuation1, 0.0f);
    EXPECT_FLOAT_EQ(omni.data.attenuation2, 0.0f);
    ExpectColor(omni.data.specular, {});
    ExpectColor(omni.data.ambient, {});

    // The box between the lights lends the second one nothing.
    const C_ASE_LIGHT& mapped = lights[1];
    EXPECT_EQ(mapped.data.type, d3d::LIGHT_POINT);
    ExpectNear(mapped.data.position, {-5.0f, 12.0f, 0.0f});
    ExpectNear(mapped.data.direction, {});
    // An intensity of 2 is multiplied in without clamping, so a component may go above 1, as blue
    // does here with 0.8 * 2 = 1.6.
    ExpectColor(mapped.data.diffuse, {0.4f, 0.8f, 1.6f, 0.0f});
    EXPECT_FLOAT_EQ(mapped.intensity, 2.0f);
    EXPECT_EQ(mapped.shadows, 1);

    const C_ASE_LIGHT& sun = lights[2];
    EXPECT_EQ(sun.data.type, d3d::LIGHT_DIRECTIONAL);
    ExpectNear(sun.data.direction, {-0.6f, -0.8f, 0.0f});
    ExpectNear(sun.data.position, {0.0f, 100.0f, 0.0f});
    ExpectColor(sun.data.diffuse, {1.0f, 0.9f, 0.8f, 0.0f});
    EXPECT_FLOAT_EQ(sun.intensity, 1.0f);
    EXPECT_EQ(sun.shadows, 0);  // "Raytraced" leaves the flag as it was
    // A directional light gets no range or attenuation, unlike the point lights above with 10000
    // and 1.
    EXPECT_FLOAT_EQ(sun.data.range, 0.0f);
    EXPECT_FLOAT_EQ(sun.data.attenuation0, 0.0f);
}

TEST(AseLightsTest, UnknownLightTypeEndsTheReadingAndKeepsTheLightsBefore) {
    const std::vector<C_ASE_LIGHT> lights = ReadLights(Fixture("lights_spot.ase"));
    ASSERT_EQ(lights.size(), 1u);
    ExpectNear(lights[0].data.position, {1.0f, 3.0f, 2.0f});
}

struct C_LIGHTS_CASE {
    const char* name;
    const char* text;
    size_t count;
    // This and the diffuse colour are compared only when count is above 0.
    C_VECTOR3 firstPosition;
    C_COLOR_VALUE firstDiffuse;
};

// A light counts from the moment its type word is read, so "Omni" followed by a cut-off position
// gives one light at the origin, while an object without a type gives none. Intensity scales the
// colour held at that moment: 0.5 read before "1 1 1" leaves the diffuse at 1, not 0.5. An unknown
// type, "Free" in the last case, stops the whole reading, so the Omni after it is not counted and
// the result is 1, not 2.
const C_LIGHTS_CASE kLightsCases[] = {
    {"empty text", "", 0, {}, {}},
    {"no light object", "*GEOMOBJECT { *NODE_TM { *TM_POS 1 2 3 } }", 0, {}, {}},
    {"light object without a type", "*LIGHTOBJECT { *NODE_TM { *TM_POS 1 2 3 } }", 0, {}, {}},
    {"cut off inside a position: the typed light stays",
     "*LIGHTOBJECT { *LIGHT_TYPE Omni *NODE_TM { *TM_POS 1 2",
     1,
     {},
     {}},
    {"cut off after the type word", "*LIGHTOBJECT { *LIGHT_TYPE Directional", 1, {}, {}},
    {"type word missing at the end", "*LIGHTOBJECT { *LIGHT_TYPE", 0, {}, {}},
    {"intensity before the colour does not scale it",
     "*LIGHTOBJECT { *LIGHT_TYPE Omni *LIGHT_SETTINGS { *LIGHT_INTENS 0.5 *LIGHT_COLOR 1 1 1 } }",
     1,
     {},
     {1.0f, 1.0f, 1.0f, 0.0f}},
    {"a colour cut short by the block end is dropped, the next light is read",
     "*LIGHTOBJECT { *LIGHT_TYPE Omni *LIGHT_SETTINGS { *LIGHT_COLOR 1 1 } } *LIGHTOBJECT { "
     "*LIGHT_TYPE Omni }",
     2,
     {},
     {}},
    {"shadows word missing before the brace",
     "*LIGHTOBJECT { *LIGHT_TYPE Omni *LIGHT_SHADOWS } *LIGHTOBJECT { *LIGHT_TYPE Omni }",
     2,
     {},
     {}},
    {"light object without braces runs to the end",
     "*LIGHTOBJECT *LIGHT_TYPE Omni *NODE_TM { *TM_POS 1 2 3 }",
     1,
     {1.0f, 3.0f, 2.0f},
     {}},
    {"transforms outside the node block are not the light's",
     "*LIGHTOBJECT { *LIGHT_TYPE Omni *TM_POS 1 2 3 *TM_ANIMATION { *TM_POS 4 5 6 } }",
     1,
     {},
     {}},
    {"a spot light after a complete one",
     "*LIGHTOBJECT { *LIGHT_TYPE Omni } *LIGHTOBJECT { *LIGHT_TYPE Free } *LIGHTOBJECT { "
     "*LIGHT_TYPE Omni }",
     1,
     {},
     {}},
};

TEST(AseLightsTest, LightsCases) {
    for (const C_LIGHTS_CASE& c : kLightsCases) {
        SCOPED_TRACE(c.name);
        const std::vector<C_ASE_LIGHT> lights = ReadLights(c.text);
        ASSERT_EQ(lights.size(), c.count);
        if (c.count > 0) {
            ExpectNear(lights[0].data.position, c.firstPosition);
            ExpectColor(lights[0].data.diffuse, c.firstDiffuse);
        }
    }
}

// ---- light groups --------------------------------------------------------------------------

// The test's render context with its view on the recording device, so lights reach a device.
class LightGroupTest : public RecordingViewTest {
protected:
    void SetUp() override {
        // A fatal failure in the base set-up returns only from that function. The wrapper makes
        // this one stop too, so the context is not used half built.
        ASSERT_NO_FATAL_FAILURE(RecordingViewTest::SetUp());
        // The tests below name exact slot numbers, which hold only if they start with all slots
        // free.
        ASSERT_EQ(m_context.LightSlotsInUse(), 0u);
    }
};

TEST_F(LightGroupTest, TwoOmniLightsTakeSlotsZeroAndOne) {
    const std::string text =
        "*LIGHTOBJECT { *LIGHT_TYPE Omni *NODE_TM { *TM_POS 1 2 3 } }\n"
        "*LIGHTOBJECT { *LIGHT_TYPE Omni *NODE_TM { *TM_POS 4 5 6 } }\n";
    {
        // The inner block ends the group's life before the checks that follow it.
        C_LIGHT_GROUP group(m_context);
        EXPECT_EQ(group.LoadFromMemory(text.data(), Length(text)), 2);
        ASSERT_EQ(group.Count(), 2);
        EXPECT_EQ(group.At(0)->DeviceIndex(), 0);
        EXPECT_EQ(group.At(1)->DeviceIndex(), 1);
        EXPECT_EQ(group.At(2), nullptr);
        EXPECT_EQ(m_context.LightAt(1), group.At(1));
        // The count is what is tested: the group holds the one reference each light has.
        EXPECT_EQ(group.At(0)->RefCount(), 1);
        // Sent to the device as read.
        EXPECT_EQ(m_device->Light(1).type, d3d::LIGHT_POINT);
        ExpectNear(m_device->Light(1).position, {4.0f, 6.0f, 5.0f});
        EXPECT_FLOAT_EQ(m_device->Light(1).range, 10000.0f);
        // Slots 0 and 1 are bits 0 and 1. The lights have to be switched on first, or the later
        // checks that they are off would pass without the group doing anything.
        m_view->SetLightMask(0b11);
        EXPECT_TRUE(m_device->LightEnabled(1));
    }
    // Destroying the group switches its lights off and frees the slots.
    EXPECT_FALSE(m_device->LightEnabled(0));
    EXPECT_FALSE(m_device->LightEnabled(1));
    EXPECT_EQ(m_view->LightMask(), 0u);
    EXPECT_EQ(m_context.LightSlotsInUse(), 0u);
}

TEST_F(LightGroupTest, FixtureLightsKeepIntensityAndShadowsAndShineOnANode) {
    const std::string text = Fixture("lights.ase");
    // Holding one light outside the group pushes the three from the file to slots 1, 2 and 3, so
    // the test can tell slot numbers from positions in the group.
    TM_REF<C_LIGHT> before = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context));  // slot 0 is taken
    C_LIGHT_GROUP group(m_context);
    EXPECT_EQ(group.LoadFromMemory(text.data(), Length(text)), 3);
    EXPECT_EQ(group.At(0)->DeviceIndex(), 1);
    EXPECT_EQ(group.At(2)->DeviceIndex(), 3);
    EXPECT_FLOAT_EQ(group.At(0)->Intensity(), 0.5f);
    EXPECT_FALSE(group.At(0)->Shadows());
    EXPECT_TRUE(group.At(1)->Shadows());
    EXPECT_FLOAT_EQ(group.At(1)->Intensity(), 2.0f);
    EXPECT_FLOAT_EQ(group.At(2)->Intensity(), 1.0f);
    ExpectColor(group.At(0)->Data().diffuse, {0.5f, 0.5f, 0.5f, 0.0f});

    C_GRO3D scene;
    group.ShineOn(&scene);
    // One bit for each slot, not for each position in the group: slots 1, 2 and 3 give 2 + 4 + 8 =
    // 0b1110. Bit 0 stays clear because that light is not the group's.
    EXPECT_EQ(scene.LightMask(), 0b1110u);
    // A null node is accepted and ignored.
    group.ShineOn(nullptr);

    group.Clear();
    EXPECT_EQ(group.Count(), 0);
    // The slot still in use is that of the light held outside the group; Clear gives back only the
    // group's own.
    EXPECT_EQ(m_context.LightSlotsInUse(), 1u);
}

TEST_F(LightGroupTest, LightsBeyondTheThirtySecondHaveNoSlot) {
    std::string text;
    for (int i = 0; i < 33; ++i) {
        text += "*LIGHTOBJECT { *LIGHT_TYPE Directional }\n";
    }
    C_LIGHT_GROUP group(m_context);
    // The light without a slot is still counted and kept in the group.
    EXPECT_EQ(group.LoadFromMemory(text.data(), Length(text)), 33);
    EXPECT_EQ(group.At(31)->DeviceIndex(), 31);
    // -1 marks a light without a slot. It must not be used as a shift count when a mask is built.
    EXPECT_EQ(group.At(32)->DeviceIndex(), -1);
    C_GRO3D scene;
    group.ShineOn(&scene);
    // Slots 0 to 31 fill all 32 bits, and the light at -1 adds nothing.
    EXPECT_EQ(scene.LightMask(), 0xFFFFFFFFu);
}

TEST_F(LightGroupTest, MissingFileGivesNoLights) {
    C_LIGHT_GROUP group(m_context);
    // A missing file and a null path both give a count of 0, the same as a text without lights, so
    // a caller cannot tell these apart by the result.
    EXPECT_EQ(group.LoadFromFile(VORN_BINARY_DIR "/camera_ase_test/NoLights.ASE"), 0);
    EXPECT_EQ(group.LoadFromFile(nullptr), 0);
    EXPECT_EQ(group.Count(), 0);
}

}  // namespace
