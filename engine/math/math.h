#pragma once
// The math types shared by the whole program and the operations on them. The conventions are
// those of the Direct3D 8 extension library: left-handed, y up, row vectors (a point p
// transforms as p x M), row-major matrices with the translation in the fourth row. A C_MATRIX
// has the memory layout of the device's matrix type and is handed to the device unchanged.
// All types are plain 32-bit float value types, copied by value.

#include <cstddef>
#include <cstdint>

struct C_VECTOR2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct C_VECTOR3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct C_VECTOR4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// m[row][column], both counted from 0 (entry (2,3) of the usual 1-based notation is m[1][2]).
struct C_MATRIX {
    float m[4][4] = {};

    static C_MATRIX Identity();
    const float* Data() const { return &m[0][0]; }
    C_VECTOR3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
    void SetTranslation(const C_VECTOR3& t);
};

// Rotation quaternion; w last in memory. Default is the identity rotation.
struct C_QUATERNION {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The bounding sphere and axis-aligned box of one mesh or one subtree, in that object's own
// space. `valid` is 0 until something has computed them.
struct C_BOUNDS {
    C_VECTOR3 centre;
    float radius = 0.0f;
    C_VECTOR3 boxCentre;
    C_VECTOR3 halfExtents;
    std::uint8_t valid = 0;
};

// The plane a x + b y + c z + d = 0.
struct C_PLANE {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

static_assert(sizeof(C_VECTOR3) == 12 && sizeof(C_MATRIX) == 64 && sizeof(C_QUATERNION) == 16);

// ---- vectors -------------------------------------------------------------------------------

inline C_VECTOR3 operator+(const C_VECTOR3& a, const C_VECTOR3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline C_VECTOR3 operator-(const C_VECTOR3& a, const C_VECTOR3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline C_VECTOR3 operator-(const C_VECTOR3& a) {
    return {-a.x, -a.y, -a.z};
}
inline C_VECTOR3 operator*(const C_VECTOR3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline C_VECTOR3 operator*(float s, const C_VECTOR3& a) {
    return {a.x * s, a.y * s, a.z * s};
}
inline bool operator==(const C_VECTOR3& a, const C_VECTOR3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline float Vec3Dot(const C_VECTOR3& a, const C_VECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline C_VECTOR3 Vec3Cross(const C_VECTOR3& a, const C_VECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Vec3LengthSq(const C_VECTOR3& a) {
    return Vec3Dot(a, a);
}
float Vec3Length(const C_VECTOR3& a);
// The zero vector stays the zero vector (as the extension library does).
C_VECTOR3 Vec3Normalize(const C_VECTOR3& a);
inline C_VECTOR3 Vec3Lerp(const C_VECTOR3& a, const C_VECTOR3& b, float t) {
    return a + (b - a) * t;
}

// (x, y, z, 1) x M divided by the resulting w; a w of exactly 0 is left undivided rather than
// producing infinities.
C_VECTOR3 Vec3TransformCoord(const C_VECTOR3& v, const C_MATRIX& m);
// (x, y, z, 0) x M: directions and normals, no translation.
C_VECTOR3 Vec3TransformNormal(const C_VECTOR3& v, const C_MATRIX& m);

// ---- matrices ------------------------------------------------------------------------------

// out = a x b: first a, then b. Returned by value, so "out may alias an input" holds.
C_MATRIX MatrixMultiply(const C_MATRIX& a, const C_MATRIX& b);
inline C_MATRIX operator*(const C_MATRIX& a, const C_MATRIX& b) {
    return MatrixMultiply(a, b);
}
bool operator==(const C_MATRIX& a, const C_MATRIX& b);

float MatrixDeterminant(const C_MATRIX& m);
// Writes the inverse to *out and returns true. A singular matrix (determinant 0) returns false
// and leaves *out as it was, like the extension library; callers that ignore the result use
// whatever *out held. `determinant` (may be null) receives the determinant either way.
bool MatrixInverse(const C_MATRIX& m, C_MATRIX* out, float* determinant = nullptr);
// The inverse, or the identity for a singular matrix.
C_MATRIX MatrixInverse(const C_MATRIX& m);
C_MATRIX MatrixTranspose(const C_MATRIX& m);

C_MATRIX MatrixTranslation(float x, float y, float z);
C_MATRIX MatrixScaling(float x, float y, float z);
// Rotations about one axis, angle in radians, Direct3D layout (left-handed: positive angles
// turn clockwise when looking along the axis towards the origin).
C_MATRIX MatrixRotationX(float angle);
C_MATRIX MatrixRotationY(float angle);
C_MATRIX MatrixRotationZ(float angle);
// Rotation about an arbitrary axis (normalised here).
C_MATRIX MatrixRotationAxis(const C_VECTOR3& axis, float angle);
C_MATRIX MatrixRotationQuaternion(const C_QUATERNION& q);

// Left-handed perspective projection: fovY in radians, aspect = width / height, depth mapped
// to [0, 1] between zNear and zFar.
C_MATRIX MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
C_MATRIX MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear,
                                float zFar);
// Left-handed view matrix looking from eye to at.
C_MATRIX MatrixLookAtLH(const C_VECTOR3& eye, const C_VECTOR3& at, const C_VECTOR3& up);

// Rotate a matrix about its own origin: the translation row is kept, the 3x3 part becomes
// M x R(axis, angle).
void RotateLocalX(C_MATRIX* m, float angle);
void RotateLocalY(C_MATRIX* m, float angle);
void RotateLocalZ(C_MATRIX* m, float angle);

// ---- quaternions ---------------------------------------------------------------------------

// The rotation of the upper 3x3 part (assumed orthonormal), extension-library formula.
C_QUATERNION QuaternionRotationMatrix(const C_MATRIX& m);
C_QUATERNION QuaternionRotationAxis(const C_VECTOR3& axis, float angle);
C_QUATERNION QuaternionNormalize(const C_QUATERNION& q);
inline float QuaternionDot(const C_QUATERNION& a, const C_QUATERNION& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Spherical interpolation along the shorter arc; t = 0 gives a, t = 1 gives b (or -b).
C_QUATERNION QuaternionSlerp(const C_QUATERNION& a, const C_QUATERNION& b, float t);

// ---- planes, rays, segments ----------------------------------------------------------------

// The plane through three points, normal = normalise((p2 - p1) x (p3 - p1)).
C_PLANE PlaneFromPoints(const C_VECTOR3& p1, const C_VECTOR3& p2, const C_VECTOR3& p3);
inline float PlaneDotCoord(const C_PLANE& p, const C_VECTOR3& v) {
    return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}
// The point where the line through p1 and p2 meets the plane; false (and *out untouched) when
// the line is parallel to the plane.
bool PlaneIntersectLine(const C_PLANE& plane, const C_VECTOR3& p1, const C_VECTOR3& p2,
                        C_VECTOR3* out);

// The ray-triangle test of picking and ground queries: the ray (origin, direction not
// necessarily normalised) meets the triangle's plane in front of the origin, inside all three
// edges (points on an edge count). On a hit *hit receives the point.
bool RayTriangleIntersect(const C_VECTOR3& origin, const C_VECTOR3& direction, const C_VECTOR3& p0,
                          const C_VECTOR3& p1, const C_VECTOR3& p2, C_VECTOR3* hit);
// Its quick first look: whether the line through ORIGIN along DIRECTION may cross the triangle.
// False only when it plainly passes outside, by more than the rounding of either test could
// account for, so RayTriangleIntersect answers as it would without it.
bool LineMayCrossTriangle(const C_VECTOR3& origin, const C_VECTOR3& direction, const C_VECTOR3& p0,
                          const C_VECTOR3& p1, const C_VECTOR3& p2);

// Whether the ray (origin, direction) meets the sphere, extension-library rule: a sphere that
// lies wholly behind the origin is missed, one containing the origin is hit.
bool SphereBoundProbe(const C_VECTOR3& centre, float radius, const C_VECTOR3& origin,
                      const C_VECTOR3& direction);

// The line through `point` with `direction` against the segment a-b, in the x/y components
// (the callers' 2D ground coordinates). False when they are parallel (|den| < 1e-6) or the
// crossing is outside the segment; otherwise *out = a + t (b - a) and *t in [0, 1].
bool IntersectLineSegment(const C_VECTOR3& point, const C_VECTOR3& direction, const C_VECTOR3& a,
                          const C_VECTOR3& b, C_VECTOR3* out, float* t);

// ---- bounds --------------------------------------------------------------------------------

// Box and sphere of `count` positions read `strideBytes` apart starting at `positions` (three
// floats each). Zero positions return false and leave *out unchanged.
bool BoundsFromPositions(const void* positions, std::size_t count, std::size_t strideBytes,
                         C_BOUNDS* out);
// The box transformed by m: centre as a point, half extents the largest offset of the eight
// transformed corners on each axis. Sphere fields follow the new box; valid is kept.
C_BOUNDS BoundsTransformBox(const C_BOUNDS& b, const C_MATRIX& m);
// The smallest box containing both boxes; the sphere follows the box, valid := 1.
C_BOUNDS BoundsMergeBox(const C_BOUNDS& a, const C_BOUNDS& b);
// Sphere centre := box centre, radius := length of the half extents, valid := 1.
void BoundsSphereFromBox(C_BOUNDS* b);
