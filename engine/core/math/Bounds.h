// An axis-aligned box given by its center and extents (half its size).
// Contains and Intersects treat the box as closed: points on a face are
// inside, boxes that share a face intersect.
#pragma once

#include <iosfwd>

#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // As the engine: the second argument is the full size, not the extents.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void set_size(const Vector3& value) { extents = value * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr void set_min(const Vector3& value) { SetMinMax(value, max()); }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void set_max(const Vector3& value) { SetMinMax(min(), value); }

    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    // Grows the box just enough to contain point.
    constexpr void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    constexpr void Encapsulate(const Bounds& bounds) {
        Encapsulate(bounds.center - bounds.extents);
        Encapsulate(bounds.center + bounds.extents);
    }
    // Grows the size (not the extents) by amount along each axis.
    constexpr void Expand(float amount) { Expand(Vector3(amount, amount, amount)); }
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& bounds) const;
    // The point itself when it is inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    // 0 inside.
    float SqrDistance(const Vector3& point) const;
    // True when the ray meets the box at or ahead of its origin. distance is
    // where it enters the box along the ray; from an origin inside the box or
    // on its surface that entry is at or behind the origin, so distance <= 0.
    // A miss sets distance to 0.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float distance;
        return IntersectRay(ray, distance);
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

// Center: (..), Extents: (..)
std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace engine
