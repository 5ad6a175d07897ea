/*
 * Implements the scalar helpers that need more than a one-line body: rounding, easing, angle
 * arithmetic, powers of two, noise and the sRGB curves. The functions keep no state; SmoothDamp's
 * velocity belongs to the caller, who passes it back on each step. The angle functions work in
 * degrees and reduce the difference to the shorter way round, but add it to the starting angle, so
 * results can leave [0, 360].
 */
#include "engine/core/math/Mathf.h"

#include <algorithm>
#include <cstdint>

namespace engine {

float Mathf::Round(float f) {
    // f - floor(f) is exact in float, so the half-way test is exact too.
    float below = std::floor(f);
    float fraction = f - below;
    if (fraction < 0.5f) return below;
    if (fraction > 0.5f) return below + 1.0f;
    // Only exact halves get here: 2.5 gives 2, 3.5 gives 4 and -2.5 (below = -3) gives -2.
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

// std::min and std::max are undefined on an empty list, hence the size checks.
float Mathf::Min(std::initializer_list<float> values) { return values.size() ? std::min(values) : 0.0f; }
int Mathf::Min(std::initializer_list<int> values) { return values.size() ? std::min(values) : 0; }
float Mathf::Max(std::initializer_list<float> values) { return values.size() ? std::max(values) : 0.0f; }
int Mathf::Max(std::initializer_list<int> values) { return values.size() ? std::max(values) : 0; }

float Mathf::LerpAngle(float a, float b, float t) {
    // From 350 to 10 the raw difference of -340 wraps to 20, so t = 1 gives 370, not 10.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Snapping within reach prevents overshoot. A negative maxDelta never snaps and moves away
    // from target.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, target is returned as the caller wrote it: 350 towards 10 by 30 gives 10, not
    // 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::Gamma(float value, float absmax, float gamma) {
    bool negative = value < 0.0f;
    float absval = Abs(value);
    // Magnitudes beyond absmax pass through unchanged. The curve works on the magnitude and
    // restores the sign later, because pow gives NaN for a negative base with a fractional
    // exponent.
    if (absval > absmax) return negative ? -absval : absval;
    float result = std::pow(absval / absmax, gamma) * absmax;
    return negative ? -result : result;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    // A Taylor approximation of exp(-omega * deltaTime), good for the small
    // steps of a frame.
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the distance the spring sees. The target moves to match, while
    // originalTo keeps the real one for the final test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    // From 0 to 1 at rest, with smoothTime 1 and deltaTime 0.5: omega = 2, decay is about 0.368,
    // change and temp are both -1, and output is about 0.263.
    float output = target + (change + temp) * decay;
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // Landed on or past the target: stop there, at rest. (The remaining
        // distance over deltaTime is 0, or 0/0 for a paused step.)
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Swaps target for its equivalent angle nearest current, so the spring takes the short way.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::PingPong(float t, float length) {
    // With length 3, t = 4 stays 4 in the doubled period and folds back to 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // 10 to 350 wraps to 340 and becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value < 1 || value > (1 << 30)) return 0;
    // Subtracting 1 first lets exact powers map to themselves. The shifts then fill every bit
    // below the highest: 20 becomes 19, then 31, and the result is 32.
    auto v = std::uint32_t(value) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return int(v + 1);
}

int Mathf::ClosestPowerOfTwo(int value) {
    int next = NextPowerOfTwo(value);
    if (next == 0) return value > 0 ? 1 << 30 : 0;
    int previous = next >> 1;
    // For 5 the distances are 1 and 3, giving 4; for 6 they tie at 2, giving 8.
    return value - previous < next - value ? previous : next;
}

namespace {

// A well-mixed hash of a lattice point picks one of eight gradients.
int GradientIndex(std::int64_t ix, std::int64_t iy) {
    // Unsigned arithmetic wraps by definition, so negative coordinates hash repeatably. Changing
    // any constant here changes all generated noise.
    auto h = std::uint32_t(ix) * 0x8da6b343u ^ std::uint32_t(iy) * 0xd8163841u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return int(h & 7u);
}

float GradientDot(std::int64_t ix, std::int64_t iy, float dx, float dy) {
    // Axis and diagonal gradients; the diagonals' length sqrt(2) makes the
    // noise span about [-1, 1].
    switch (GradientIndex(ix, iy)) {
        case 0:
            return dx;
        case 1:
            return -dx;
        case 2:
            return dy;
        case 3:
            return -dy;
        case 4:
            return dx + dy;
        case 5:
            return -dx + dy;
        case 6:
            return dx - dy;
        default:
            return -dx - dy;
    }
}

// First and second derivatives are zero at 0 and 1, so neighbouring noise cells join without
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    auto ix = std::int64_t(fx), iy = std::int64_t(fy);
    float dx = x - fx, dy = y - fy;
    // Each corner's gradient is dotted with the offset from that corner. At a lattice point the
    // offset to n00 is zero and so are both fades, so n = 0 and the result is 0.5.
    float n00 = GradientDot(ix, iy, dx, dy);
    float n10 = GradientDot(ix + 1, iy, dx - 1.0f, dy);
    float n01 = GradientDot(ix, iy + 1, dx, dy - 1.0f);
    float n11 = GradientDot(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f);
    float u = Fade(dx), v = Fade(dy);
    float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    return Clamp01(0.5f + 0.5f * n);
}

float Mathf::GammaToLinearSpace(float value) {
    // The straight segment near black also takes negative input, keeping it away from pow. An
    // input of 0.5 uses the curve and gives about 0.214.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
