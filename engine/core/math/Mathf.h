// Scalar maths with the engine's rules: Sign(0) is +1, Round and RoundToInt
// round half to even, Lerp clamps t, Clamp tests min before max, and Epsilon is
// the smallest positive denormal (nothing in the build flushes denormals).
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

struct Mathf {
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float p) { return std::log(f) / std::log(p); }
    static float Log10(float f) { return std::log10(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static float Floor(float f) { return std::floor(f); }
    // Half-way cases go to the even neighbour, whatever the FPU rounding mode.
    static float Round(float f);
    static int CeilToInt(float f) { return int(std::ceil(f)); }
    static int FloorToInt(float f) { return int(std::floor(f)); }
    static int RoundToInt(float f) { return int(Round(f)); }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // An empty list gives 0.
    static float Min(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static float Max(std::initializer_list<float> values);
    static int Max(std::initializer_list<int> values);

    // +1 for zero and for -0.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // With min > max, values below min give min and all others give max.
    static constexpr float Clamp(float value, float min, float max) {
        if (value < min)
            value = min;
        else if (value > max)
            value = max;
        return value;
    }
    static constexpr int Clamp(int value, int min, int max) {
        if (value < min)
            value = min;
        else if (value > max)
            value = max;
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Interpolates along the shorter way round, in degrees.
    static float LerpAngle(float a, float b, float t);
    // Clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    static float Gamma(float value, float absmax, float gamma);

    // True when a and b differ by less than a millionth of the larger one, or by
    // less than 8 * Epsilon near zero.
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // A critically damped spring towards target (pass Mathf::Infinity for no
    // speed limit). Time is the caller's: pass Time::deltaTime() for the
    // engine's default. The result never overshoots target.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);

    // t wrapped into [0, length].
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // The shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);

    // 0 for values below 1 and above 2^30 (no int power of two is large enough).
    static int NextPowerOfTwo(int value);
    // Ties go to the larger power; values above 2^30 give 2^30.
    static int ClosestPowerOfTwo(int value);
    // False for 0 and negative values.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

    // Two-dimensional gradient noise: continuous, deterministic, 0.5 at integer
    // lattice points, clamped to [0, 1].
    static float PerlinNoise(float x, float y);

    // The sRGB transfer functions.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);
};

}  // namespace engine
