/*
 * Checks float colors and their byte counterpart: interpolation, conversion to and from HSV,
 * brightness and color-space values, and the implicit conversions to Vector4 and Color32. Results
 * with rounding go through Near, while byte colors are compared exactly. The two types treat
 * out-of-range values differently, since float channels may pass 1 or drop below 0 and bytes have
 * to be held within 0 to 255.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Color.h"
#include "engine/core/math/Color32.h"

using namespace engine;

namespace {

// Compares channel by channel with an inclusive tolerance and reports both colors on failure. A
// NaN channel fails, because its comparison is false.
testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

TEST(ColorTest, LerpClampsTAndLerpUnclampedExtrapolates) {
    struct Case {
        const char* name;
        float t;
        Color clamped, unclamped;
    };
    const Color a{0, 0, 0, 0}, b{1, 0.5f, 0.25f, 1};
    // Alpha is interpolated like the other channels. At t = 2 the unclamped result is twice b,
    // because a is all zeros.
    const Case cases[] = {{"below zero", -1, a, {-1, -0.5f, -0.25f, -1}},
                          {"inside", 0.5f, {0.5f, 0.25f, 0.125f, 0.5f}, {0.5f, 0.25f, 0.125f, 0.5f}},
                          {"above one", 2, b, {2, 1, 0.5f, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Color::Lerp(a, b, c.t), c.clamped));
        EXPECT_TRUE(Near(Color::LerpUnclamped(a, b, c.t), c.unclamped));
    }
}

TEST(ColorTest, HSVRoundTrips) {
    struct Case {
        const char* name;
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, not degrees. Dark orange has max 0.5 and min 0, so its hue
    // is (0.25 / 0.5) / 6 = 1/12. Grey and black have no hue, and 0 is expected for them.
    const Case cases[] = {
        {"red", Color::red(), 0, 1, 1},
        {"green", Color::green(), 1.0f / 3, 1, 1},
        {"blue", Color::blue(), 2.0f / 3, 1, 1},
        {"magenta", Color::magenta(), 5.0f / 6, 1, 1},
        {"dark orange", {0.5f, 0.25f, 0, 1}, 1.0f / 12, 1, 0.5f},
        {"pale violet", {0.8f, 0.6f, 1.0f, 1}, 0.75f, 0.4f, 1},
        {"grey", Color::gray(), 0, 0, 0.5f},
        {"black", Color::black(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), c.rgb));
    }
}

TEST(ColorTest, HSVToRGBWrapsHueAndClampsWithoutHdr) {
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1, 1), Color::red()));
    // Whole turns are dropped: 4/3 becomes 1/3 (green), and -1/3 becomes 2/3 (blue). Hues that are
    // not finite fall back to 0, which is red.
    EXPECT_TRUE(Near(Color::HSVToRGB(4.0f / 3, 1, 1), Color::green()));
    EXPECT_TRUE(Near(Color::HSVToRGB(-1.0f / 3, 1, 1), Color::blue()));
    EXPECT_TRUE(Near(Color::HSVToRGB(std::nanf(""), 1, 1), Color::red()));
    EXPECT_TRUE(Near(Color::HSVToRGB(Mathf::Infinity, 1, 1), Color::red()));
    // With s = 0.5 and v = 2 the channels are 2 and 2 * (1 - 0.5) = 1. The last argument decides
    // whether the 2 survives or is cut to 1, which turns the color white.
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0.5f, 2, true), {2, 1, 1, 1}));
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0.5f, 2, false), {1, 1, 1, 1}));
}

TEST(ColorTest, DerivedValues) {
    EXPECT_NEAR(Color(1, 1, 1).grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::green().grayscale(), 0.587f, 1e-6f);
    // Alpha is left out of the maximum, otherwise this would be 5.
    EXPECT_EQ(Color(0.2f, 0.9f, 0.4f, 5).maxColorComponent(), 0.9f);
    // The transfer curve applies to r, g and b only; alpha stays 0.3 in both directions.
    EXPECT_TRUE(Near(Color(0.5f, 0.5f, 0.5f, 0.3f).linear(), {0.21404114f, 0.21404114f, 0.21404114f, 0.3f}));
    EXPECT_TRUE(Near(Color(0.2f, 0.4f, 0.6f, 0.3f).linear().gamma(), {0.2f, 0.4f, 0.6f, 0.3f}));
    EXPECT_EQ(Color(1, 2, 3).a, 1.0f);
}

TEST(ColorTest, ConvertsWithVector4AndComparesApproximately) {
    Vector4 v = Color(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(v, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    Color c = Vector4(1, 0, 1, 0.5f);
    EXPECT_EQ(c, Color(1, 0, 1, 0.5f));
    // Equality tolerates a difference of about 1e-6 in a channel but not one of 1e-4.
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.500001f));
    EXPECT_NE(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5001f));
}

TEST(ColorTest, Color32RoundsHalfToEvenAndClamps) {
    struct Case {
        const char* name;
        float value;
        int expected;
    };
    // 0.5 * 255 = 127.5 is a tie and goes to the even 128, where truncation would give 127.
    const Case cases[] = {
        {"zero", 0, 0},
        {"one", 1, 255},
        {"half rounds to even 128", 0.5f, 128},
        {"below zero clamps", -0.5f, 0},
        {"above one clamps", 3, 255},
        {"one step", 1.0f / 255, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Color32 c32 = Color(c.value, c.value, c.value, c.value);
        EXPECT_EQ(c32, Color32(std::uint8_t(c.expected), std::uint8_t(c.expected), std::uint8_t(c.expected),
                               std::uint8_t(c.expected)));
    }
    Color back = Color32(255, 0, 51, 128);
    // Bytes divide by 255, so 51 gives 0.2, and 128 comes back slightly above 0.5: a half does not
    // survive the round trip.
    EXPECT_TRUE(Near(back, {1, 0, 0.2f, 128.0f / 255}));
}

TEST(ColorTest, Color32LerpTruncatesAndStaysInRange) {
    const Color32 a(0, 100, 200, 255), b(10, 0, 255, 0);
    // Blue is 200 + 55 / 2 = 227.5 and alpha 127.5. Both lose their fraction here, unlike the
    // rounding used when converting from Color.
    EXPECT_EQ(Color32::Lerp(a, b, 0.5f), Color32(5, 50, 227, 127));
    EXPECT_EQ(Color32::Lerp(a, b, 2), b);
    // At t = 2 green would be -100 and blue 310. They saturate at 0 and 255 instead of wrapping
    // round as bytes.
    EXPECT_EQ(Color32::LerpUnclamped(a, b, 2), Color32(20, 0, 255, 0));
}

}  // namespace
