// Classic gradient noise in one, two and three dimensions, as Ken Perlin's
// reference implementation makes it: a shuffled 256-entry permutation with
// random unit gradients, coordinates offset by 4096, the 3t^2 - 2t^3 blend.
// Results lie roughly within -1..1 and are 0 at integer points. The tables
// are drawn once, from a clock-seeded generator unless a seed is given, and
// never change afterwards.
#pragma once

#include <array>
#include <cstdint>

namespace game {

class PerlinNoiseGenerator {
public:
    static constexpr int B = 256;
    static constexpr int Mask = 255;
    static constexpr int N = 4096;
    static constexpr int TableSize = B + B + 2;

    PerlinNoiseGenerator();
    explicit PerlinNoiseGenerator(uint32_t seed);

    float Noise1(float x) const;
    float Noise2(float x, float y) const;
    float Noise3(float x, float y, float z) const;

    std::array<int, TableSize> permutation{};
    std::array<float, TableSize> gradients1{};
    std::array<std::array<float, 2>, TableSize> gradients2{};
    std::array<std::array<float, 3>, TableSize> gradients3{};

private:
    void Build(uint32_t seed);
};

}  // namespace game
