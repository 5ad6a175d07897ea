// The current world's random number generator: xorshift128 (Marsaglia),
// seeded from an int as the engine seeds it (x = seed, then y, z, w each the
// previous * 1812433253 + 1). The same seed gives the same sequence on every
// platform. Each world has its own generator, as after InitState(0) until it
// is seeded, so a world made inside another (a test's) leaves the outer
// world's sequence where it was. Drawing needs a world; not thread-safe: use
// it from the main thread.
#pragma once

#include <cstdint>

#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Random {
public:
    Random() = delete;

    // The generator's whole state: save it to replay a sequence. An all-zero
    // state is a fixed point of xorshift (it yields 0 forever); InitState
    // never produces one.
    struct State {
        std::uint32_t x = 0, y = 0, z = 0, w = 0;
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    static void InitState(int seed);
    static State state();
    static void set_state(const State& value);

    // In [0, 1], both ends included: 23 random bits over 2^23 - 1.
    static float value();
    // In [min, max], both ends included; min > max is allowed.
    static float Range(float min, float max);
    // In [min, max), the upper end excluded. For min > max, in (max, min];
    // min when they are equal. Uniform up to the modulo bias of a 32-bit draw.
    static int Range(int min, int max);

    // Uniform over the disc and ball of radius 1 (boundary included).
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    // Uniform over the sphere's surface.
    static Vector3 onUnitSphere();
    // A random rotation, cheaply: four components in [-1, 1], normalised
    // (not uniform over rotations).
    static Quaternion rotation();
    // Uniform over all rotations (Shoemake's method).
    static Quaternion rotationUniform();

    // Hue, saturation, value and alpha each uniform in their range, converted
    // with Color::HSVToRGB; the defaults give the engine's overloads.
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace engine
