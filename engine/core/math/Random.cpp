/*
 * Turns one stream of 32-bit words into floats, integers, points, rotations and colours. Each draw
 * goes through Next(), which advances the state held in the current world's Generator module, so
 * callers in one world share a sequence. Adding, dropping or reordering a draw therefore changes
 * what later calls return.
 */
#include "engine/core/math/Random.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

// A zero word is followed by 1, so the words are never all zero: seed 0 gives x = 0, y = 1, z =
// 1812433254.
Random::State Seeded(int seed) {
    Random::State s;
    s.x = std::uint32_t(seed);
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    return s;
}

struct Generator {
    Random::State state = Seeded(0);
};

Random::State& Current() { return World::current().Module<Generator>().state; }

std::uint32_t Next() {
    Random::State& s = Current();
    // Mixes the old x, so it must come before the words shift down.
    std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

}  // namespace

void Random::InitState(int seed) { Current() = Seeded(seed); }
Random::State Random::state() { return Current(); }
void Random::set_state(const State& value) { Current() = value; }

float Random::value() { return float(Next() & 0x7FFFFFu) / float(0x7FFFFF); }

float Random::Range(float min, float max) {
    // Weighted this way, t = 0 and t = 1 give min and max exactly; the clamp
    // stops rounding in between from stepping past either end.
    float t = value();
    return Mathf::Clamp((1.0f - t) * min + t * max, Mathf::Min(min, max), Mathf::Max(min, max));
}

// With min -2 and max 3 the span is 5, so a draw of 9 gives -2 + 4 = 2. Equal bounds return
// without advancing the sequence.
int Random::Range(int min, int max) {
    // Unsigned arithmetic: the span of two ints can exceed INT_MAX.
    if (min < max) return int(std::uint32_t(min) + Next() % (std::uint32_t(max) - std::uint32_t(min)));
    if (min > max) return int(std::uint32_t(min) - Next() % (std::uint32_t(min) - std::uint32_t(max)));
    return min;
}

Vector2 Random::insideUnitCircle() {
    float angle = value() * 2.0f * Mathf::PI;
    // Area grows with the radius squared, hence the root: a quarter of the points fall within
    // radius 0.5.
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector3 Random::onUnitSphere() {
    // Archimedes: height uniform in [-1, 1] gives a uniform surface.
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Quaternion Random::rotation() {
    Quaternion q(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    return q.normalized();
}

Quaternion Random::rotationUniform() {
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    // a * a + b * b is 1, so the result needs no normalising.
    return {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    float h = Mathf::Lerp(hueMin, hueMax, value());
    float s = Mathf::Lerp(saturationMin, saturationMax, value());
    float v = Mathf::Lerp(valueMin, valueMax, value());
    Color c = Color::HSVToRGB(h, s, v, true);
    // Alpha takes its draw even when its range is a single value, so the sequence advances equally
    // for any ranges.
    c.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return c;
}

}  // namespace engine
