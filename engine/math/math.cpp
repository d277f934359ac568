/*
 * Computes with vectors, matrices, quaternions, planes and bounding volumes, working only on the
 * values passed in and keeping no state. Larger operations are built from smaller ones: a rotation
 * about a free axis goes through a quaternion to a matrix, the determinant and the inverse share
 * one set of cofactors, and the ray-triangle test runs a cheap rejection, then a plane
 * intersection, then a check against the three edges. Several functions test for degenerate input,
 * such as a zero length or a singular matrix, before they divide.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

C_MATRIX C_MATRIX::Identity() {
    C_MATRIX r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
    return r;
}

void C_MATRIX::SetTranslation(const C_VECTOR3& t) {
    m[3][0] = t.x;
    m[3][1] = t.y;
    m[3][2] = t.z;
}

// ---- vectors -------------------------------------------------------------------------------

float Vec3Length(const C_VECTOR3& a) {
    return std::sqrt(Vec3LengthSq(a));
}

C_VECTOR3 Vec3Normalize(const C_VECTOR3& a) {
    const float len = Vec3Length(a);
    if (len == 0.0f) {
        return {};
    }
    return a * (1.0f / len);
}

C_VECTOR3 Vec3TransformCoord(const C_VECTOR3& v, const C_MATRIX& m) {
    C_VECTOR3 r{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
                v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
                v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
    const float w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
    // With a fourth column of (0, 0, 0, 1) w is 1 and nothing needs dividing. A projection gives
    // other values: (4, 2, 1) with w = 2 ends as (2, 1, 0.5).
    if (w != 0.0f && w != 1.0f) {
        r = r * (1.0f / w);
    }
    return r;
}

// The result is not normalised. Under unequal scaling a normal stays perpendicular to its surface
// only if m is the inverse transpose.
C_VECTOR3 Vec3TransformNormal(const C_VECTOR3& v, const C_MATRIX& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// ---- matrices ------------------------------------------------------------------------------

C_MATRIX MatrixMultiply(const C_MATRIX& a, const C_MATRIX& b) {
    C_MATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

bool operator==(const C_MATRIX& a, const C_MATRIX& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (a.m[i][j] != b.m[i][j]) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// Cofactors of the 4x4 matrix (the adjugate transposed back), shared by the determinant and
// the inverse so both agree exactly on what "singular" means.
void Cofactors(const C_MATRIX& m, float c[16]) {
    // The result is laid out like the inverse: c[4 * j + i] is the cofactor of m[i][j]. Dividing
    // all sixteen by the determinant therefore gives the inverse in row-major order, with no
    // further transposing.
    const float* a = m.Data();
    c[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    c[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    c[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    c[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    c[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    c[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    c[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    c[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    c[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    c[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    c[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    c[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    c[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    c[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    c[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    c[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}

float DeterminantFromCofactors(const C_MATRIX& m, const float c[16]) {
    const float* a = m.Data();
    // Expansion along the first row of m, whose cofactors stand four apart in c.
    return a[0] * c[0] + a[1] * c[4] + a[2] * c[8] + a[3] * c[12];
}

}  // namespace

float MatrixDeterminant(const C_MATRIX& m) {
    float c[16];
    Cofactors(m, c);
    return DeterminantFromCofactors(m, c);
}

// Works in c and r and writes *out last, so out may point to m itself.
bool MatrixInverse(const C_MATRIX& m, C_MATRIX* out, float* determinant) {
    float c[16];
    Cofactors(m, c);
    const float det = DeterminantFromCofactors(m, c);
    if (determinant != nullptr) {
        *determinant = det;
    }
    // Overflow can make the determinant infinite or NaN, which counts as singular too. A
    // determinant that is merely tiny still goes through.
    if (det == 0.0f || !std::isfinite(det)) {
        return false;
    }
    const float inv = 1.0f / det;
    C_MATRIX r;
    float* d = &r.m[0][0];
    for (int i = 0; i < 16; ++i) {
        // For a scaling by 2, 4 and 5, det is 40 and c[0] is 4 * 5 * 1 = 20, so d[0] becomes 0.5.
        d[i] = c[i] * inv;
    }
    *out = r;
    return true;
}

C_MATRIX MatrixInverse(const C_MATRIX& m) {
    // The identity has to be in r beforehand, since the call leaves r alone when m is singular.
    C_MATRIX r = C_MATRIX::Identity();
    MatrixInverse(m, &r);
    return r;
}

C_MATRIX MatrixTranspose(const C_MATRIX& m) {
    C_MATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m.m[j][i];
        }
    }
    return r;
}

C_MATRIX MatrixTranslation(float x, float y, float z) {
    C_MATRIX r = C_MATRIX::Identity();
    r.SetTranslation({x, y, z});
    return r;
}

C_MATRIX MatrixScaling(float x, float y, float z) {
    C_MATRIX r = C_MATRIX::Identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

// Row i of a rotation is the image of axis i. At 90 degrees c = 0 and s = 1, so row 1 is (0, 0, 1)
// and y turns to z.
C_MATRIX MatrixRotationX(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    C_MATRIX r = C_MATRIX::Identity();
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

C_MATRIX MatrixRotationY(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    C_MATRIX r = C_MATRIX::Identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

C_MATRIX MatrixRotationZ(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    C_MATRIX r = C_MATRIX::Identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

C_MATRIX MatrixRotationAxis(const C_VECTOR3& axis, float angle) {
    return MatrixRotationQuaternion(QuaternionRotationAxis(axis, angle));
}

// q must have unit length, since nothing is normalised here. The all-zero quaternion that
// QuaternionNormalize can return gives the identity, as each product then vanishes.
C_MATRIX MatrixRotationQuaternion(const C_QUATERNION& q) {
    C_MATRIX r = C_MATRIX::Identity();
    r.m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    r.m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
    r.m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
    r.m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
    r.m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    r.m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
    r.m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
    r.m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
    r.m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return r;
}

C_MATRIX MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    C_MATRIX r;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    r.m[2][2] = zFar / (zFar - zNear);
    // Copies the view depth into w, so that the later division by w shrinks distant points.
    // m[3][3] stays 0 for this, which is why r does not start as the identity.
    r.m[2][3] = 1.0f;
    // With zNear = 1 and zFar = 101, m[2][2] is 1.01 and this is -1.01: depth 1 maps to 0, and
    // depth 101 to (102.01 - 1.01) / 101 = 1.
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    return r;
}

C_MATRIX MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear,
                                float zFar) {
    C_MATRIX r = C_MATRIX::Identity();
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = 1.0f / (zFar - zNear);
    // With left = 0 and right = 800 the scale is 0.0025 and this offset is -1, so x = 0 lands on
    // -1 and x = 800 on 1. The two limits of each pair must differ, as their difference is a
    // divisor.
    r.m[3][0] = (left + right) / (left - right);
    r.m[3][1] = (top + bottom) / (bottom - top);
    r.m[3][2] = zNear / (zNear - zFar);
    return r;
}

C_MATRIX MatrixLookAtLH(const C_VECTOR3& eye, const C_VECTOR3& at, const C_VECTOR3& up) {
    // eye and at must differ, and up must not be parallel to the line of sight; otherwise a cross
    // product is zero and the matrix loses axes.
    const C_VECTOR3 zAxis = Vec3Normalize(at - eye);
    const C_VECTOR3 xAxis = Vec3Normalize(Vec3Cross(up, zAxis));
    const C_VECTOR3 yAxis = Vec3Cross(zAxis, xAxis);
    C_MATRIX r = C_MATRIX::Identity();
    // The axes go into the columns, which is the transpose and so the inverse of the camera's own
    // rotation.
    r.m[0][0] = xAxis.x;
    r.m[1][0] = xAxis.y;
    r.m[2][0] = xAxis.z;
    r.m[0][1] = yAxis.x;
    r.m[1][1] = yAxis.y;
    r.m[2][1] = yAxis.z;
    r.m[0][2] = zAxis.x;
    r.m[1][2] = zAxis.y;
    r.m[2][2] = zAxis.z;
    r.m[3][0] = -Vec3Dot(xAxis, eye);
    r.m[3][1] = -Vec3Dot(yAxis, eye);
    r.m[3][2] = -Vec3Dot(zAxis, eye);
    return r;
}

namespace {

// With the translation cleared, the product turns only the 3x3 part; otherwise the position would
// swing about the origin too. The rotation is the right-hand factor, so it acts about the axes of
// the space that m maps into.
void RotateLocal(C_MATRIX* m, const C_MATRIX& rotation) {
    const C_VECTOR3 t = m->Translation();
    m->SetTranslation({});
    *m = *m * rotation;
    m->SetTranslation(t);
}

}  // namespace

void RotateLocalX(C_MATRIX* m, float angle) {
    RotateLocal(m, MatrixRotationX(angle));
}
void RotateLocalY(C_MATRIX* m, float angle) {
    RotateLocal(m, MatrixRotationY(angle));
}
void RotateLocalZ(C_MATRIX* m, float angle) {
    RotateLocal(m, MatrixRotationZ(angle));
}

// ---- quaternions ---------------------------------------------------------------------------

C_QUATERNION QuaternionRotationMatrix(const C_MATRIX& m) {
    C_QUATERNION q;
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2] + 1.0f;
    // For a rotation matrix trace is 4 * w * w, so a value above 1 means that w is over 0.5 in
    // size and s, which is 4 * w, is a comfortable divisor.
    if (trace > 1.0f) {
        const float s = 2.0f * std::sqrt(trace);
        q.x = (m.m[1][2] - m.m[2][1]) / s;
        q.y = (m.m[2][0] - m.m[0][2]) / s;
        q.z = (m.m[0][1] - m.m[1][0]) / s;
        q.w = 0.25f * s;
        return q;
    }
    // Otherwise starts from the largest of x, y and z. A half turn about x has the diagonal (1,
    // -1, -1): trace is 0, largest is 0, s is 2 * sqrt(4) = 4, and the result is x = 1 with y, z
    // and w at 0.
    int largest = 0;
    for (int i = 1; i < 3; ++i) {
        if (m.m[i][i] > m.m[largest][largest]) {
            largest = i;
        }
    }
    // The largest diagonal entry keeps the square root away from zero for any rotation; a
    // degenerate (non-rotation) matrix can still give s = 0, which must not divide.
    float s = 0.0f;
    switch (largest) {
        case 0:
            s = 2.0f * std::sqrt(std::max(0.0f, 1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]));
            break;
        case 1:
            s = 2.0f * std::sqrt(std::max(0.0f, 1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]));
            break;
        default:
            s = 2.0f * std::sqrt(std::max(0.0f, 1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]));
            break;
    }
    if (s == 0.0f) {
        return {};
    }
    switch (largest) {
        case 0:
            q.x = 0.25f * s;
            q.y = (m.m[0][1] + m.m[1][0]) / s;
            q.z = (m.m[0][2] + m.m[2][0]) / s;
            q.w = (m.m[1][2] - m.m[2][1]) / s;
            break;
        case 1:
            q.x = (m.m[0][1] + m.m[1][0]) / s;
            q.y = 0.25f * s;
            q.z = (m.m[1][2] + m.m[2][1]) / s;
            q.w = (m.m[2][0] - m.m[0][2]) / s;
            break;
        default:
            q.x = (m.m[0][2] + m.m[2][0]) / s;
            q.y = (m.m[1][2] + m.m[2][1]) / s;
            q.z = 0.25f * s;
            q.w = (m.m[0][1] - m.m[1][0]) / s;
            break;
    }
    return q;
}

C_QUATERNION QuaternionRotationAxis(const C_VECTOR3& axis, float angle) {
    const C_VECTOR3 n = Vec3Normalize(axis);
    const float s = std::sin(angle / 2.0f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f)};
}

C_QUATERNION QuaternionNormalize(const C_QUATERNION& q) {
    const float len = std::sqrt(QuaternionDot(q, q));
    if (len == 0.0f) {
        // All four are written out because {} would give w = 1.
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float inv = 1.0f / len;
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

C_QUATERNION QuaternionSlerp(const C_QUATERNION& a, const C_QUATERNION& b, float t) {
    float dot = QuaternionDot(a, b);
    float sign = 1.0f;
    // A quaternion and its negation are the same rotation, so a negative dot means that -b is
    // nearer to a. The sign goes onto wb at the end, after the weights are found for the shorter
    // arc.
    if (dot < 0.0f) {
        sign = -1.0f;
        dot = -dot;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly parallel: the sine below would vanish, and linear weights are exact enough.
    if (1.0f - dot > 0.001f) {
        const float theta = std::acos(std::min(dot, 1.0f));
        const float sinTheta = std::sin(theta);
        // For theta = 90 degrees and t = 0.5 both weights become 0.7071, which keeps the result at
        // unit length; linear weights of 0.5 would shrink it to 0.7071.
        wa = std::sin(theta * wa) / sinTheta;
        wb = std::sin(theta * wb) / sinTheta;
    }
    wb *= sign;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// ---- planes, rays, segments ----------------------------------------------------------------

C_PLANE PlaneFromPoints(const C_VECTOR3& p1, const C_VECTOR3& p2, const C_VECTOR3& p3) {
    // Points on one line give a zero normal, which PlaneIntersectLine then answers with false.
    const C_VECTOR3 n = Vec3Normalize(Vec3Cross(p2 - p1, p3 - p1));
    return {n.x, n.y, n.z, -Vec3Dot(p1, n)};
}

bool PlaneIntersectLine(const C_PLANE& plane, const C_VECTOR3& p1, const C_VECTOR3& p2,
                        C_VECTOR3* out) {
    const C_VECTOR3 normal{plane.a, plane.b, plane.c};
    const C_VECTOR3 direction = p2 - p1;
    const float dot = Vec3Dot(normal, direction);
    if (dot == 0.0f) {
        return false;
    }
    // t has the opposite sign to the distance along direction, hence the subtraction below. For
    // the plane y = 0, p1 = (0, 2, 0) and p2 = (0, 1, 0), dot is -1 and t is -2, so the point is
    // (0, 0, 0), beyond p2.
    const float t = (plane.d + Vec3Dot(normal, p1)) / dot;
    *out = p1 - direction * t;
    return true;
}

// The cheap barycentric form (two cross products, no plane): most triangles a pick ray meets
// are plainly missed, so the exact test runs on few.
bool LineMayCrossTriangle(const C_VECTOR3& origin, const C_VECTOR3& direction, const C_VECTOR3& p0,
                          const C_VECTOR3& p1, const C_VECTOR3& p2) {
    // Rounding bound, relative to the magnitudes that enter each value: generous (about a
    // hundred float epsilons), so that only plain misses are told.
    constexpr float kRelative = 1e-5f;
    constexpr float kAbsolute = 1e-3f;
    const C_VECTOR3 e1 = p1 - p0;
    const C_VECTOR3 e2 = p2 - p0;
    const C_VECTOR3 p = Vec3Cross(direction, e2);
    const float det = Vec3Dot(e1, p);
    const float lengthD = Vec3Length(direction);
    const float lengthE1 = Vec3Length(e1);
    const float lengthE2 = Vec3Length(e2);
    // Seen nearly edge on, or degenerate: the exact test decides.
    if (!(std::fabs(det) > 1e-3f * lengthD * lengthE1 * lengthE2)) {
        return true;
    }
    const C_VECTOR3 t = origin - p0;
    const C_VECTOR3 q = Vec3Cross(t, e1);
    const float lengthT = Vec3Length(t);
    const float inverse = 1.0f / det;
    // u and v are the weights of p1 and p2 at the crossing, with 1 - u - v left for p0; inside the
    // triangle none is negative. The distance along the line is not looked at, so a crossing
    // behind the origin passes here.
    const float u = Vec3Dot(t, p) * inverse;
    const float v = Vec3Dot(direction, q) * inverse;
    // The numerator of u is built from products of these three lengths, so its rounding error
    // grows with them and is scaled by the inverse as u is.
    const float marginU = kRelative * lengthT * lengthD * lengthE2 * std::fabs(inverse) + kAbsolute;
    const float marginV = kRelative * lengthT * lengthD * lengthE1 * std::fabs(inverse) + kAbsolute;
    return !(u < -marginU || v < -marginV || u + v > 1.0f + marginU + marginV);
}

bool RayTriangleIntersect(const C_VECTOR3& origin, const C_VECTOR3& direction, const C_VECTOR3& p0,
                          const C_VECTOR3& p1, const C_VECTOR3& p2, C_VECTOR3* hit) {
    if (!LineMayCrossTriangle(origin, direction, p0, p1, p2)) {
        return false;
    }
    C_VECTOR3 point;
    if (!PlaneIntersectLine(PlaneFromPoints(p0, p1, p2), origin, origin + direction, &point)) {
        return false;
    }
    // Behind the origin: judged on the direction's dominant axis only.
    const C_VECTOR3 offset = point - origin;
    // z is tried first, then y, then x, and the first component above 0.0001 in size decides. In
    // front of the origin offset and direction have the same sign there; an offset of 0 is kept.
    if (std::fabs(direction.z) > 0.0001f) {
        if (offset.z * direction.z < 0.0f) {
            return false;
        }
    } else if (std::fabs(direction.y) > 0.0001f) {
        if (offset.y * direction.y < 0.0f) {
            return false;
        }
    } else if (std::fabs(direction.x) > 0.0001f) {
        if (offset.x * direction.x < 0.0f) {
            return false;
        }
    }
    const C_VECTOR3 corners[3] = {p0, p1, p2};
    for (int i = 0; i < 3; ++i) {
        const C_VECTOR3& a = corners[i];
        const C_VECTOR3& b = corners[(i + 1) % 3];
        const C_VECTOR3& opposite = corners[(i + 2) % 3];
        const C_VECTOR3 edge = b - a;
        // Both cross products lie along the triangle's normal, so a negative dot means that point
        // and the opposite corner are on different sides of the edge. This works for either
        // winding order.
        if (Vec3Dot(Vec3Cross(edge, point - a), Vec3Cross(edge, opposite - a)) < 0.0f) {
            return false;
        }
    }
    *hit = point;
    return true;
}

bool SphereBoundProbe(const C_VECTOR3& centre, float radius, const C_VECTOR3& origin,
                      const C_VECTOR3& direction) {
    const C_VECTOR3 difference = origin - centre;
    const float a = Vec3LengthSq(direction);
    const float b = Vec3Dot(difference, direction);
    const float c = Vec3LengthSq(difference) - radius * radius;
    const float d = b * b - a * c;
    // The far crossing lies at (sqrt(d) - b) / a along direction, so sqrt(d) > b means it is
    // ahead. With radius 1, centre 0 and direction (0, 0, 1), an origin at z = -5 gives b = -5, d
    // = 1 and a hit; at z = 5, b = 5 exceeds sqrt(d) = 1 and it is a miss. A line that just
    // touches has d = 0 and misses too.
    return d > 0.0f && std::sqrt(d) > b;
}

bool IntersectLineSegment(const C_VECTOR3& point, const C_VECTOR3& direction, const C_VECTOR3& a,
                          const C_VECTOR3& b, C_VECTOR3* out, float* t) {
    const C_VECTOR3 ab = b - a;
    const float den = ab.y * direction.x - ab.x * direction.y;
    if (std::fabs(den) < 1e-6f) {
        return false;
    }
    // Solves point + s * direction = a + u * ab for u; s is not checked, so the line runs both
    // ways. From (0, 0) along (1, 0), with a = (2, -1) and b = (2, 3), den is 4 and u is 0.25: the
    // crossing is (2, 0).
    const float u = (direction.x * (point.y - a.y) - direction.y * (point.x - a.x)) / den;
    // Negated so that a NaN is rejected as well.
    if (!(u >= 0.0f && u <= 1.0f)) {
        return false;
    }
    *out = a + ab * u;
    *t = u;
    return true;
}

// ---- bounds --------------------------------------------------------------------------------

bool BoundsFromPositions(const void* positions, std::size_t count, std::size_t strideBytes,
                         C_BOUNDS* out) {
    if (positions == nullptr || count == 0) {
        return false;
    }
    // The limits start inside out, so that the first point replaces them; this holds for
    // coordinates within 1e8 of 0.
    C_VECTOR3 lo{1e8f, 1e8f, 1e8f};
    C_VECTOR3 hi{-1e8f, -1e8f, -1e8f};
    const auto* bytes = static_cast<const unsigned char*>(positions);
    for (std::size_t i = 0; i < count; ++i) {
        C_VECTOR3 p;
        // Copied as bytes, since a position inside a packed vertex need not be aligned for a
        // C_VECTOR3.
        std::memcpy(&p, bytes + i * strideBytes, sizeof p);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    out->boxCentre = (hi + lo) * 0.5f;
    out->halfExtents = (hi - lo) * 0.5f;
    BoundsSphereFromBox(out);
    return true;
}

C_BOUNDS BoundsTransformBox(const C_BOUNDS& b, const C_MATRIX& m) {
    C_BOUNDS r = b;
    r.boxCentre = Vec3TransformCoord(b.boxCentre, m);
    C_VECTOR3 extent;
    for (int corner = 0; corner < 8; ++corner) {
        // The low three bits of corner choose the signs: 5 is binary 101, so +x, -y, +z.
        const C_VECTOR3 p{b.boxCentre.x + ((corner & 1) ? b.halfExtents.x : -b.halfExtents.x),
                          b.boxCentre.y + ((corner & 2) ? b.halfExtents.y : -b.halfExtents.y),
                          b.boxCentre.z + ((corner & 4) ? b.halfExtents.z : -b.halfExtents.z)};
        const C_VECTOR3 d = Vec3TransformCoord(p, m) - r.boxCentre;
        // The box stays axis-aligned, so turning it can make it grow: half extents (1, 1, 1)
        // turned 45 degrees about z become (1.414, 1.414, 1).
        extent = {std::max(extent.x, std::fabs(d.x)), std::max(extent.y, std::fabs(d.y)),
                  std::max(extent.z, std::fabs(d.z))};
    }
    r.halfExtents = extent;
    r.centre = r.boxCentre;
    r.radius = Vec3Length(extent);
    return r;
}

// valid is not looked at, so bounds still at their defaults count as a point at the origin and
// stretch the result to it.
C_BOUNDS BoundsMergeBox(const C_BOUNDS& a, const C_BOUNDS& b) {
    const C_VECTOR3 aLo = a.boxCentre - a.halfExtents;
    const C_VECTOR3 aHi = a.boxCentre + a.halfExtents;
    const C_VECTOR3 bLo = b.boxCentre - b.halfExtents;
    const C_VECTOR3 bHi = b.boxCentre + b.halfExtents;
    const C_VECTOR3 lo{std::min(aLo.x, bLo.x), std::min(aLo.y, bLo.y), std::min(aLo.z, bLo.z)};
    const C_VECTOR3 hi{std::max(aHi.x, bHi.x), std::max(aHi.y, bHi.y), std::max(aHi.z, bHi.z)};
    C_BOUNDS r;
    r.boxCentre = (hi + lo) * 0.5f;
    r.halfExtents = (hi - lo) * 0.5f;
    BoundsSphereFromBox(&r);
    return r;
}

// The radius reaches the corners of the box: half extents (1, 2, 2) give 3.
void BoundsSphereFromBox(C_BOUNDS* b) {
    b->centre = b->boxCentre;
    b->radius = Vec3Length(b->halfExtents);
    b->valid = 1;
}
