// The easing equations, one family a class, in the classic four-argument form:
// t elapsed (0..d), b start, c change, d duration. Each returns b at t = 0 and
// b + c at t = d, except the punch, which starts and ends at 0 and ignores b.
// Single precision unless noted: the sine, exponential and elastic terms are
// evaluated in double, the bounce thresholds compared in double.
#pragma once

namespace game {

// An ease function, as channels call it: (elapsed, start, change, duration).
using EaseFunction = float (*)(float t, float b, float c, float d);

struct LinearEasing {
    static float Ease(float t, float b, float c, float d);
};

#define GAME_EASING_FAMILY(Name)                                    \
    struct Name {                                                   \
        static float EaseIn(float t, float b, float c, float d);    \
        static float EaseOut(float t, float b, float c, float d);   \
        static float EaseInOut(float t, float b, float c, float d); \
    };

GAME_EASING_FAMILY(SineEasing)
GAME_EASING_FAMILY(QuadraticEasing)
GAME_EASING_FAMILY(CubicEasing)
GAME_EASING_FAMILY(QuarticEasing)
GAME_EASING_FAMILY(QuinticEasing)
GAME_EASING_FAMILY(ExponentialEasing)
GAME_EASING_FAMILY(CircularEasing)
GAME_EASING_FAMILY(BackEasing)
GAME_EASING_FAMILY(BounceEasing)

#undef GAME_EASING_FAMILY

struct ElasticEasing {
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
    // Oscillates around 0 and decays; 0 at both ends whatever b is.
    static float Punch(float t, float b, float c, float d);
};

}  // namespace game
