/*
 * Tracks the smallest and largest value given to SetValue, while reads are taken from the bound
 * source member.
 */
#include "game/app/debug/DebugValueRange.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace game {

float DebugValueRange::Value() const {
    if (!source.target) return 0;
    return source.GetValue();
}

void DebugValueRange::SetValue(float v) {
    set_Value(v);
    // Until hasRange is set the stored range means nothing, and folding a value into it would let
    // its default count as seen.
    if (hasRange) {
        // A range of (2, 5) given 7 becomes (2, 7); given 3 it stays as it is.
        range.x = std::min(range.x, v);
        range.y = std::max(range.y, v);
        return;
    }
    // Without a source the current value reads 0, which was never set: the
    // range starts at the value given.
    const float current = source.target ? Value() : v;
    range = Vector2(current, current);
    hasRange = true;
}

void DebugValueRange::ResetRange() {
    const float current = Value();
    range = Vector2(current, current);
    hasRange = true;
}

ENGINE_REGISTER(DebugValueRange) {
    type.Field("value", &DebugValueRange::value)
        .Field("source", &DebugValueRange::source)
        .Field("range", &DebugValueRange::range)
        .Field("hasRange", &DebugValueRange::hasRange)
        .Field("resetRangeButton", &DebugValueRange::resetRangeButton)
        .Button("ResetRange")
        .Method("ResetRange", &DebugValueRange::ResetRange);
}

}  // namespace game
