/*
 * Implements the longer Vector3 operations: turning between directions, projection, angles, damped
 * motion and building perpendicular axes. SlerpUnclamped and RotateTowards share one path: split
 * both vectors into unit direction and length, find the perpendicular to turn towards, rotate,
 * then multiply a separately changed length back in. Directions too close or vectors too short for
 * that path fall back to straight-line movement. OrthoNormalize shares the fallback perpendicular
 * used for opposite directions.
 */
#include "engine/core/math/Vector3.h"

#include <ostream>

namespace engine {

namespace {

// The fixed perpendicular OrthoNormalize documents, for a unit normal.
// Cross(up, n) = (n.z, 0, -n.x) and Cross(right, n) = (0, -n.z, n.y) are
// computed exactly, so the result stays perpendicular however close n is to
// the axis.
Vector3 FallbackTangent(const Vector3& n) {
    Vector3 t = Vector3::Cross(Vector3::up(), n);
    // For n = (0, 1, 0) the first cross product is zero, so the second gives (0, 0, 1). A unit n
    // cannot be parallel to both axes, so one of them works.
    if (t.magnitude() <= Vector3::kEpsilon) t = Vector3::Cross(Vector3::right(), n);
    return t.normalized();
}

// Turns the unit vector from by angle radians in the plane it spans with
// towards, a unit vector perpendicular to it.
Vector3 Turn(const Vector3& from, const Vector3& towards, float angle) {
    // The result has unit length only because both inputs are unit and perpendicular. Angle 0
    // gives from, and a quarter turn gives towards.
    return from * std::cos(angle) + towards * std::sin(angle);
}

// The unit direction, perpendicular to from, in which from turns to reach to;
// for opposite directions any perpendicular is the shortest way.
Vector3 TurnDirection(const Vector3& from, const Vector3& to, float dot) {
    // Near dot = -1 the subtraction below leaves almost nothing to normalise, so the direction
    // would be noise or zero.
    if (dot < -1.0f + Vector3::kEpsilon) return FallbackTangent(from);
    // Removes the part of to that lies along from. With from (1, 0, 0) and to (0.6, 0.8, 0), dot
    // is 0.6 and the result is (0, 1, 0).
    return (to - from * dot).normalized();
}

float ClampedMove(float from, float to, float maxDelta) {
    float delta = to - from;
    // Stops at to: 5 towards 2 with limit 1 gives 4. A negative limit moves away, giving 6.
    return delta > 0.0f ? from + Mathf::Min(delta, maxDelta) : from - Mathf::Min(-delta, maxDelta);
}

}  // namespace

Vector3 Vector3::Normalize(const Vector3& value) {
    float mag = value.magnitude();
    return mag > kEpsilon ? value / mag : zero();
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float aMag = a.magnitude(), bMag = b.magnitude();
    if (aMag < kEpsilon || bMag < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 from = a / aMag, to = b / bMag;
    float dot = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
    // Nearly equal directions leave no reliable perpendicular, and a straight line is then almost
    // the same path.
    if (dot > 1.0f - kEpsilon) return LerpUnclamped(a, b, t);
    // Angle and length advance separately: (2, 0, 0) to (0, 4, 0) at t = 0.5 turns 45 degrees with
    // length 3, about (2.12, 2.12, 0).
    return Turn(from, TurnDirection(from, to, dot), std::acos(dot) * t) * Mathf::LerpUnclamped(aMag, bMag, t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 toVector = target - current;
    float sqDist = toVector.sqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toVector / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float currentMag = current.magnitude(), targetMag = target.magnitude();
    // A vector without a usable direction cannot be turned, so only the magnitude limit applies.
    if (currentMag <= kEpsilon || targetMag <= kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 from = current / currentMag, to = target / targetMag;
    float dot = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
    if (dot > 1.0f - kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    // Capping at the remaining angle prevents overshoot. A negative limit passes through Min and
    // turns away from target.
    float angle = Mathf::Min(maxRadiansDelta, std::acos(dot));
    return Turn(from, TurnDirection(from, to, dot), angle) * ClampedMove(currentMag, targetMag, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The vector form of Mathf::SmoothDamp: the speed limit applies to the
    // length of the change, and the overshoot test to its direction.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrMag = change.sqrMagnitude();
    if (sqrMag > maxChange * maxChange) change = change / std::sqrt(sqrMag) * maxChange;
    // Replaces the local target with one within the capped distance; originalTo keeps the real one
    // for the overshoot test.
    target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // A positive dot means output lies beyond the real target. Clearing the velocity as well stops
    // the next call from carrying on past it.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives
    // 6 / 4 = 1.5, so (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    float factor = -2.0f * Dot(inNormal, inDirection);
    return factor * inNormal + inDirection;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return vector / std::sqrt(sqrMag) * maxLength;
    return vector;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis only chooses the sign. The size is the full angle between the vectors, not the
    // angle measured around the axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    // The normal is settled first because the tangent is made perpendicular to this final value.
    normal = normal.magnitude() > kEpsilon ? normal.normalized() : up();
    tangent = tangent - Project(tangent, normal);
    tangent = tangent.magnitude() > kEpsilon ? tangent.normalized() : FallbackTangent(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    // Both projections use the incoming binormal, which is enough because normal and tangent are
    // already perpendicular.
    binormal = binormal - Project(binormal, normal) - Project(binormal, tangent);
    // The cross product of two perpendicular unit vectors is already unit, so it needs no
    // normalising.
    binormal = binormal.magnitude() > kEpsilon ? binormal.normalized() : Cross(normal, tangent);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
