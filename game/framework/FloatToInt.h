// Float to int conversion without undefined behaviour: a NaN or a value
// outside the int range has no defined truncation in C++, so those saturate
// (NaN to 0) instead.
#pragma once

#include <cmath>
#include <limits>

namespace game {

// Truncates toward zero; NaN gives 0, values beyond the int range its ends.
inline int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable as a float; every float below it fits.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace game
