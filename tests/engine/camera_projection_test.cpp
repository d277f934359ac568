// C_CAMERA: projections, look along, the screen ray and finding a camera in a tree.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/node.h"

namespace {

void ExpectNear(const C_VECTOR3& actual, const C_VECTOR3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where world point P lands in clip space (after the divide by w).
C_VECTOR3 Project(const C_CAMERA& camera, const C_VECTOR3& p) {
    return Vec3TransformCoord(p, camera.View() * camera.Projection());
}

// The camera of the level fixtures: at (0, 50, -100) looking at the origin.
std::unique_ptr<C_CAMERA> LevelCamera() {
    auto camera = std::make_unique<C_CAMERA>();
    camera->SetView(MatrixLookAtLH({0.0f, 50.0f, -100.0f}, {}, {0.0f, 1.0f, 0.0f}));
    camera->SetPerspective(C_CAMERA::kDefaultFovY, C_CAMERA::kDefaultAspect, C_CAMERA::kDefaultNear,
                           C_CAMERA::kDefaultFar);
    return camera;
}

TEST(CameraTest, NewCameraHasIdentityMatricesAndAnswersOnlyAsCamera) {
    C_CAMERA camera;
    EXPECT_EQ(camera.View(), C_MATRIX::Identity());
    EXPECT_EQ(camera.Projection(), C_MATRIX::Identity());
    C_OBJECT& object = camera;
    EXPECT_EQ(object.AsCamera(), &camera);
    EXPECT_EQ(object.AsNode(), nullptr);
    EXPECT_EQ(object.AsGRO3D(), nullptr);
    // What the view sends for a pair drawn with it.
    const C_VIEW_CAMERA& viewCamera = camera;
    EXPECT_EQ(viewCamera.ViewMatrix(), camera.View());
    EXPECT_EQ(viewCamera.ProjectionMatrix(), camera.Projection());
}

TEST(CameraTest, PerspectiveOfTheApplicationCamera) {
    C_CAMERA camera;
    camera.SetPerspective(C_CAMERA::kDefaultFovY, C_CAMERA::kDefaultAspect, 1.0f, 10000.0f);
    const C_MATRIX& p = camera.Projection();
    const float yScale = 1.0f / std::tan(0.7853982f / 2.0f);
    C_MATRIX expected;
    expected.m[0][0] = yScale / 1.3333334f;
    expected.m[1][1] = yScale;
    expected.m[2][2] = 10000.0f / 9999.0f;
    expected.m[2][3] = 1.0f;
    expected.m[3][2] = -10000.0f / 9999.0f;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(p.m[r][c], expected.m[r][c], 1e-5f) << r << "," << c;
        }
    }
    // Depth runs from 0 on the near plane to 1 on the far one.
    EXPECT_NEAR(Project(camera, {0.0f, 0.0f, 1.0f}).z, 0.0f, 1e-5f);
    EXPECT_NEAR(Project(camera, {0.0f, 0.0f, 10000.0f}).z, 1.0f, 1e-5f);
}

TEST(CameraTest, ScreenProjectionMapsPixelsWithYDownwards) {
    C_CAMERA camera;
    camera.SetScreenProjection(1024.0f, 768.0f);
    struct C_CASE {
        C_VECTOR3 pixel;
        C_VECTOR3 clip;
    };
    const C_CASE cases[] = {
        {{0.0f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.0001f}},       // top-left corner
        {{1024.0f, 768.0f, 1.0f}, {1.0f, -1.0f, 0.0001f}},  // bottom-right corner
        {{512.0f, 384.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},       // centre, on the near plane
        {{256.0f, 0.0f, 10000.0f}, {-0.5f, 1.0f, 1.0f}},    // on the far plane
    };
    for (const C_CASE& c : cases) {
        ExpectNear(Project(camera, c.pixel), c.clip, 1e-5f);
    }
}

TEST(CameraTest, PositionIsTheTranslationOfTheInverseView) {
    const auto camera = LevelCamera();
    ExpectNear(camera->Position(), {0.0f, 50.0f, -100.0f});
    ExpectNear(Vec3TransformCoord(camera->Position(), camera->View()), {});
}

TEST(CameraTest, LookAlongTurnsTheCameraWhereItStands) {
    const auto camera = LevelCamera();
    camera->LookAlong({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ExpectNear(camera->Position(), {0.0f, 50.0f, -100.0f});
    // Ten units ahead along the direction lies straight ahead in view space; up stays up.
    ExpectNear(Vec3TransformCoord({10.0f, 50.0f, -100.0f}, camera->View()), {0.0f, 0.0f, 10.0f});
    ExpectNear(Vec3TransformCoord({0.0f, 53.0f, -100.0f}, camera->View()), {0.0f, 3.0f, 0.0f});
    // The direction's length does not matter.
    const auto other = LevelCamera();
    other->LookAlong({25.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(other->View().m[r][c], camera->View().m[r][c], 1e-5f);
        }
    }
}

TEST(CameraTest, ScreenRayThroughTheCentrePointsAlongTheForwardAxis) {
    const auto camera = LevelCamera();
    C_VECTOR3 origin;
    C_VECTOR3 direction;
    ASSERT_TRUE(camera->ScreenRay(512.0f, 384.0f, 1024.0f, 768.0f, &origin, &direction));
    ExpectNear(origin, {0.0f, 50.0f, -100.0f});
    const C_VECTOR3 forward = Vec3Normalize(C_VECTOR3{0.0f, -50.0f, 100.0f});
    ExpectNear(direction, forward);
    EXPECT_NEAR(Vec3Length(direction), 1.0f, 1e-5f);  // the forward axis, not normalised again
}

TEST(CameraTest, ScreenRayThroughAPixelProjectsBackOntoThatPixel) {
    const auto camera = LevelCamera();
    const float width = 1024.0f;
    const float height = 768.0f;
    const C_VECTOR2 pixels[] = {
        {0.0f, 0.0f}, {1024.0f, 768.0f}, {256.0f, 600.0f}, {1000.0f, 10.0f}};
    for (const C_VECTOR2& pixel : pixels) {
        C_VECTOR3 origin;
        C_VECTOR3 direction;
        ASSERT_TRUE(camera->ScreenRay(pixel.x, pixel.y, width, height, &origin, &direction));
        for (const float t : {1.0f, 37.0f}) {
            const C_VECTOR3 clip = Project(*camera, origin + direction * t);
            EXPECT_NEAR(clip.x, 2.0f * pixel.x / width - 1.0f, 1e-4f) << pixel.x << "," << pixel.y;
            EXPECT_NEAR(clip.y, 1.0f - 2.0f * pixel.y / height, 1e-4f) << pixel.x << "," << pixel.y;
        }
    }
}

TEST(CameraTest, ScreenRayRefusesAnEmptyScreenOrAFlatProjection) {
    const auto camera = LevelCamera();
    C_VECTOR3 origin{7.0f, 7.0f, 7.0f};
    C_VECTOR3 direction{7.0f, 7.0f, 7.0f};
    EXPECT_FALSE(camera->ScreenRay(0.0f, 0.0f, 0.0f, 768.0f, &origin, &direction));
    EXPECT_FALSE(camera->ScreenRay(0.0f, 0.0f, 1024.0f, 0.0f, &origin, &direction));
    EXPECT_FALSE(camera->ScreenRay(0.0f, 0.0f, -5.0f, 768.0f, &origin, &direction));
    C_MATRIX flat = camera->Projection();
    flat.m[1][1] = 0.0f;
    camera->SetProjection(flat);
    EXPECT_FALSE(camera->ScreenRay(0.0f, 0.0f, 1024.0f, 768.0f, &origin, &direction));
    ExpectNear(origin, {7.0f, 7.0f, 7.0f});
    ExpectNear(direction, {7.0f, 7.0f, 7.0f});
}

// A tree: root -> [a -> [a1], b]; cameras are attached as owned resources or hung as children.
class FindCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.AddChild(&m_a);
        m_a.SetParent(&m_root);
        m_root.AddChild(&m_b);
        m_b.SetParent(&m_root);
        m_a.AddChild(&m_a1);
        m_a1.SetParent(&m_a);
    }
    // Attached cameras are deleted with their node.
    C_CAMERA* Attach(C_NODE& node) {
        auto* camera = new C_CAMERA();
        node.AddOwnedResource(camera);
        return camera;
    }

    C_GRO3D m_a1;
    C_NODE m_b;
    C_GRO3D m_a;
    C_GRO3D m_root;
};

TEST_F(FindCameraTest, NoCameraGivesNull) {
    EXPECT_EQ(FindCamera(&m_root), nullptr);
    EXPECT_EQ(FindCamera(nullptr), nullptr);
}

TEST_F(FindCameraTest, FirstCameraInDepthFirstOrderWins) {
    C_CAMERA* inB = Attach(m_b);
    C_CAMERA* inA1 = Attach(m_a1);
    // a's subtree comes before b, and a1 is deeper than b but earlier in the walk.
    EXPECT_EQ(FindCamera(&m_root), inA1);
    EXPECT_EQ(FindCamera(&m_b), inB);
    // A node's own attached objects come before its children.
    C_CAMERA* inA = Attach(m_a);
    EXPECT_EQ(FindCamera(&m_root), inA);
    C_CAMERA* inRoot = Attach(m_root);
    EXPECT_EQ(FindCamera(&m_root), inRoot);
}

TEST_F(FindCameraTest, CameraHungAsAChildIsFoundToo) {
    C_CAMERA child;
    m_b.AddChild(&child);
    EXPECT_EQ(FindCamera(&m_root), &child);
    EXPECT_EQ(FindCamera(&child), &child);
    // b does not own it: take it out before it goes.
    m_b.RemoveChild(&child);
}

}  // namespace
