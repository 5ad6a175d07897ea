/*
 * Prints a Color32, casting each byte to int because streams show bytes as characters.
 */
#include "engine/core/math/Color32.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

}  // namespace engine
