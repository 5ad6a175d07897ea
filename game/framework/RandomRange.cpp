#include "game/framework/RandomRange.h"

#include <limits>

#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"

namespace game {

float RandomFloatRange::RandomValue() const { return engine::Random::Range(min, max); }

int RandomIntRange::RandomValue() const {
    // The engine's int range excludes its upper end; at the int limit max + 1
    // does not exist, so the limit itself is then the excluded end.
    int end = max < std::numeric_limits<int>::max() ? max + 1 : max;
    return engine::Random::Range(min, end);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::RandomFloatRange, RandomFloatRange) {
    type.Field("min", &game::RandomFloatRange::min)
        .Tooltip("Minimum value (inclusive)")
        .Field("max", &game::RandomFloatRange::max)
        .Tooltip("Maximum value (inclusive)");
}

ENGINE_REGISTER_RECORD(game::RandomIntRange, RandomIntRange) {
    type.Field("min", &game::RandomIntRange::min)
        .Tooltip("Minimum value (inclusive)")
        .Field("max", &game::RandomIntRange::max)
        .Tooltip("Maximum value (inclusive)");
}
