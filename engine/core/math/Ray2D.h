// A 2-D half-line from origin along direction. The constructor normalises the
// direction; writing the field directly does not.
#pragma once

#include <iosfwd>

#include "engine/core/math/Vector2.h"

namespace engine {

struct Ray2D {
    Vector2 origin;
    Vector2 direction;

    constexpr Ray2D() = default;
    Ray2D(const Vector2& origin, const Vector2& direction) : origin(origin), direction(direction.normalized()) {}

    constexpr Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

// Origin: (..), Dir: (..)
std::ostream& operator<<(std::ostream& os, const Ray2D& ray);

}  // namespace engine
