/*
 * Build fills the permutation and gradient tables from a seed, and the three noise functions only
 * read them. For each coordinate, Setup finds the two neighbouring lattice points and the
 * distances to them; the permutation turns lattice points into gradient indices, and the gradient
 * products are blended along Curve. The order of random draws in Build decides what a seed yields,
 * so reordering them changes the noise.
 */
#include "game/world/environment/PerlinNoiseGenerator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace game {

namespace {

// b0 and b1 are the neighbouring lattice points wrapped to 0..255; r0 and r1 are the signed
// distances from them, with r1 equal to r0 - 1.
struct Lattice {
    int b0, b1;
    float r0, r1;
};

// Far beyond -4096 the integer part would not fit an int; clamped there the
// lookups still stay inside the tables.
Lattice Setup(float t) {
    // The offset makes the value positive for inputs above -4096, so that the int cast rounds
    // down. For t = -1.25 the shifted value is 4094.75, giving b0 = 254, b1 = 255, r0 = 0.75 and
    // r1 = -0.25.
    const float shifted = std::clamp(t + float(PerlinNoiseGenerator::N), -1.0e9f, 1.0e9f);
    const int whole = int(shifted);
    return {whole & PerlinNoiseGenerator::Mask, (whole + 1) & PerlinNoiseGenerator::Mask, shifted - float(whole),
            shifted - float(whole) - 1.0f};
}

// Flat at 0 and 1, so neighbouring cells join without a visible crease; 0.25 maps to 0.15625.
float Curve(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

}  // namespace

PerlinNoiseGenerator::PerlinNoiseGenerator()
    : PerlinNoiseGenerator(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}

PerlinNoiseGenerator::PerlinNoiseGenerator(uint32_t seed) { Build(seed); }

void PerlinNoiseGenerator::Build(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> below512(0, 2 * B - 1);
    // The draw is 0..511, so a component runs from -1 to 255/256 in steps of 1/256.
    auto component = [&] { return float(below512(random) - B) / float(B); };
    for (int i = 0; i < B; ++i) {
        permutation[size_t(i)] = i;
        gradients1[size_t(i)] = component();
        // A vector drawn all zero has no direction: it is drawn again.
        float length = 0;
        auto& g2 = gradients2[size_t(i)];
        while (length == 0) {
            g2 = {component(), component()};
            length = std::sqrt(g2[0] * g2[0] + g2[1] * g2[1]);
        }
        g2 = {g2[0] / length, g2[1] / length};
        length = 0;
        auto& g3 = gradients3[size_t(i)];
        while (length == 0) {
            g3 = {component(), component(), component()};
            length = std::sqrt(g3[0] * g3[0] + g3[1] * g3[1] + g3[2] * g3[2]);
        }
        g3 = {g3[0] / length, g3[1] / length, g3[2] / length};
    }
    std::uniform_int_distribution<int> below256(0, B - 1);
    // Swapping only exchanges entries, so each number from 0 to 255 stays in the table exactly
    // once.
    for (int i = B - 1; i > 0; --i) std::swap(permutation[size_t(i)], permutation[size_t(below256(random))]);
    // The repeated entries spare a second wrap: a permutation value plus a lattice index reaches
    // at most 255 + 255 = 510, within the 514 entries.
    for (int i = 0; i < B + 2; ++i) {
        permutation[size_t(B + i)] = permutation[size_t(i)];
        gradients1[size_t(B + i)] = gradients1[size_t(i)];
        gradients2[size_t(B + i)] = gradients2[size_t(i)];
        gradients3[size_t(B + i)] = gradients3[size_t(i)];
    }
}

// At x = 0.5, between gradients g and h, the result is 0.25 * (g - h).
float PerlinNoiseGenerator::Noise1(float x) const {
    const Lattice l = Setup(x);
    const float u = l.r0 * gradients1[size_t(permutation[size_t(l.b0)])];
    const float v = l.r1 * gradients1[size_t(permutation[size_t(l.b1)])];
    return Lerp(Curve(l.r0), u, v);
}

float PerlinNoiseGenerator::Noise2(float x, float y) const {
    const Lattice lx = Setup(x), ly = Setup(y);
    const int i = permutation[size_t(lx.b0)], j = permutation[size_t(lx.b1)];
    // The x corner is hashed first and the y corner added before the second lookup, so each of the
    // four corners gets its own index chain.
    const int b00 = permutation[size_t(i + ly.b0)], b10 = permutation[size_t(j + ly.b0)];
    const int b01 = permutation[size_t(i + ly.b1)], b11 = permutation[size_t(j + ly.b1)];
    auto dot = [this](int b, float rx, float ry) {
        const auto& q = gradients2[size_t(b)];
        return rx * q[0] + ry * q[1];
    };
    const float sx = Curve(lx.r0), sy = Curve(ly.r0);
    const float a = Lerp(sx, dot(b00, lx.r0, ly.r0), dot(b10, lx.r1, ly.r0));
    const float b = Lerp(sx, dot(b01, lx.r0, ly.r1), dot(b11, lx.r1, ly.r1));
    return Lerp(sy, a, b);
}

float PerlinNoiseGenerator::Noise3(float x, float y, float z) const {
    const Lattice lx = Setup(x), ly = Setup(y), lz = Setup(z);
    const int i = permutation[size_t(lx.b0)], j = permutation[size_t(lx.b1)];
    const int b00 = permutation[size_t(i + ly.b0)], b10 = permutation[size_t(j + ly.b0)];
    const int b01 = permutation[size_t(i + ly.b1)], b11 = permutation[size_t(j + ly.b1)];
    auto dot = [this](int b, float rx, float ry, float rz) {
        const auto& q = gradients3[size_t(b)];
        return rx * q[0] + ry * q[1] + rz * q[2];
    };
    const float sx = Curve(lx.r0), sy = Curve(ly.r0), sz = Curve(lz.r0);
    // Blends the four corners of one z plane. bz is added to the hashed corner and indexes the
    // gradients directly, without a third permutation lookup; the repeated table entries cover the
    // sum.
    auto layer = [&](int bz, float rz) {
        const float a = Lerp(sx, dot(b00 + bz, lx.r0, ly.r0, rz), dot(b10 + bz, lx.r1, ly.r0, rz));
        const float b = Lerp(sx, dot(b01 + bz, lx.r0, ly.r1, rz), dot(b11 + bz, lx.r1, ly.r1, rz));
        return Lerp(sy, a, b);
    };
    return Lerp(sz, layer(lz.b0, lz.r0), layer(lz.b1, lz.r1));
}

}  // namespace game
