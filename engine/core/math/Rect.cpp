/*
 * Streams a Rect's four stored fields unchanged, so an inverted one shows its negative size.
 */
#include "engine/core/math/Rect.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}

}  // namespace engine
