// The ASE writer read back by the engine's own readers: a camera stands and looks where it was
// placed with the field of view it was given, and lights keep their kind, place, direction,
// colour and shadow flag.

#include <gtest/gtest.h>

#include <memory>

#include "engine/formats/ase_reader.h"
#include "engine/scene/camera.h"
#include "io/vz_codec.h"
#include "tools/demogen/ase_writer.h"

namespace {

// Compares component by component with an absolute tolerance, so a failure names the axis that is
// off. Directions are normalised by the callers first, which makes the same tolerance mean the
// same angle whatever the vector's length.
void ExpectNear(const C_VECTOR3& a, const C_VECTOR3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The text goes straight from the writer to the reader in memory. Position, view direction and
// projection are checked separately, because a swapped or negated axis would show in the first two
// while the projection stayed right.
TEST(AseWriter, TargetCameraReadsBackInEngineAxes) {
    C_ASE_CAMERA_DESC desc;
    desc.position = {40.0f, 470.0f, -620.0f};
    desc.target = {0.0f, 40.0f, 190.0f};
    desc.horizontalFov = 1.0f;
    desc.nearPlane = 10.0f;
    desc.farPlane = 5000.0f;
    const std::string text = AseCameraText(desc);
    C_ASE_CAMERA_READER reader;
    const std::unique_ptr<C_CAMERA> camera =
        reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(reader.Kind(), E_ASE_CAMERA_KIND::kTarget);
    ExpectNear(camera->Position(), desc.position, 1e-2f);
    // The screen's centre looks at the target.
    C_VECTOR3 origin, direction;
    // Pixel (512, 384) is the middle of a 1024 x 768 screen, so its ray is the camera's forward
    // axis.
    ASSERT_TRUE(camera->ScreenRay(512.0f, 384.0f, 1024.0f, 768.0f, &origin, &direction));
    ExpectNear(Vec3Normalize(direction), Vec3Normalize(desc.target - desc.position), 1e-4f);
    // The description gives the horizontal angle, 1 radian, while the projection is built from a
    // vertical one. The expected matrix uses the reader's own conversion and aspect, so the test
    // follows them if they change.
    const C_MATRIX expected = MatrixPerspectiveFovLH(C_ASE_CAMERA_READER::VerticalFov(1.0f),
                                                     C_ASE_CAMERA_READER::kAspect, 10.0f, 5000.0f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(camera->Projection().m[r][c], expected.m[r][c], 1e-4f) << r << c;
        }
    }
}

// The two lights share one text, which also checks that the reader keeps their order and does not
// carry the sun's shadow flag over to the lamp.
TEST(AseWriter, LightsKeepKindPlaceDirectionColourAndShadows) {
    const std::vector<C_ASE_LIGHT_DESC> lights = {
        {"Sun",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {-0.5f, -0.8f, 0.35f},
         {1.0f, 0.5f, 0.25f},
         0.5f,
         true},
        {"Lamp",
         E_ASE_LIGHT_KIND::kOmni,
         {320.0f, 150.0f, -12.5f},
         {},
         {1.0f, 1.0f, 1.0f},
         1.0f,
         false},
    };
    const std::string text = AseLightsText(lights);
    C_ASE_LIGHTS_READER reader;
    reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_EQ(reader.Lights().size(), 2u);
    const C_ASE_LIGHT& sun = reader.Lights()[0];
    EXPECT_EQ(sun.data.type, d3d::LIGHT_DIRECTIONAL);
    // The sun's direction is not of unit length (about 1.006), so both sides are normalised and
    // only the heading is compared.
    ExpectNear(Vec3Normalize(sun.data.direction), Vec3Normalize(lights[0].direction), 1e-4f);
    // The reader's diffuse colour is already multiplied by the intensity: 1.0, 0.5 and 0.25 at
    // intensity 0.5 give 0.5, 0.25 and 0.125. The intensity is kept beside it as well.
    EXPECT_NEAR(sun.data.diffuse.r, 0.5f, 1e-4f);
    EXPECT_NEAR(sun.data.diffuse.g, 0.25f, 1e-4f);
    EXPECT_NEAR(sun.data.diffuse.b, 0.125f, 1e-4f);
    EXPECT_FLOAT_EQ(sun.intensity, 0.5f);
    EXPECT_EQ(sun.shadows, 1);
    const C_ASE_LIGHT& lamp = reader.Lights()[1];
    EXPECT_EQ(lamp.data.type, d3d::LIGHT_POINT);
    ExpectNear(lamp.data.position, lights[1].position, 1e-3f);
    EXPECT_EQ(lamp.shadows, 0);
}

TEST(AseWriter, CompressedFormDecompressesToTheText) {
    const std::string text = AseLightsText({{"A", E_ASE_LIGHT_KIND::kOmni, {1, 2, 3}}});
    std::vector<uint8_t> vz;
    ASSERT_TRUE(CompressAseText(text, &vz));
    const std::unique_ptr<C_MEMORY_BLOCK> block =
        Decompress(vz.data(), static_cast<uint32_t>(vz.size()));
    ASSERT_NE(block, nullptr);
    // The string is built from the block's pointer and size, so an extra terminator or a lost last
    // byte makes the comparison fail.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->Data()), block->Size()), text);
}

}  // namespace
