// A half-line from origin along direction. The constructor normalises the
// direction; writing the field directly does not.
#pragma once

#include <iosfwd>

#include "engine/core/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;

    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Origin: (..), Dir: (..)
std::ostream& operator<<(std::ostream& os, const Ray& ray);

}  // namespace engine
