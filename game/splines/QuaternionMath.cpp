/*
 * Converts between rotation quaternions and their logarithms, and builds on that the intermediate
 * rotation for squad blending.
 */
#include "game/splines/QuaternionMath.h"

#include <cmath>

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kSmallSine = 1e-4f;
}  // namespace

Quaternion QuaternionMath::Exp(const Vector3& v) {
    float theta = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    float s = std::sin(theta);
    float c = std::cos(theta);
    // Below the threshold s / theta is not formed, since theta may be 0. For v = (pi/2, 0, 0) the
    // result is (1, 0, 0, 0).
    Vector3 u = std::fabs(s) > kSmallSine ? v * (s / theta) : v;
    return {u.x, u.y, u.z, c};
}

Quaternion QuaternionMath::Log(const Quaternion& q) {
    Vector3 u(q.x, q.y, q.z);
    // Rounding can push w past 1, where acos gives NaN; the vector part is then kept as it is.
    if (std::fabs(q.w) < 1.0f) {
        float a = std::acos(q.w);
        float s = std::sin(a);
        if (std::fabs(s) > kSmallSine) u = u * (a / s);
    }
    return {u.x, u.y, u.z, 0.0f};
}

Quaternion QuaternionMath::ScaleByInverseSquaredLength(const Quaternion& q) {
    float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return {q.x / lengthSquared, q.y / lengthSquared, q.z / lengthSquared, q.w / lengthSquared};
}

Quaternion QuaternionMath::SquadTangent(const Quaternion& p, const Quaternion& q, const Quaternion& r) {
    Quaternion c = Conjugate(q);
    // Both neighbours are taken relative to q, so their logarithms can be averaged.
    Quaternion l1 = Log(c * p);
    Quaternion l2 = Log(c * r);
    Vector3 e((l1.x + l2.x) * -0.25f, (l1.y + l2.y) * -0.25f, (l1.z + l2.z) * -0.25f);
    return q * Exp(e);
}

}  // namespace game
