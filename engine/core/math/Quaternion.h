// A rotation as a unit quaternion, in the engine's left-handed frame. Euler
// angles are in degrees and apply about Z first, then X, then Y
// (Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)).
// A default-constructed Quaternion is (0, 0, 0, 0), not a rotation: start
// from identity().
#pragma once

#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/Vector3.h"

namespace engine {

struct Quaternion {
    static constexpr float kEpsilon = 0.000001f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    constexpr float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        if (index == 3) return w;
        throw std::out_of_range("Invalid Quaternion index!");
    }
    constexpr float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    // Each angle in [0, 360). X comes out in [0, 90] or [270, 360); at
    // X = +-90 (gimbal lock) Z is reported as 0 and Y carries the rest.
    Vector3 eulerAngles() const;
    void set_eulerAngles(const Vector3& value) { *this = Euler(value); }
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // angle in degrees; identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // angle in [0, 360]; the axis of a rotation by 0 is right().
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // The rotation whose forward is forward and whose up is as close to up as
    // possible. Identity for a zero forward; when up is parallel to forward, the
    // shortest rotation from forward() instead.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up()) { *this = LookRotation(view, up); }
    // The shortest rotation taking the direction from to the direction to; for
    // opposite directions, half a turn about the perpendicular
    // Vector3::OrthoNormalize picks; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }

    // The conjugate over the squared norm; a zero quaternion stays zero.
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees between two rotations (q and -q are 0 apart). Like
    // ==, it reports 0 below about 0.16 degrees (dot above 1 - 1e-6).
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Identity for a zero quaternion.
    static Quaternion Normalize(const Quaternion& q);

    // Lerp and Slerp take the shorter way round and return unit quaternions;
    // Lerp and Slerp clamp t to [0, 1], the Unclamped forms extrapolate.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta, without overshooting.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Applies b first, then a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    // Inline: transforms and spline queries rotate vectors all the time.
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
    }
    // As the engine: the dot product above 1 - 1e-6, so q and -q (the same
    // rotation) compare unequal; use Angle() to compare rotations.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 1.0f - kEpsilon; }
};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
