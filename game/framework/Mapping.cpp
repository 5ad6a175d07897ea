/*
 * Turns a value into a factor along its input range, for floats and ints, and a factor into an
 * output value: by a linear formula for floats, by bins for ints. The registrations at the end
 * list the fields that authors configure.
 */
#include "game/framework/Mapping.h"

#include <cstdint>

#include "engine/core/TypeBuilder.h"
#include "game/framework/FloatToInt.h"

namespace game {

float Mapping::Normalize(bool clamp, float value, float min, float max) {
    float span = max - min;
    if (span == 0.0f) return 0.0f;
    // A reversed range works because both differences change sign: 4 in [10, 2] gives -6 / -8 =
    // 0.75.
    float n = (value - min) / span;
    return clamp ? Mathf::Clamp01(n) : n;
}

float Mapping::Map(bool clamp, float value, float fromMin, float fromMax, float toMin, float toMax) {
    // With clamp off the result may leave the output range: 15 from [0, 10] to [100, 200] gives
    // 250, but 200 with clamp on.
    return toMin + (toMax - toMin) * Normalize(clamp, value, fromMin, fromMax);
}

float MappingInt::Normalize(int value, int min, int max, bool clamp) {
    // In 64 bits: the differences of two ints may not fit in one.
    int64_t span = int64_t(max) - min;
    if (span == 0) return 0.0f;
    float n = float(int64_t(value) - min) / float(span);
    return clamp ? Mathf::Clamp01(n) : n;
}

int MappingInt::Interpolate(int min, int max, float t) {
    // For 1 to 3 there are three bins, so t = 0.5 gives 1 + 1.5, truncated to 2; without this
    // early return t = 1 would give 4.
    if (t == 1.0f) return max;
    float bins = float(int64_t(max) - min + 1);
    return TruncateToInt(float(min) + bins * t);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::Mapping, Mapping) {
    type.Field("From", &game::Mapping::From)
        .Tooltip("Input range in which parameter will be normalized")
        .Field("To", &game::Mapping::To)
        .Tooltip("Output range to which parameter will be mapped")
        .Field("Clamp", &game::Mapping::Clamp)
        .Tooltip("Clamp parameter to input range?")
        .Field("UseCurve", &game::Mapping::UseCurve)
        .Tooltip("Use a range mapping curve?")
        .Field("Curve", &game::Mapping::Curve)
        .Tooltip("The mapping curve for the parameter");
}

ENGINE_REGISTER_RECORD(game::MappingInt, MappingInt) {
    type.Field("From", &game::MappingInt::From)
        .Tooltip("Input range in which parameter will be normalized")
        .Field("To", &game::MappingInt::To)
        .Tooltip("Output range to which parameter will be mapped")
        .Field("Clamp", &game::MappingInt::Clamp)
        .Tooltip("Clamp parameter to input range?")
        .Field("UseCurve", &game::MappingInt::UseCurve)
        .Tooltip("Use a range mapping curve?")
        .Field("Curve", &game::MappingInt::Curve)
        .Tooltip("The mapping curve for the parameter");
}
