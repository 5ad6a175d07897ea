// A 4x4 transformation matrix, stored column-major as OpenGL expects: element
// (row, col) is m[col * 4 + row], so a TRS matrix keeps its translation in
// m[12], m[13], m[14]. Vectors are columns: (A * B) * v == A * (B * v).
// A default-constructed matrix is all zeros: start from identity().
#pragma once

#include <cstring>
#include <iosfwd>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace engine {

namespace detail {
// Four floats in one register (the vector extension of GCC and Clang). Each
// lane does the IEEE operation of the scalar expression it stands for, so
// the lanes give the scalar code's results to the bit.
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 LoadFloat4(const float* from) {
    Float4 v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
inline void StoreFloat4(float* to, Float4 v) { std::memcpy(to, &v, sizeof v); }
}  // namespace detail

struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3)
        : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
            column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() { return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}; }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    // Column-major index, as the storage.
    constexpr float& operator[](int index) { return m[index]; }
    constexpr float operator[](int index) const { return m[index]; }

    constexpr float m00() const { return m[0]; }
    constexpr float m10() const { return m[1]; }
    constexpr float m20() const { return m[2]; }
    constexpr float m30() const { return m[3]; }
    constexpr float m01() const { return m[4]; }
    constexpr float m11() const { return m[5]; }
    constexpr float m21() const { return m[6]; }
    constexpr float m31() const { return m[7]; }
    constexpr float m02() const { return m[8]; }
    constexpr float m12() const { return m[9]; }
    constexpr float m22() const { return m[10]; }
    constexpr float m32() const { return m[11]; }
    constexpr float m03() const { return m[12]; }
    constexpr float m13() const { return m[13]; }
    constexpr float m23() const { return m[14]; }
    constexpr float m33() const { return m[15]; }

    constexpr Vector4 GetColumn(int index) const {
        return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
    }
    constexpr Vector4 GetRow(int index) const { return {m[index], m[index + 4], m[index + 8], m[index + 12]}; }
    constexpr void SetColumn(int index, const Vector4& column) {
        for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
    }
    constexpr void SetRow(int index, const Vector4& row) {
        for (int col = 0; col < 4; ++col) (*this)(index, col) = row[col];
    }

    // Scales, then rotates, then translates: Rotate(q)'s columns, the first
    // three scaled. Inline, as every transform's world matrix starts from one.
    // Each column is made in a register from the terms of Quaternion *
    // Vector3, as it makes the image of that axis (the zero terms too, which
    // fix the signs of zeros), with w times 1, which keeps it.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
        float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        const detail::Float4 cx{1.0f - (yy + zz), xy + wz, xz - wy, 0.0f};
        const detail::Float4 cy{xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f};
        const detail::Float4 cz{xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f};
        Matrix4x4 r;
        detail::StoreFloat4(r.m, (cx * 1.0f + cy * 0.0f + cz * 0.0f) * detail::Float4{s.x, s.x, s.x, 1.0f});
        detail::StoreFloat4(r.m + 4, (cx * 0.0f + cy * 1.0f + cz * 0.0f) * detail::Float4{s.y, s.y, s.y, 1.0f});
        detail::StoreFloat4(r.m + 8, (cx * 0.0f + cy * 0.0f + cz * 1.0f) * detail::Float4{s.z, s.z, s.z, 1.0f});
        detail::StoreFloat4(r.m + 12, detail::Float4{pos.x, pos.y, pos.z, 1.0f});
        return r;
    }
    void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) { *this = TRS(pos, q, s); }
    static Matrix4x4 Translate(const Vector3& vector);
    // The columns are the images of the axes, as Quaternion * Vector3 computes
    // them.
    static constexpr Matrix4x4 Rotate(const Quaternion& q) {
        Matrix4x4 r = identity();
        r.SetColumn(0, q * Vector3::right());
        r.SetColumn(1, q * Vector3::up());
        r.SetColumn(2, q * Vector3::forward());
        return r;
    }
    static Matrix4x4 Scale(const Vector3& vector);
    // OpenGL clip conventions: camera space looks down -z; points at z = -zNear
    // map to depth -1 and at z = -zFar to +1. fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // An object-to-world matrix (not a view matrix): placed at from, its z axis
    // pointing at to, its y axis as close to up as possible.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // The zero matrix when the determinant is exactly 0.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    static float Determinant(const Matrix4x4& m) { return m.determinant(); }

    // The rotation of the upper 3x3 with scale removed. With lossyScale() it
    // reproduces the 3x3 of a TRS matrix; a mirroring scale shows as a
    // negative x scale.
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    // Every element within 1e-5 of the identity's.
    bool isIdentity() const;
    // The bottom row is (0, 0, 0, 1) and the upper 3x3 columns are non-zero and
    // mutually perpendicular (within 1e-4), so TRS can express the matrix.
    bool ValidTRS() const;

    // Divides by the resulting w: for projections.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Ignores the bottom row: for affine transforms, cheaper.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Ignores translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    // Inline: every transform chain's world matrix is a run of these. Each
    // column of the result is a times that column of b, with a's columns as
    // lanes: row i sums a(i, 0) * b(0, col) ... a(i, 3) * b(3, col) left to
    // right, as a * Vector4 does.
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        const detail::Float4 a0 = detail::LoadFloat4(a.m), a1 = detail::LoadFloat4(a.m + 4);
        const detail::Float4 a2 = detail::LoadFloat4(a.m + 8), a3 = detail::LoadFloat4(a.m + 12);
        Matrix4x4 r;
        for (int col = 0; col < 4; ++col) {
            const float* v = b.m + col * 4;
            detail::StoreFloat4(r.m + col * 4, a0 * v[0] + a1 * v[1] + a2 * v[2] + a3 * v[3]);
        }
        return r;
    }
    // Column by column, with Vector4's approximate ==.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        return a.GetColumn(0) == b.GetColumn(0) && a.GetColumn(1) == b.GetColumn(1) &&
               a.GetColumn(2) == b.GetColumn(2) && a.GetColumn(3) == b.GetColumn(3);
    }
};

// One row a line.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine
