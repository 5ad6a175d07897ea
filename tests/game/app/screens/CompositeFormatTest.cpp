/*
 * Checks the text helpers behind the frame-rate displays: one fills a format with a single
 * ready-made argument or returns nothing if the format is malformed, the other writes a number
 * with fixed decimals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "game/app/screens/CompositeFormat.h"

using game::FixedPoint;
using game::FormatWithOneArgument;

namespace {

TEST(CompositeFormatTest, FillsThePlaceholderAndRefusesMalformedFormats) {
    // Doubled braces stand for literal ones. A specifier such as F3 is accepted but has no effect,
    // because the argument is already text.
    struct Case {
        const char* format;
        std::optional<std::string> expected;
    } cases[] = {
        {"{0}", "59.9"},
        {"FPS: {0}", "FPS: 59.9"},
        {"{0:F3} fps", "59.9 fps"},
        {"{{{0}}}", "{59.9}"},
        {"{ 0 }", std::nullopt},
        {"no placeholder", "no placeholder"},
        {"", ""},
        {"{1}", std::nullopt},
        {"{0", std::nullopt},
        {"a } b", std::nullopt},
        {"{0,6}", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatWithOneArgument(c.format, "59.9"), c.expected) << c.format;
}

TEST(CompositeFormatTest, FixedPointRoundsToItsDecimals) {
    EXPECT_EQ(FixedPoint(59.94, 1), "59.9");
    EXPECT_EQ(FixedPoint(8.0, 2), "8.00");
    // An exact tie goes to the even digit, so 0.5 becomes 0 and not 1.
    EXPECT_EQ(FixedPoint(0.5, 0), "0");
    // 1e300 has 301 digits before the point, and the point and one decimal make 303.
    EXPECT_EQ(FixedPoint(1e300, 1).size(), size_t(303));
    EXPECT_EQ(FixedPoint(std::nan(""), 1), "NaN");
}

}  // namespace
