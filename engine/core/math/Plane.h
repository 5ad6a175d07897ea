// A plane as the points p with Dot(normal, p) + distance == 0, normal unit
// length. The positive side is the one the normal points to.
#pragma once

#include <iosfwd>

#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Seen from the positive side, a, b, c run clockwise (left-handed frame).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);

    constexpr Plane flipped() const {
        Plane p = *this;
        p.Flip();
        return p;
    }
    constexpr void Flip() {
        normal = -normal;
        distance = -distance;
    }
    // Moves the plane by translation: each point p of it becomes p + translation.
    constexpr void Translate(const Vector3& translation) { distance -= Vector3::Dot(normal, translation); }
    static constexpr Plane Translate(Plane plane, const Vector3& translation) {
        plane.Translate(translation);
        return plane;
    }

    // Signed: positive on the normal's side.
    constexpr float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    // Points on the plane count as the negative side.
    constexpr bool SameSide(const Vector3& a, const Vector3& b) const {
        float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    constexpr Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }

    // True when the ray hits the plane ahead of its origin; enter is the
    // distance along the ray. A ray parallel to the plane gives false with
    // enter 0; a plane behind the origin gives false with enter negative.
    bool Raycast(const Ray& ray, float& enter) const;
};

// (normal:(..), distance:..)
std::ostream& operator<<(std::ostream& os, const Plane& plane);

}  // namespace engine
