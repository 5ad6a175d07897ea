// The 32 ease kinds that shape a tween's progress over an iteration, chosen by
// number in settings and component fields. Any other number means linear.
#pragma once

#include <cstdint>

#include "engine/core/Serializer.h"

namespace game {

enum class EaseKind : int32_t {
    Linear = 0,
    SineIn = 1,
    SineOut = 2,
    SineInOut = 3,
    QuadraticIn = 4,
    QuadraticOut = 5,
    QuadraticInOut = 6,
    CubicIn = 7,
    CubicOut = 8,
    CubicInOut = 9,
    QuarticIn = 10,
    QuarticOut = 11,
    QuarticInOut = 12,
    QuinticIn = 13,
    QuinticOut = 14,
    QuinticInOut = 15,
    ExponentialIn = 16,
    ExponentialOut = 17,
    ExponentialInOut = 18,
    CircularIn = 19,
    CircularOut = 20,
    CircularInOut = 21,
    ElasticIn = 22,
    ElasticOut = 23,
    ElasticInOut = 24,
    ElasticPunch = 25,
    BackIn = 26,
    BackOut = 27,
    BackInOut = 28,
    BounceIn = 29,
    BounceOut = 30,
    BounceInOut = 31,
};

inline constexpr int kEaseKindCount = 32;

// The enumerator's name ("CircularOut"); "Linear" for numbers outside the set.
const char* EaseKindName(EaseKind kind);

}  // namespace game

ENGINE_ENUM(game::EaseKind, {"Linear", 0}, {"SineIn", 1}, {"SineOut", 2}, {"SineInOut", 3}, {"QuadraticIn", 4},
            {"QuadraticOut", 5}, {"QuadraticInOut", 6}, {"CubicIn", 7}, {"CubicOut", 8}, {"CubicInOut", 9},
            {"QuarticIn", 10}, {"QuarticOut", 11}, {"QuarticInOut", 12}, {"QuinticIn", 13}, {"QuinticOut", 14},
            {"QuinticInOut", 15}, {"ExponentialIn", 16}, {"ExponentialOut", 17}, {"ExponentialInOut", 18},
            {"CircularIn", 19}, {"CircularOut", 20}, {"CircularInOut", 21}, {"ElasticIn", 22}, {"ElasticOut", 23},
            {"ElasticInOut", 24}, {"ElasticPunch", 25}, {"BackIn", 26}, {"BackOut", 27}, {"BackInOut", 28},
            {"BounceIn", 29}, {"BounceOut", 30}, {"BounceInOut", 31})
