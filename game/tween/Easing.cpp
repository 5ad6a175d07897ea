/*
 * Evaluates the easing curves as stateless functions: progress is t divided by d, a formula shapes
 * it, c scales the result and b shifts it, so d must not be zero. The polynomial, exponential,
 * circular, elastic and back in-out forms measure t in half durations, giving a progress of 0..2
 * whose two branches meet at b + c / 2. The bounce family derives its other two forms from
 * EaseOut.
 */
#include "game/tween/Easing.h"

#include <cmath>

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPiF = 3.14159265358979323846f;
// Sets how far the back curves leave the range: with 1.70158, EaseIn dips to about b - 0.1 * c,
// near 42% of the duration, before it rises.
constexpr float kBackOvershoot = 1.70158f;
// The overshoot of the in-out back ease: 1.70158 x 1.525.
constexpr float kBackInOutOvershoot = 2.5949094f;

double Pow2(double e) { return std::pow(2.0, e); }

}  // namespace

float LinearEasing::Ease(float t, float b, float c, float d) { return c * t / d + b; }

// The cosine falls from 1 to 0 over a quarter turn, so c is added back to make the curve rise from
// b. Halfway the cosine is 0.707 and the result b + 0.293 * c.
float SineEasing::EaseIn(float t, float b, float c, float d) {
    return -c * float(std::cos(double(t / d) * (kPi / 2.0))) + c + b;
}
float SineEasing::EaseOut(float t, float b, float c, float d) {
    return c * float(std::sin(double(t / d) * (kPi / 2.0))) + b;
}
float SineEasing::EaseInOut(float t, float b, float c, float d) {
    return -c / 2.0f * (float(std::cos(kPi * double(t) / double(d))) - 1.0f) + b;
}

float QuadraticEasing::EaseIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u + b;
}
// A parabola with its peak at u = 2 - 1, where it is flat; halfway, -0.5 * (0.5 - 2) gives 0.75 of
// the change.
float QuadraticEasing::EaseOut(float t, float b, float c, float d) {
    float u = t / d;
    return -c * u * (u - 2.0f) + b;
}
float QuadraticEasing::EaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u + b;
    // Continues from the midpoint with the parabola turned over: at u = 1.5 the bracket is 0.5 *
    // -1.5 - 1 = -1.75, which gives 0.875 of the change.
    return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + b;
}

float CubicEasing::EaseIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u * u + b;
}
// Progress is shifted to -1..0 so that the flat part of the cube falls at the end. Halfway u is
// -0.5, and -0.125 + 1 gives 0.875 of the change.
float CubicEasing::EaseOut(float t, float b, float c, float d) {
    float u = t / d - 1.0f;
    return c * (u * u * u + 1.0f) + b;
}
float CubicEasing::EaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u * u + b;
    float v = u - 2.0f;
    return c / 2.0f * (v * v * v + 2.0f) + b;
}

float QuarticEasing::EaseIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u * u * u + b;
}
// An even power loses the sign of u, so unlike the cubic and quintic forms this one subtracts 1
// and negates c.
float QuarticEasing::EaseOut(float t, float b, float c, float d) {
    float u = t / d - 1.0f;
    return -c * (u * u * u * u - 1.0f) + b;
}
float QuarticEasing::EaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u * u * u + b;
    float v = u - 2.0f;
    return -c / 2.0f * (v * v * v * v - 2.0f) + b;
}

float QuinticEasing::EaseIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u * u * u * u + b;
}
float QuinticEasing::EaseOut(float t, float b, float c, float d) {
    float u = t / d - 1.0f;
    return c * (u * u * u * u * u + 1.0f) + b;
}
float QuinticEasing::EaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u * u * u * u + b;
    float v = u - 2.0f;
    return c / 2.0f * (v * v * v * v * v + 2.0f) + b;
}

float ExponentialEasing::EaseIn(float t, float b, float c, float d) {
    // The power of two never reaches zero: at t = 0 it is still 1/1024, so the exact start is
    // returned separately.
    if (t == 0.0f) return b;
    return c * float(Pow2(10.0 * double(t / d - 1.0f))) + b;
}
float ExponentialEasing::EaseOut(float t, float b, float c, float d) {
    // The same remainder of 1/1024 would leave the curve just short of b + c at the end.
    if (t == d) return b + c;
    return c * (1.0f - float(Pow2(-10.0 * double(t / d)))) + b;
}
float ExponentialEasing::EaseInOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    if (t == d) return b + c;
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * float(Pow2(10.0 * double(u - 1.0f))) + b;
    return c / 2.0f * (2.0f - float(Pow2(-10.0 * double(u - 1.0f)))) + b;
}

// Follows a quarter circle. A t beyond d makes the value under the root negative and the result
// NaN.
float CircularEasing::EaseIn(float t, float b, float c, float d) {
    float u = t / d;
    return -c * (std::sqrt(1.0f - u * u) - 1.0f) + b;
}
float CircularEasing::EaseOut(float t, float b, float c, float d) {
    float u = t / d - 1.0f;
    return c * std::sqrt(1.0f - u * u) + b;
}
float CircularEasing::EaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + b;
    float v = u - 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f) + b;
}

float ElasticEasing::EaseIn(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    if (t / d == 1.0f) return b + c;
    // One oscillation lasts 0.3 of the duration, and q shifts it by a quarter period, so that at t
    // = d the sine is -1 and the negated wave arrives at exactly c.
    float p = d * 0.3f;
    float q = p / 4.0f;
    float u = t / d - 1.0f;
    double wave = Pow2(10.0 * double(u)) * std::sin(double(u * d - q) * (2.0 * kPi) / double(p));
    return -float(double(c) * wave) + b;
}
float ElasticEasing::EaseOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    if (t / d == 1.0f) return b + c;
    float p = d * 0.3f;
    float q = p / 4.0f;
    // The wave dies away around b + c. At t = d it would still be about c / 2048 off, hence the
    // exact return above.
    double wave = Pow2(-10.0 * double(t / d)) * std::sin(double(t - q) * (2.0 * kPi) / double(p));
    return float(double(c) * wave) + c + b;
}
float ElasticEasing::EaseInOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    float u = t / (d / 2.0f);
    if (u == 2.0f) return b + c;
    // The in-out form uses a period half as long again, 0.45 of d.
    float p = d * (0.3f * 1.5f);
    float q = p / 4.0f;
    float v = u - 1.0f;
    double s = std::sin(double(v * d - q) * (2.0 * kPi) / double(p));
    if (u < 1.0f) return -c / 2.0f * float(Pow2(10.0 * double(v)) * s) + b;
    return c / 2.0f * float(Pow2(-10.0 * double(v)) * s) + c + b;
}
float ElasticEasing::Punch(float t, float, float c, float d) {
    if (t == 0.0f) return 0.0f;
    float u = t / d;
    if (u == 1.0f) return 0.0f;
    // The sine makes 3.33 turns while the amplitude shrinks by 1024. Its first crest, at u =
    // 0.075, gives about 0.59 * c.
    return c * std::pow(2.0f, -10.0f * u) * std::sin(u * (2.0f * kPiF) / 0.3f);
}

float BackEasing::EaseIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u * ((kBackOvershoot + 1.0f) * u - kBackOvershoot) + b;
}
float BackEasing::EaseOut(float t, float b, float c, float d) {
    float u = t / d - 1.0f;
    return c * (u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f) + b;
}
float BackEasing::EaseInOut(float t, float b, float c, float d) {
    const float s = kBackInOutOvershoot;
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * (u * u * ((s + 1.0f) * u - s)) + b;
    float v = u - 2.0f;
    return c / 2.0f * (v * v * ((s + 1.0f) * v + s) + 2.0f) + b;
}

float BounceEasing::EaseOut(float t, float b, float c, float d) {
    float u = t / d;
    // The arc boundaries are compared in double, the arc centres are floats.
    if (double(u) < 1.0 / 2.75) return c * (7.5625f * u * u) + b;
    if (double(u) < 2.0 / 2.75) {
        float v = u - 0.54545456f;
        return c * (7.5625f * v * v + 0.75f) + b;
    }
    if (double(u) < 2.5 / 2.75) {
        float v = u - 0.8181818f;
        return c * (7.5625f * v * v + 0.9375f) + b;
    }
    float v = u - 0.95454544f;
    return c * (7.5625f * v * v + 0.984375f) + b;
}
// EaseOut played backwards and upside down; b is passed as 0 and added once at the end.
float BounceEasing::EaseIn(float t, float b, float c, float d) { return c - EaseOut(d - t, 0.0f, c, d) + b; }
float BounceEasing::EaseInOut(float t, float b, float c, float d) {
    // The first half is EaseIn at double speed and half height. At t = d / 4, EaseOut is read at d
    // / 2 and gives 0.7656 * c, so the result is b + 0.117 * c.
    if (t < d / 2.0f) return (c - EaseOut(d - t * 2.0f, 0.0f, c, d)) * 0.5f + b;
    return EaseOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

}  // namespace game
