/*
 * Checks the engine's matrix, quaternion, plane, ray and bounding-box functions, mostly against
 * values worked out by hand or products of simpler matrices. Points are row vectors, so the left
 * factor of a product acts first, and the axes are left-handed. Two ExpectNear overloads compare
 * vectors and matrices entry by entry, and several tests walk a table of cases. Some functions
 * that write through a pointer are also given input they must refuse, with the output preset so
 * that a stray write would show.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/math/math.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kEps = 1e-5f;

// Failures do not stop the test, so the other components still report. The first argument picks
// the overload, which lets callers pass a bare braced list as the expected vector.
void ExpectNear(const C_VECTOR3& actual, const C_VECTOR3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

void ExpectNear(const C_MATRIX& actual, const C_MATRIX& expected, float eps = kEps) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], eps)
                << "entry (" << r + 1 << "," << c + 1 << ")";
        }
    }
}

// Unequal scales, three turns and a shift, so an inverse that is right only for pure rotations
// would fail. The determinant is 2 * 3 * 0.5 = 3.
C_MATRIX SomeAffine() {
    return MatrixScaling(2.0f, 3.0f, 0.5f) * MatrixRotationX(0.3f) * MatrixRotationY(-1.1f) *
           MatrixRotationZ(2.0f) * MatrixTranslation(4.0f, -5.0f, 6.0f);
}

TEST(SceneMath, RotationLayoutsFollowTheDeviceConvention) {
    const float a = 0.7f;
    struct Case {
        const char* axis;
        C_MATRIX m;
        int cos1, cos2;          // diagonal entries holding cos a (0-based)
        int sinRow, sinCol;      // sin a
        int minusRow, minusCol;  // -sin a
    };
    // For y, sin belongs at m[2][0] and -sin at m[0][2], so the row vector (1,0,0) picks up row 0
    // and turns toward -z.
    const Case cases[] = {
        {"x", MatrixRotationX(a), 1, 2, 1, 2, 2, 1},
        {"y", MatrixRotationY(a), 0, 2, 2, 0, 0, 2},
        {"z", MatrixRotationZ(a), 0, 1, 0, 1, 1, 0},
    };
    for (const Case& k : cases) {
        // Starting from identity means the entries not set below are checked too.
        C_MATRIX expected = C_MATRIX::Identity();
        expected.m[k.cos1][k.cos1] = std::cos(a);
        expected.m[k.cos2][k.cos2] = std::cos(a);
        expected.m[k.sinRow][k.sinCol] = std::sin(a);
        expected.m[k.minusRow][k.minusCol] = -std::sin(a);
        SCOPED_TRACE(k.axis);
        ExpectNear(k.m, expected);
    }
    // Row vectors, left-handed: a quarter turn about Y takes +x to -z.
    ExpectNear(Vec3TransformCoord({1, 0, 0}, MatrixRotationY(kPi / 2)), {0, 0, -1});
    ExpectNear(Vec3TransformCoord({1, 0, 0}, MatrixRotationZ(kPi / 2)), {0, 1, 0});
    ExpectNear(Vec3TransformCoord({0, 1, 0}, MatrixRotationX(kPi / 2)), {0, 0, 1});
}

// (1,0,0) turned by r is (0,0,-1), and the shift then gives (10,0,-1). With the shift first it is
// (11,0,0), which turns to (0,0,-11).
TEST(SceneMath, ProductAppliesLeftFactorFirstAndMayAlias) {
    const C_MATRIX t = MatrixTranslation(10, 0, 0);
    const C_MATRIX r = MatrixRotationY(kPi / 2);
    // Rotate then translate, then the other way round.
    ExpectNear(Vec3TransformCoord({1, 0, 0}, r * t), {10, 0, -1});
    ExpectNear(Vec3TransformCoord({1, 0, 0}, t * r), {0, 0, -11});
    C_MATRIX a = t;
    a = MatrixMultiply(a, r);
    ExpectNear(a, t * r);
    a = t;
    a = MatrixMultiply(r, a);
    ExpectNear(a, r * t);
}

TEST(SceneMath, InverseUndoesAndSingularLeavesOutput) {
    const C_MATRIX m = SomeAffine();
    C_MATRIX inv;
    float det = 0.0f;
    ASSERT_TRUE(MatrixInverse(m, &inv, &det));
    EXPECT_NEAR(det, 3.0f, 1e-4f);  // the scaling's determinant; rotations keep it
    ExpectNear(m * inv, C_MATRIX::Identity(), 1e-5f);
    ExpectNear(inv * m, C_MATRIX::Identity(), 1e-5f);

    const C_MATRIX singular = MatrixScaling(1.0f, 0.0f, 1.0f);
    C_MATRIX untouched = MatrixTranslation(1, 2, 3);
    EXPECT_FALSE(MatrixInverse(singular, &untouched, &det));
    // det still holds about 3 from the first call, so an exact 0 shows that it is written even
    // when the inverse is refused.
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(untouched, MatrixTranslation(1, 2, 3));
    // This form cannot report failure: a singular matrix gives identity, which a caller cannot
    // tell from a real result.
    EXPECT_EQ(MatrixInverse(singular), C_MATRIX::Identity());
}

TEST(SceneMath, PerspectiveFovLH) {
    const C_MATRIX p = MatrixPerspectiveFovLH(kPi / 4, 4.0f / 3.0f, 1.0f, 100.0f);
    // All sixteen entries are compared, so this relies on a default C_MATRIX being zero, m[3][3]
    // included.
    C_MATRIX expected;
    // The y scale is 1 / tan(22.5 degrees) = 2.4142137; dividing by the aspect 4/3 gives the x
    // scale 1.8106601.
    expected.m[0][0] = 1.8106601f;
    expected.m[1][1] = 2.4142137f;
    // Depth scale is far / (far - near), and the shift in m[3][2] is -near times that. The 1 in
    // m[2][3] copies view z into w for the divide.
    expected.m[2][2] = 100.0f / 99.0f;
    expected.m[2][3] = 1.0f;
    expected.m[3][2] = -100.0f / 99.0f;
    ExpectNear(p, expected);
    // The near plane maps to depth 0, the far plane to 1.
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 1}, p).z, 0.0f, kEps);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 100}, p).z, 1.0f, kEps);
}

TEST(SceneMath, OrthoOffCenterLHMapsTheBoxToClipSpace) {
    // Bottom is 768 and top is 0, so y runs downward as in screen pixels and (0,0) lands at the
    // upper left, (-1,1).
    const C_MATRIX o = MatrixOrthoOffCenterLH(0, 1024, 768, 0, 0, 1);
    ExpectNear(Vec3TransformCoord({0, 0, 0}, o), {-1, 1, 0});
    ExpectNear(Vec3TransformCoord({1024, 768, 1}, o), {1, -1, 1});
}

TEST(SceneMath, LookAtLH) {
    const C_MATRIX v = MatrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(v, MatrixTranslation(0, 0, 10));
    // Looking down -x: +z is to the right, the origin 10 units ahead.
    const C_MATRIX side = MatrixLookAtLH({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(Vec3TransformCoord({0, 0, 0}, side), {0, 0, 10});
    ExpectNear(Vec3TransformCoord({0, 0, 1}, side), {1, 0, 10});
    ExpectNear(Vec3TransformCoord({0, 1, 0}, side), {0, 1, 10});
}

TEST(SceneMath, TransformCoordDividesByW) {
    C_MATRIX m = C_MATRIX::Identity();
    m.m[3][3] = 2.0f;
    ExpectNear(Vec3TransformCoord({2, 4, 6}, m), {1, 2, 3});
    ExpectNear(Vec3TransformNormal({1, 0, 0}, MatrixTranslation(5, 5, 5)), {1, 0, 0});
    C_MATRIX zeroW = C_MATRIX::Identity();
    zeroW.m[3][3] = 0.0f;  // no division by zero: the point comes back undivided
    ExpectNear(Vec3TransformCoord({2, 4, 6}, zeroW), {2, 4, 6});
}

TEST(SceneMath, RotateLocalKeepsTranslation) {
    C_MATRIX m = MatrixTranslation(5, 0, 0);
    RotateLocalY(&m, kPi / 2);
    ExpectNear(m.Translation(), {5, 0, 0});
    ExpectNear(Vec3TransformNormal({1, 0, 0}, m), {0, 0, -1});
    C_MATRIX x = MatrixTranslation(1, 2, 3);
    RotateLocalX(&x, 0.5f);
    ExpectNear(x, MatrixRotationX(0.5f) * MatrixTranslation(1, 2, 3));
    // A turn already present fixes the order: the new one goes after it and before the
    // translation. Putting it leftmost would pass for the pure translation above but fail here.
    C_MATRIX z = MatrixRotationY(0.2f) * MatrixTranslation(1, 2, 3);
    RotateLocalZ(&z, 0.5f);
    ExpectNear(z, MatrixRotationY(0.2f) * MatrixRotationZ(0.5f) * MatrixTranslation(1, 2, 3));
}

TEST(SceneMath, QuaternionFromMatrixRoundTripsOnEveryBranch) {
    // The trace branch and the three largest-diagonal branches.
    const C_MATRIX matrices[] = {
        MatrixRotationY(0.4f),
        MatrixRotationX(kPi),
        MatrixRotationY(kPi),
        MatrixRotationZ(kPi),
        MatrixRotationX(3.0f) * MatrixRotationZ(1.0f),
        MatrixRotationAxis({1, 2, 3}, 2.9f),
    };
    // A half turn has trace -1 (about x the diagonal is 1, -1, -1), so the largest diagonal entry
    // has to choose the branch. Matrices are compared, not quaternions, because q and -q stand for
    // the same rotation.
    for (const C_MATRIX& m : matrices) {
        const C_QUATERNION q = QuaternionRotationMatrix(m);
        EXPECT_NEAR(QuaternionDot(q, q), 1.0f, 1e-5f);
        ExpectNear(MatrixRotationQuaternion(q), m, 1e-5f);
    }
    // A quaternion holds the half angle, so 0.4 gives sin 0.2 and cos 0.2. This also fixes the
    // sign, which the round trip cannot see.
    const C_QUATERNION y = QuaternionRotationMatrix(MatrixRotationY(0.4f));
    EXPECT_NEAR(y.x, 0.0f, kEps);
    EXPECT_NEAR(y.y, std::sin(0.2f), kEps);
    EXPECT_NEAR(y.z, 0.0f, kEps);
    EXPECT_NEAR(y.w, std::cos(0.2f), kEps);
    // A degenerate matrix gives some quaternion, never a division by zero.
    const C_QUATERNION zero = QuaternionRotationMatrix(MatrixScaling(-1, -1, -1));
    EXPECT_TRUE(std::isfinite(zero.x) && std::isfinite(zero.w));
}

TEST(SceneMath, SlerpTakesTheShorterArc) {
    const C_QUATERNION a = QuaternionRotationAxis({0, 1, 0}, 0.0f);
    const C_QUATERNION b = QuaternionRotationAxis({0, 1, 0}, kPi / 2);
    ExpectNear(MatrixRotationQuaternion(QuaternionSlerp(a, b, 0.5f)), MatrixRotationY(kPi / 4));
    // Its dot product with a is about -0.707. Without a sign flip, slerp would take the long way
    // and be at -135 degrees halfway instead of 45.
    const C_QUATERNION negB{-b.x, -b.y, -b.z, -b.w};  // the same rotation
    ExpectNear(MatrixRotationQuaternion(QuaternionSlerp(a, negB, 0.5f)), MatrixRotationY(kPi / 4));
    const C_QUATERNION same = QuaternionSlerp(b, b, 0.3f);
    EXPECT_NEAR(QuaternionDot(same, b), 1.0f, kEps);
}

TEST(SceneMath, PlanesAndLines) {
    // The edges (1,0,0) and (0,1,0) have cross product (0,0,1), and d = -5 puts the plane at z =
    // 5. The order of the points decides which way the normal faces.
    const C_PLANE p = PlaneFromPoints({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
    EXPECT_NEAR(p.a, 0.0f, kEps);
    EXPECT_NEAR(p.b, 0.0f, kEps);
    EXPECT_NEAR(p.c, 1.0f, kEps);
    EXPECT_NEAR(p.d, -5.0f, kEps);
    C_VECTOR3 hit;
    ASSERT_TRUE(PlaneIntersectLine(p, {1, 2, 0}, {1, 2, 1}, &hit));
    ExpectNear(hit, {1, 2, 5});
    // The line, not the segment: points on both sides of the plane give the same answer.
    ASSERT_TRUE(PlaneIntersectLine(p, {1, 2, 8}, {1, 2, 9}, &hit));
    ExpectNear(hit, {1, 2, 5});
    // The line runs along x at z = 0, parallel to the plane, and a refusal must leave the output
    // alone.
    C_VECTOR3 untouched{7, 7, 7};
    EXPECT_FALSE(PlaneIntersectLine(p, {0, 0, 0}, {1, 0, 0}, &untouched));
    ExpectNear(untouched, {7, 7, 7});
    // Three points on a line give a null plane, which nothing intersects.
    const C_PLANE degenerate = PlaneFromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_FALSE(PlaneIntersectLine(degenerate, {0, 0, -1}, {0, 0, 1}, &hit));
}

TEST(SceneMath, RayTriangle) {
    // A right triangle at z = 5 with legs of 4: a point is inside when x >= 0, y >= 0 and x + y <=
    // 4. So (3,3) misses with a sum of 6, and (2,0) on the edge counts.
    const C_VECTOR3 p0{0, 0, 5};
    const C_VECTOR3 p1{4, 0, 5};
    const C_VECTOR3 p2{0, 4, 5};
    struct Case {
        const char* what;
        C_VECTOR3 origin, direction;
        bool hits;
    };
    const Case cases[] = {
        {"inside", {1, 1, 0}, {0, 0, 1}, true},
        {"on an edge", {2, 0, 0}, {0, 0, 1}, true},
        {"on a corner", {0, 0, 0}, {0, 0, 1}, true},
        {"outside the hypotenuse", {3, 3, 0}, {0, 0, 1}, false},
        {"outside x < 0", {-0.5f, 1, 0}, {0, 0, 1}, false},
        {"behind the origin", {1, 1, 10}, {0, 0, 1}, false},
        {"from behind, facing it", {1, 1, 10}, {0, 0, -1}, true},
        {"parallel", {1, 1, 0}, {1, 0, 0}, false},
    };
    for (const Case& k : cases) {
        C_VECTOR3 hit;
        EXPECT_EQ(RayTriangleIntersect(k.origin, k.direction, p0, p1, p2, &hit), k.hits) << k.what;
    }
    // The behind test looks at one axis: z unless |dz| <= 0.0001, then y, then x. A direction
    // too short on every axis is not judged at all.
    const C_VECTOR3 q0{0, 5, 0};
    const C_VECTOR3 q1{4, 5, 0};
    const C_VECTOR3 q2{0, 5, 4};
    // The triangle now lies at y = 5. In the last row y moves only 0.00005 per unit, so the
    // crossing is at parameter -100000, behind the origin, and still counts.
    const Case wall[] = {
        {"y decides, in front", {1, 0, 1}, {0, 1, 0.00001f}, true},
        {"y decides, behind", {1, 10, 1}, {0, 1, 0.00001f}, false},
        {"nothing decides", {1, 10, 1}, {0, 0.00005f, 0}, true},
    };
    for (const Case& k : wall) {
        C_VECTOR3 hit;
        EXPECT_EQ(RayTriangleIntersect(k.origin, k.direction, q0, q1, q2, &hit), k.hits) << k.what;
    }
    C_VECTOR3 hit;
    // The direction need not have unit length: the crossing is at parameter 2.5, yet the output is
    // the point itself.
    ASSERT_TRUE(RayTriangleIntersect({1, 1, 0}, {0, 0, 2}, p0, p1, p2, &hit));
    ExpectNear(hit, {1, 1, 5});
}

// The quick look before the exact ray-triangle test never turns a crossing away: over random
// triangles, far and near origins and grazing lines, every line that crosses the triangle (or
// passes within a hair of it), computed in double precision, is let through; plain misses are
// not.
TEST(SceneMath, TheQuickTriangleLookNeverRefusesACrossing) {
    std::mt19937 random(21);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto vector = [&](float scale) {
        return C_VECTOR3{unit(random) * scale, unit(random) * scale, unit(random) * scale};
    };
    int crossings = 0;
    for (int i = 0; i < 200000; ++i) {
        // The choices depend on i modulo 3, 2 and 5, which share no factor, so every combination
        // of size, distance and direction length comes up within 30 cases.
        const float size = i % 3 == 0 ? 0.01f : i % 3 == 1 ? 1.0f : 300.0f;
        const C_VECTOR3 p0 = vector(1000.0f);
        const C_VECTOR3 p1 = p0 + vector(size);
        const C_VECTOR3 p2 = p0 + vector(size);
        // A target on or near the triangle, often just beside an edge or a corner.
        const float a = unit(random) * 0.6f + 0.4f;
        // a and b lie between -0.2 and 1, giving weights u = a and v = (1 - a) * b. Negative
        // values step outside two edges; u + v = 1 - (1 - a)(1 - b) approaches the third from
        // inside.
        const float b = unit(random) * 0.6f + 0.4f;
        const C_VECTOR3 target = p0 + (p1 - p0) * a + (p2 - p0) * (1.0f - a) * b;
        const C_VECTOR3 origin = target + vector(i % 2 == 0 ? 5000.0f : size * 3.0f);
        const C_VECTOR3 direction = (target - origin) * (i % 5 == 0 ? 0.001f : 1.0f);
        // The crossing in doubles: barycentrics of the line against the triangle's plane.
        const auto d = [](const C_VECTOR3& v) { return std::array<double, 3>{v.x, v.y, v.z}; };
        const auto sub = [](std::array<double, 3> x, std::array<double, 3> y) {
            return std::array<double, 3>{x[0] - y[0], x[1] - y[1], x[2] - y[2]};
        };
        const auto cross = [](std::array<double, 3> x, std::array<double, 3> y) {
            return std::array<double, 3>{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                                         x[0] * y[1] - x[1] * y[0]};
        };
        const auto dot = [](std::array<double, 3> x, std::array<double, 3> y) {
            return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
        };
        const auto e1 = sub(d(p1), d(p0));
        const auto e2 = sub(d(p2), d(p0));
        const auto dir = d(direction);
        const auto p = cross(dir, e2);
        const double det = dot(e1, p);
        // The line is parallel to the triangle's plane or the triangle has no area, so u and v do
        // not exist.
        if (det == 0.0) {
            continue;
        }
        const auto t = sub(d(origin), d(p0));
        const double u = dot(t, p) / det;
        const double v = dot(dir, cross(t, e1)) / det;
        constexpr double kHair = 1e-6;
        // The check runs one way only: a crossing must be let through, but letting a miss through
        // is no failure here.
        if (u >= -kHair && v >= -kHair && u + v <= 1.0 + kHair) {
            ++crossings;
            EXPECT_TRUE(LineMayCrossTriangle(origin, direction, p0, p1, p2))
                << "case " << i << ": u " << u << ", v " << v;
        }
    }
    // Keeps the test from passing merely because hardly any case reached the check.
    EXPECT_GT(crossings, 1000);
    // A plain miss is told at once, and so the exact test agrees with it.
    const C_VECTOR3 q0{0, 0, 5}, q1{4, 0, 5}, q2{0, 4, 5};
    EXPECT_FALSE(LineMayCrossTriangle({10, 10, 0}, {0, 0, 1}, q0, q1, q2));
    EXPECT_TRUE(LineMayCrossTriangle({1, 1, 0}, {0, 0, 1}, q0, q1, q2));
    EXPECT_TRUE(LineMayCrossTriangle({0, 0, 0}, {0, 0, 1}, q0, q1, q2));
}

TEST(SceneMath, LineSegmentInTheGroundPlane) {
    struct Case {
        const char* what;
        C_VECTOR3 point, direction, a, b;
        bool hits;
        float t;
    };
    // Only x and y decide, and z is carried along: the first row meets the segment at t = 0.5,
    // where z is 7 + 0.5 * 2 = 8. t runs from a to b, both ends included, not along the direction.
    const Case cases[] = {
        {"middle", {0, 0, 0}, {1, 0, 0}, {5, -1, 7}, {5, 1, 9}, true, 0.5f},
        {"at a", {0, -1, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, true, 0.0f},
        {"at b", {0, 1, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, true, 1.0f},
        {"beyond b", {0, 2, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, false, 0},
        {"behind the point still counts", {9, 0, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, true, 0.5f},
        {"parallel", {0, 0, 0}, {0, 1, 0}, {5, -1, 0}, {5, 1, 0}, false, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, {5, -1, 0}, {5, 1, 0}, false, 0},
    };
    for (const Case& k : cases) {
        C_VECTOR3 out;
        float t = -1;
        ASSERT_EQ(IntersectLineSegment(k.point, k.direction, k.a, k.b, &out, &t), k.hits) << k.what;
        if (k.hits) {
            EXPECT_NEAR(t, k.t, kEps) << k.what;
            ExpectNear(out, k.a + (k.b - k.a) * k.t);
        }
    }
}

TEST(SceneMath, BoundsFromPositionsTransformAndMerge) {
    struct Vertex {
        C_VECTOR3 position;
        float u, v;  // positions are read with a stride
    };
    // The corners are (-1,0,2) and (3,4,6), so the centre is (1,2,4), the half extents are 2 and
    // the radius is sqrt(4 + 4 + 4). The position must stay the first member, as the array's start
    // is passed as the first position.
    const Vertex vertices[] = {{{-1, 0, 2}, 0, 0}, {{3, 4, 2}, 0, 0}, {{1, 2, 6}, 0, 0}};
    C_BOUNDS b;
    ASSERT_TRUE(BoundsFromPositions(vertices, 3, sizeof(Vertex), &b));
    ExpectNear(b.boxCentre, {1, 2, 4});
    ExpectNear(b.halfExtents, {2, 2, 2});
    ExpectNear(b.centre, {1, 2, 4});
    EXPECT_NEAR(b.radius, std::sqrt(12.0f), kEps);
    EXPECT_EQ(b.valid, 1);

    C_BOUNDS untouched;
    EXPECT_FALSE(BoundsFromPositions(vertices, 0, sizeof(Vertex), &untouched));
    EXPECT_EQ(untouched.valid, 0);

    // A 45 degree turn about z widens a 2 x 2 square to a 2 sqrt(2) one.
    C_BOUNDS square;
    square.halfExtents = {1, 1, 1};
    // The enclosing box needs |cos 45| + |sin 45| = 1.4142 in x and y, while z keeps 1.
    const C_BOUNDS turned =
        BoundsTransformBox(square, MatrixRotationZ(kPi / 4) * MatrixTranslation(10, 0, 0));
    ExpectNear(turned.boxCentre, {10, 0, 0});
    ExpectNear(turned.halfExtents, {std::sqrt(2.0f), std::sqrt(2.0f), 1});

    C_BOUNDS other;
    other.boxCentre = {10, 0, 0};
    other.halfExtents = {1, 1, 1};
    // Along x the boxes span -1 to 1 and 9 to 11, together -1 to 11: centre 5, half extent 6. The
    // radius is sqrt(36 + 1 + 1). Neither input had valid set, yet the result does.
    const C_BOUNDS merged = BoundsMergeBox(square, other);
    ExpectNear(merged.boxCentre, {5, 0, 0});
    ExpectNear(merged.halfExtents, {6, 1, 1});
    EXPECT_EQ(merged.valid, 1);
    EXPECT_NEAR(merged.radius, std::sqrt(38.0f), kEps);
}

TEST(SceneMath, VectorBasics) {
    EXPECT_NEAR(Vec3Length({3, 4, 12}), 13.0f, kEps);
    ExpectNear(Vec3Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    // A zero vector has no direction and comes back as zero instead of being divided by its
    // length.
    ExpectNear(Vec3Normalize({0, 0, 0}), {0, 0, 0});
    ExpectNear(Vec3Normalize({0, 3, 4}), {0, 0.6f, 0.8f});
}

}  // namespace
