/*
 * Builds, inverts, decomposes and applies 4x4 transforms for column vectors. Elements are
 * addressed as (row, column) or through the flat array m, which is stored column by column, so
 * translation sits in (0..2, 3), that is m[12] to m[14]. The determinant and inverse share one set
 * of 2x2 minors. Rotation and lossyScale split a matrix between them and must agree on where a
 * mirroring goes.
 */
#include "engine/core/math/Matrix4x4.h"

#include <cmath>
#include <ostream>

namespace engine {

Matrix4x4 Matrix4x4::Translate(const Vector3& vector) {
    Matrix4x4 r = identity();
    r(0, 3) = vector.x;
    r(1, 3) = vector.y;
    r(2, 3) = vector.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& vector) {
    Matrix4x4 r = identity();
    r(0, 0) = vector.x;
    r(1, 1) = vector.y;
    r(2, 2) = vector.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // fov is the full vertical angle in degrees: 90 gives f = 1. Aspect is width over height and
    // narrows only x.
    float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // The view looks down -z. With w = -z from the bottom row, z = -zNear lands on -1 and z =
    // -zFar on +1 after the divide.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    // Scale and offset together map each range to [-1, 1]: left = 0 and right = 10 give 0.2 and
    // -1, so x = 10 lands on 1. Depth is negated as in Perspective. Equal bounds on an axis divide
    // by zero.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // The result places an object at from, facing to. A camera's view matrix would be the inverse
    // of such a placement.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

namespace {

// The 2x2 minors of the top two rows (s) and the bottom two rows (c), from
// which both the determinant and the adjugate follow (Laplace expansion by
// complementary minors).
struct Minors {
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23 in both sets, so s[i]
    // and c[5 - i] cover complementary columns.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;

    explicit Minors(const Matrix4x4& a) {
        s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
        s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
        s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
        s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
        s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
        s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
        c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
        c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
        c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
        c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
        c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
        c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    }

    // Each product pairs complementary columns, with the sign of that column permutation. For a
    // scale of (2, 3, 4), s0 = 6 and c5 = 4 are the only pair that counts, giving 24.
    float determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float Matrix4x4::determinant() const { return Minors(*this).determinant(); }

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    Minors k(a);
    float det = k.determinant();
    // Only an exact zero counts as singular, and the zero matrix is the caller's sign of failure.
    // A nearly singular matrix is still inverted, with very large entries.
    if (det == 0.0f) return zero();
    float inv = 1.0f / det;
    Matrix4x4 b;
    // Each entry is a cofactor from the transposed position, divided by the determinant. Columns 0
    // and 1 of the result use the c minors, columns 2 and 3 the s minors. For a scale of (2, 3, 4)
    // this entry is 3 * 4 / 24 = 0.5.
    b(0, 0) = (a(1, 1) * k.c5 - a(1, 2) * k.c4 + a(1, 3) * k.c3) * inv;
    b(0, 1) = (-a(0, 1) * k.c5 + a(0, 2) * k.c4 - a(0, 3) * k.c3) * inv;
    b(0, 2) = (a(3, 1) * k.s5 - a(3, 2) * k.s4 + a(3, 3) * k.s3) * inv;
    b(0, 3) = (-a(2, 1) * k.s5 + a(2, 2) * k.s4 - a(2, 3) * k.s3) * inv;
    b(1, 0) = (-a(1, 0) * k.c5 + a(1, 2) * k.c2 - a(1, 3) * k.c1) * inv;
    b(1, 1) = (a(0, 0) * k.c5 - a(0, 2) * k.c2 + a(0, 3) * k.c1) * inv;
    b(1, 2) = (-a(3, 0) * k.s5 + a(3, 2) * k.s2 - a(3, 3) * k.s1) * inv;
    b(1, 3) = (a(2, 0) * k.s5 - a(2, 2) * k.s2 + a(2, 3) * k.s1) * inv;
    b(2, 0) = (a(1, 0) * k.c4 - a(1, 1) * k.c2 + a(1, 3) * k.c0) * inv;
    b(2, 1) = (-a(0, 0) * k.c4 + a(0, 1) * k.c2 - a(0, 3) * k.c0) * inv;
    b(2, 2) = (a(3, 0) * k.s4 - a(3, 1) * k.s2 + a(3, 3) * k.s0) * inv;
    b(2, 3) = (-a(2, 0) * k.s4 + a(2, 1) * k.s2 - a(2, 3) * k.s0) * inv;
    b(3, 0) = (-a(1, 0) * k.c3 + a(1, 1) * k.c1 - a(1, 2) * k.c0) * inv;
    b(3, 1) = (a(0, 0) * k.c3 - a(0, 1) * k.c1 + a(0, 2) * k.c0) * inv;
    b(3, 2) = (-a(3, 0) * k.s3 + a(3, 1) * k.s1 - a(3, 2) * k.s0) * inv;
    b(3, 3) = (a(2, 0) * k.s3 - a(2, 1) * k.s1 + a(2, 2) * k.s0) * inv;
    return b;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
    return r;
}

Quaternion Matrix4x4::rotation() const {
    // Forward and up fix a rotation; a mirrored x column is left to lossyScale.
    Vector3 forward = GetColumn(2), up = GetColumn(1);
    return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 x = GetColumn(0), y = GetColumn(1), z = GetColumn(2);
    float sx = x.magnitude();
    // A negative triple product means the axes are mirrored. Column lengths can't tell which axis
    // was flipped, so x takes the sign: a scale of (1, -1, 1) reads back as (-1, 1, 1), and two
    // negative axes read back as positive.
    if (Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f) sx = -sx;
    return {sx, y.magnitude(), z.magnitude()};
}

bool Matrix4x4::isIdentity() const {
    Matrix4x4 id = identity();
    for (int i = 0; i < 16; ++i)
        if (Mathf::Abs(m[i] - id.m[i]) > 1e-5f) return false;
    return true;
}

bool Matrix4x4::ValidTRS() const {
    constexpr float tolerance = 1e-4f;
    // These four elements are the bottom row, which must be (0, 0, 0, 1) for an affine transform.
    if (Mathf::Abs(m[3]) > tolerance || Mathf::Abs(m[7]) > tolerance || Mathf::Abs(m[11]) > tolerance ||
        Mathf::Abs(m[15] - 1.0f) > tolerance)
        return false;
    Vector3 columns[3] = {GetColumn(0), GetColumn(1), GetColumn(2)};
    // A collapsed axis has no direction from which to recover a rotation.
    for (const Vector3& c : columns)
        if (c.magnitude() <= Vector3::kEpsilon) return false;
    for (int i = 0; i < 3; ++i) {
        const Vector3& a = columns[i];
        // The wrapping index visits the pairs 0-1, 1-2 and 2-0.
        const Vector3& b = columns[(i + 1) % 3];
        // Scaling the tolerance by both lengths makes this a limit on the cosine of the angle, so
        // shear is judged alike at any scale. Mirrored matrices pass.
        if (Mathf::Abs(Vector3::Dot(a, b)) > tolerance * a.magnitude() * b.magnitude()) return false;
    }
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    Vector4 r = *this * Vector4(point.x, point.y, point.z, 1.0f);
    // The perspective divide; a point whose w is 0 has no finite image.
    float inv = 1.0f / r.w;
    return {r.x * inv, r.y * inv, r.z * inv};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    // Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is (0,
    // 0, 0, 1). Use MultiplyPoint for projections.
    return {m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
            m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
            m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    // Leaves out m[12] to m[14], so directions and offsets ignore translation but still take
    // rotation and scale.
    return {m[0] * vector.x + m[4] * vector.y + m[8] * vector.z, m[1] * vector.x + m[5] * vector.y + m[9] * vector.z,
            m[2] * vector.x + m[6] * vector.y + m[10] * vector.z};
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    // Rows are printed across although storage runs down the columns; the last row also ends in a
    // newline.
    for (int row = 0; row < 4; ++row)
        os << m(row, 0) << '\t' << m(row, 1) << '\t' << m(row, 2) << '\t' << m(row, 3) << '\n';
    return os;
}

}  // namespace engine
