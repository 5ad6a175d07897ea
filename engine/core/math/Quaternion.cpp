#include "engine/core/math/Quaternion.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

constexpr Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
constexpr Quaternion Sum(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

float WrapDegrees(float degrees) {
    float wrapped = degrees - std::floor(degrees / 360.0f) * 360.0f;
    // A tiny negative angle wraps to 360 - tiny, which can round to 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// The rotation whose matrix has columns r, u, f (an orthonormal,
// left-handed basis), by Shepperd's method: divide by the largest of the four
// candidate components to stay accurate for every rotation.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    float cx = std::cos(hx), sx = std::sin(hx);
    float cy = std::cos(hy), sy = std::sin(hy);
    float cz = std::cos(hz), sz = std::sin(hz);
    // qY * qX * qZ multiplied out.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    // Entries of the rotation matrix Ry * Rx * Rz, written homogeneously so
    // that a quaternion off unit length gives the same angles.
    float m12 = 2.0f * (y * z - w * x);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = w * w - x * x + y * y - z * z;
    float cosX = std::hypot(m10, m11);
    float ax = std::atan2(-m12, cosX);
    // At gimbal lock only Y + Z (or Y - Z) is defined: report Z as 0. Y is
    // then solved from what remains, so the angles reproduce the rotation
    // even when Z was read from nearly-zero entries.
    float az = cosX <= 1e-5f * Dot(*this, *this) ? 0.0f : std::atan2(m10, m11);
    Quaternion undoZ(0.0f, 0.0f, -std::sin(az * 0.5f), std::cos(az * 0.5f));
    Quaternion undoX(-std::sin(ax * 0.5f), 0.0f, 0.0f, std::cos(ax * 0.5f));
    Quaternion qy = *this * undoZ * undoX;
    float ay = 2.0f * std::atan2(qy.y, qy.w);
    return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg), WrapDegrees(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angle = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    axis = s > kEpsilon ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up.normalized(), f);
    if (r.magnitude() <= Vector3::kEpsilon) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = from.normalized(), t = to.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();
    float d = Vector3::Dot(f, t);
    if (1.0f + d < kEpsilon) {
        Vector3 normal = f, axis;
        Vector3::OrthoNormalize(normal, axis);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (sin(angle) * axis, 1 + cos(angle)) is the half-angle quaternion up to
    // scale and needs no acos, so it stays accurate for small angles.
    Vector3 c = Vector3::Cross(f, t);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n == 0.0f) return {};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity();
    return Scaled(q, 1.0f / mag);
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion target = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    return Normalize(Sum(Scaled(a, 1.0f - t), Scaled(target, t)));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion from = Normalize(a), to = Normalize(b);
    float d = Dot(from, to);
    if (d < 0.0f) {
        to = Scaled(to, -1.0f);
        d = -d;
    }
    // Nearly the same rotation: sin(theta) is too small to divide by, and the
    // chord is as good as the arc.
    if (d > 0.9995f) return Normalize(Sum(Scaled(from, 1.0f - t), Scaled(to, t)));
    float theta = std::acos(d);
    float s = std::sin(theta);
    return Normalize(Sum(Scaled(from, std::sin((1.0f - t) * theta) / s), Scaled(to, std::sin(t * theta) / s)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
