// A 2-D vector or point with the engine's rules: == is approximate (squared
// distance below 1e-10) and normalized() is zero below magnitude 1e-5.
// Converts to and from Vector3 (see Vector3.h).
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/Mathf.h"

namespace engine {

struct Vector2 {
    // A length. Normalize compares it directly, while == squares it to match a squared distance.
    static constexpr float kEpsilon = 0.00001f;
    // Angle compares this with the product of the two lengths, not with one length, so two vectors
    // of length 1e-7 (product 1e-14) still have a measurable angle.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    // Comparing this value with itself by == gives false, because infinity minus infinity is NaN.
    // Test the components instead.
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    // Returns a reference, so v[0] = 2 writes x. In a constant expression a bad index fails to
    // compile instead of throwing.
    constexpr float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        throw std::out_of_range("Invalid Vector2 index!");
    }
    // Borrows the non-const overload for its range check. The cast is only read through, and the
    // result is a copy, so a const vector cannot be changed this way.
    constexpr float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the root, so it suits comparisons against a squared limit. The squares overflow to
    // infinity once a component passes about 1.8e19.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const { return Normalize(*this); }
    // Changes this object, unlike normalized() and the static overload. A vector too short to
    // normalise is overwritten with zero, so its direction is lost.
    void Normalize() { *this = Normalize(*this); }

    static Vector2 Normalize(const Vector2& value);
    // Equals the product of the lengths and the cosine between them: positive for directions less
    // than 90 degrees apart, zero for perpendicular ones.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    constexpr void Scale(const Vector2& s) { *this = Scale(*this, s); }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Rotated a quarter turn counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }

    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Values of t outside 0 to 1 extrapolate: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    // Unsigned, in degrees; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // See Mathf::SmoothDamp: maxSpeed and deltaTime are always the caller's.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    // Multiplies per component, the same result as Scale. Use Dot for the scalar product.
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Zero divisors are not checked and follow floating-point rules, giving infinity or NaN in
    // that component.
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    // The compound forms finish the binary result before assigning it, so v += v works although
    // both sides are the same object.
    constexpr Vector2& operator+=(const Vector2& b) { return *this = *this + b; }
    constexpr Vector2& operator-=(const Vector2& b) { return *this = *this - b; }
    constexpr Vector2& operator*=(const Vector2& b) { return *this = *this * b; }
    constexpr Vector2& operator/=(const Vector2& b) { return *this = *this / b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // Closeness does not chain: x values 0, 0.000008 and 0.000016 match their neighbours, but the
    // first and last differ. Code that needs a true equivalence, such as hashing, cannot rely on
    // it.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }
};

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
