/*
 * Checks PerlinNoiseGenerator by sampling its noise in one, two and three dimensions and by
 * inspecting the tables its constructor fills from the seed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/environment/PerlinNoiseGenerator.h"

using game::PerlinNoiseGenerator;

namespace {

TEST(PerlinNoiseGenerator, NoiseIsZeroAtLatticePointsAndSmoothAcrossThem) {
    for (uint32_t seed : {1u, 2u, 99u}) {
        const PerlinNoiseGenerator noise(seed);
        for (float at : {-4000.0f, -17.0f, -1.0f, 0.0f, 3.0f, 250.0f}) {
            EXPECT_EQ(noise.Noise1(at), 0.0f) << at;
            EXPECT_EQ(noise.Noise2(at, at + 1), 0.0f) << at;
            EXPECT_EQ(noise.Noise3(at, 2, at - 1), 0.0f) << at;
            // The slope just left of the point matches the slope just right.
            const float h = 1e-3f;
            // The noise is zero at the point itself, so each slope rests on one neighbouring
            // sample. A jump or a kink at the cell border would make the two sides differ.
            const float left = (noise.Noise1(at) - noise.Noise1(at - h)) / h;
            const float right = (noise.Noise1(at + h) - noise.Noise1(at)) / h;
            EXPECT_NEAR(left, right, 0.02f) << at;
        }
        float largest = 0;
        for (int i = 0; i < 2000; ++i) {
            // The samples run from -137 to about 137 in steps that mostly miss the lattice points,
            // where the noise would be zero.
            const float x = float(i) * 0.137f - 137.0f;
            const float values[3] = {noise.Noise1(x), noise.Noise2(x, x * 0.5f), noise.Noise3(x, -x, x * 0.3f)};
            for (float v : values) {
                ASSERT_TRUE(std::isfinite(v)) << x;
                largest = std::max(largest, std::abs(v));
            }
        }
        EXPECT_LT(largest, 1.1f);
        EXPECT_GT(largest, 0.1f) << "not flat";
    }
}

TEST(PerlinNoiseGenerator, TablesRepeatTheirHeadAndHoldUnitGradients) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const PerlinNoiseGenerator noise(seed);
        for (int i = 0; i < PerlinNoiseGenerator::B + 2; ++i) {
            // The repeated head lets a table value plus a small cell offset run past 255 without
            // being wrapped again.
            ASSERT_EQ(noise.permutation[size_t(256 + i)], noise.permutation[size_t(i)]);
            ASSERT_EQ(noise.gradients3[size_t(256 + i)], noise.gradients3[size_t(i)]);
        }
        for (int i = 0; i < PerlinNoiseGenerator::TableSize; ++i) {
            const auto& g2 = noise.gradients2[size_t(i)];
            const auto& g3 = noise.gradients3[size_t(i)];
            ASSERT_NEAR(std::hypot(g2[0], g2[1]), 1.0f, 1e-5f) << seed << " " << i;
            ASSERT_NEAR(std::sqrt(g3[0] * g3[0] + g3[1] * g3[1] + g3[2] * g3[2]), 1.0f, 1e-5f) << seed << " " << i;
        }
    }
    EXPECT_EQ(PerlinNoiseGenerator(5).permutation, PerlinNoiseGenerator(5).permutation);
    EXPECT_NE(PerlinNoiseGenerator(5).permutation, PerlinNoiseGenerator(6).permutation);
}

TEST(PerlinNoiseGenerator, InputsFarBelowTheOffsetStillReadInsideTheTables) {
    const PerlinNoiseGenerator noise(3);
    // The inputs lie on both sides of -4096, and the last two are beyond the range of int. Only a
    // finite result is asked for, not a particular value.
    for (float x : {-4095.5f, -4096.0f, -5000.25f, -1e12f, 1e12f})
        EXPECT_TRUE(std::isfinite(noise.Noise3(x, x, x))) << x;
}

}  // namespace
