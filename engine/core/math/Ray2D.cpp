/*
 * Prints a 2-D ray's origin and direction by chaining Vector2's stream operator.
 */
#include "engine/core/math/Ray2D.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Ray2D& ray) {
    return os << "Origin: " << ray.origin << ", Dir: " << ray.direction;
}

}  // namespace engine
