// A 4-D vector (homogeneous points, shader parameters, colours as vectors).
// == is approximate (squared distance below 1e-10); normalized() is zero below
// magnitude 1e-5. Converts implicitly from Vector3 and Vector2 (missing
// components 0) and to them (extra components dropped).
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {

// A plain value with four equal components: lengths, dot products and comparisons all include w,
// so two vectors with the same x, y and z can still differ.
struct Vector4 {
    // A length limit for Normalize; == uses its square.
    static constexpr float kEpsilon = 0.00001f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z = 0.0f, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // w keeps its default of 0. In homogeneous coordinates that means a direction, so a point that
    // should be moved by a translation needs w set to 1 afterwards.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). Any
    // perspective divide has to be done before converting.
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    // Not equal to itself under ==, since the difference of two infinities is NaN. The same holds
    // for negativeInfinity().
    static constexpr Vector4 positiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector4 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // The reference allows writing through the index. Anything outside 0 to 3, negatives included,
    // reaches the throw.
    constexpr float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        if (index == 3) return w;
        throw std::out_of_range("Invalid Vector4 index!");
    }
    // The cast reuses the checks above; returning by value keeps the const object unchanged.
    constexpr float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Cheaper than magnitude() when only comparing lengths, provided the other side is squared
    // too.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    Vector4 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    static Vector4 Normalize(const Vector4& value) {
        float mag = value.magnitude();
        // The limit keeps a zero vector from being divided by zero. A NaN length also fails the
        // comparison and yields zero.
        return mag > kEpsilon ? value / mag : zero();
    }
    static float Magnitude(const Vector4& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector4& v) { return v.sqrMagnitude(); }
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    // Zero when b is zero.
    static Vector4 Project(const Vector4& a, const Vector4& b) {
        // The squared length makes the result independent of b's length, so b need not be
        // normalised. It is tested before dividing.
        float sqrMag = Dot(b, b);
        return sqrMag < Mathf::Epsilon ? zero() : b * (Dot(a, b) / sqrMag);
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    constexpr void Scale(const Vector4& s) { *this = Scale(*this, s); }
    // Chosen per component, so the result can mix both inputs and equal neither.
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Does not limit t: below 0 it goes back past a and above 1 it goes beyond b. At t = 1
    // rounding may leave the result slightly off b.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        Vector4 toVector = target - current;
        float sqDist = toVector.sqrMagnitude();
        // Returning target itself makes arrival exact and avoids dividing by a zero distance. A
        // negative step never snaps, because squaring would hide its sign.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // Scales the unit direction by the step: from zero to (2, 2, 2, 2) the distance is 4, so a
        // step of 1 gives (0.5, 0.5, 0.5, 0.5).
        return current + toVector / std::sqrt(sqDist) * maxDistanceDelta;
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    // Negates w too, which matters when the value holds a homogeneous point.
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    // d is not checked; zero gives infinity or NaN per component.
    friend constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    // Each compound form reuses its binary operator, so a change to the arithmetic there applies
    // here as well.
    constexpr Vector4& operator+=(const Vector4& b) { return *this = *this + b; }
    constexpr Vector4& operator-=(const Vector4& b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Tolerant matching is not transitive, so a chain of equal neighbours can end in unequal
    // vectors. The tolerance is absolute and does not grow with the size of the components.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }
};

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
