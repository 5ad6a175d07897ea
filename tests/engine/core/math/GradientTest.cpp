/*
 * Checks evaluation of a gradient whose color keys and alpha keys are two separate lists, each
 * with its own times. RedToBlue builds the gradient used by the mode and sorting tests, and Near
 * compares the resulting colors. Blend mixes the neighbouring keys, while Fixed picks a single key
 * without mixing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Gradient.h"

using namespace engine;

namespace {

// Each channel, alpha included, must lie within the tolerance; the bound itself still passes.
testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Color runs from red at 0.25 to blue at 0.75, while alpha falls from 1 to 0 over the whole range,
// so a mix-up of the two lists shows in the result.
Gradient RedToBlue(GradientMode mode) {
    Gradient g;
    // Given out of order on purpose: the gradient sorts its keys.
    g.SetKeys({{Color::blue(), 0.75f}, {Color::red(), 0.25f}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    g.set_mode(mode);
    return g;
}

TEST(GradientTest, DefaultIsOpaqueWhite) {
    Gradient g;
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) EXPECT_TRUE(Near(g.Evaluate(t), Color::white()));
}

TEST(GradientTest, EvaluatesBlendAndFixedModes) {
    struct Case {
        const char* name;
        GradientMode mode;
        float time;
        Color expected;
    };
    // Fixed takes the first key at or after the time, separately per list. At 0.25 that is red for
    // color, but for alpha it is already the key at 1, hence alpha 0. Blend at 0.25 gives alpha 1
    // - 0.25 = 0.75.
    const Case cases[] = {
        {"blend before the first key", GradientMode::Blend, 0.0f, {1, 0, 0, 1}},
        {"blend at a key", GradientMode::Blend, 0.25f, {1, 0, 0, 0.75f}},
        {"blend between keys", GradientMode::Blend, 0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {"blend after the last key", GradientMode::Blend, 1.0f, {0, 0, 1, 0}},
        {"fixed up to a key takes that key", GradientMode::Fixed, 0.5f, {0, 0, 1, 0}},
        {"fixed at a key", GradientMode::Fixed, 0.25f, {1, 0, 0, 0}},
        {"fixed just past a key takes the next", GradientMode::Fixed, 0.26f, {0, 0, 1, 0}},
        {"fixed before the first key", GradientMode::Fixed, 0.1f, {1, 0, 0, 0}},
        {"fixed after the last key", GradientMode::Fixed, 0.9f, {0, 0, 1, 0}},
        {"fixed at the end", GradientMode::Fixed, 1.0f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(RedToBlue(c.mode).Evaluate(c.time), c.expected));
    }
}

TEST(GradientTest, KeysAreSortedAndMissingKeysGiveWhiteOpaque) {
    Gradient g = RedToBlue(GradientMode::Blend);
    EXPECT_EQ(g.colorKeys().front().time, 0.25f);
    // Empty lists are accepted, and evaluation then falls back to white with alpha 1.
    g.set_colorKeys({});
    g.set_alphaKeys({});
    EXPECT_TRUE(Near(g.Evaluate(0.5f), Color::white()));
}

}  // namespace
