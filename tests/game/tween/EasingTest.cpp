/*
 * Checks the easing functions against a table of expected values and against the rules they share.
 * A function is looked up by kind and called with time, start, change and duration. The tests
 * compare each kind at quarter steps, then scale and shift the curves, and look up kinds outside
 * the set. The last test covers the helper that adds a scaled change to colours and vectors.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/tween/Easing.h"
#include "game/tween/TweenUtil.h"

namespace game {
namespace {

// One row of the table: a kind and its curve at the five times, in the same order as the times
// array in the test that reads it.
struct EaseCase {
    EaseKind kind;
    // Progress (start 0, change 1, duration 1) at t = 0, 0.25, 0.5, 0.75, 1.
    std::array<float, 5> expected;
};

// Worked out in double precision from the published equations.
const std::vector<EaseCase> kEaseCases = {
    {EaseKind::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {EaseKind::SineIn, {0.0f, 0.07612047f, 0.2928932f, 0.6173166f, 1.0f}},
    {EaseKind::SineOut, {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {EaseKind::SineInOut, {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {EaseKind::QuadraticIn, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {EaseKind::QuadraticOut, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {EaseKind::QuadraticInOut, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {EaseKind::CubicIn, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {EaseKind::CubicOut, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {EaseKind::CubicInOut, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {EaseKind::QuarticIn, {0.0f, 0.00390625f, 0.0625f, 0.3164062f, 1.0f}},
    {EaseKind::QuarticOut, {0.0f, 0.6835938f, 0.9375f, 0.9960938f, 1.0f}},
    {EaseKind::QuarticInOut, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {EaseKind::QuinticIn, {0.0f, 0.0009765625f, 0.03125f, 0.2373047f, 1.0f}},
    {EaseKind::QuinticOut, {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
    {EaseKind::QuinticInOut, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {EaseKind::ExponentialIn, {0.0f, 0.005524272f, 0.03125f, 0.1767767f, 1.0f}},
    {EaseKind::ExponentialOut, {0.0f, 0.8232233f, 0.96875f, 0.9944757f, 1.0f}},
    {EaseKind::ExponentialInOut, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {EaseKind::CircularIn, {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
    {EaseKind::CircularOut, {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {EaseKind::CircularInOut, {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    {EaseKind::ElasticIn, {0.0f, -0.005524272f, -0.015625f, 0.08838835f, 1.0f}},
    {EaseKind::ElasticOut, {0.0f, 0.9116117f, 1.015625f, 1.005524f, 1.0f}},
    {EaseKind::ElasticInOut, {0.0f, 0.01196944f, 0.5f, 0.9880306f, 1.0f}},
    {EaseKind::ElasticPunch, {0.0f, -0.1530931f, -0.02706329f, 0.0f, 0.0f}},
    {EaseKind::BackIn, {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
    {EaseKind::BackOut, {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
    {EaseKind::BackInOut, {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
    {EaseKind::BounceIn, {0.0f, 0.02734375f, 0.234375f, 0.5273438f, 1.0f}},
    {EaseKind::BounceOut, {0.0f, 0.4726562f, 0.765625f, 0.9726562f, 1.0f}},
    {EaseKind::BounceInOut, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
};

TEST(EaseFunctions, EveryKindAtQuarterSteps) {
    // A kind added to the enum without a row here fails at once and does not go untested.
    ASSERT_EQ(kEaseCases.size(), size_t(kEaseKindCount));
    const std::array<float, 5> times = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(EaseKindName(c.kind));
        EaseFunction ease = TweenUtil::GetEaseFunction(c.kind);
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(ease(times[i], 0.0f, 1.0f, 1.0f), c.expected[i], 1e-5f) << "at t = " << times[i];
    }
}

TEST(EaseFunctions, StartAndEndHonourStartChangeAndDuration) {
    for (int k = 0; k < kEaseKindCount; ++k) {
        EaseKind kind = EaseKind(k);
        // The punch returns to zero and ignores the start value, so the rules below do not hold
        // for it. It has a test of its own.
        if (kind == EaseKind::ElasticPunch) continue;
        SCOPED_TRACE(EaseKindName(kind));
        EaseFunction ease = TweenUtil::GetEaseFunction(kind);
        EXPECT_NEAR(ease(0.0f, 2.0f, 3.0f, 4.0f), 2.0f, 1e-5f);
        // At the full duration of 4 the result is start plus change, 2 + 3 = 5, and not the change
        // alone.
        EXPECT_NEAR(ease(4.0f, 2.0f, 3.0f, 4.0f), 5.0f, 1e-5f);
        // Time 2 of 4 is the middle of the curve, so the result must be the unit curve at 0.5,
        // times the change of 3, plus the start of 2. This catches a function that forgets to
        // divide by the duration.
        EXPECT_NEAR(ease(2.0f, 2.0f, 3.0f, 4.0f), 2.0f + 3.0f * ease(0.5f, 0.0f, 1.0f, 1.0f), 1e-5f);
    }
}

TEST(EaseFunctions, PunchStartsAndEndsAtZeroWhateverTheStart) {
    EaseFunction punch = TweenUtil::GetEaseFunction(EaseKind::ElasticPunch);
    EXPECT_EQ(punch(0.0f, 7.0f, 1.0f, 2.0f), 0.0f);
    EXPECT_EQ(punch(2.0f, 7.0f, 1.0f, 2.0f), 0.0f);
    // Time 0.5 of 2 is the quarter point, where the unit curve in the table is about -0.153. The
    // three-quarter point would not do, since the punch is zero there too.
    EXPECT_NE(punch(0.5f, 7.0f, 1.0f, 2.0f), 0.0f);
}

TEST(EaseFunctions, KnownPoints) {
    // The curve first dips below the start: 0.2 * 0.2 * (2.70158 * 0.2 - 1.70158) is about
    // -0.0465.
    EXPECT_NEAR(BackEasing::EaseIn(0.2f, 0.0f, 1.0f, 1.0f), -0.0465f, 1e-4f);
    // The middle lies in the second bounce: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.015625 +
    // 0.75.
    EXPECT_FLOAT_EQ(BounceEasing::EaseOut(0.5f, 0.0f, 1.0f, 1.0f), 0.765625f);
}

TEST(EaseFunctions, KindsOutsideTheSetAreTheLinearEquation) {
    // One value above the set and one below it, so that both ends of the range are checked.
    EaseFunction high = TweenUtil::GetEaseFunction(EaseKind(40));
    EaseFunction negative = TweenUtil::GetEaseFunction(EaseKind(-1));
    EXPECT_EQ(high, negative);
    EXPECT_EQ(high, TweenUtil::GetEaseFunction(EaseKind(40)));
    // Compares function pointers, so the fallback must be the linear function itself and not
    // another one with equal results.
    EXPECT_EQ(high, &LinearEasing::Ease);
    EXPECT_STREQ(EaseKindName(EaseKind(-1)), "Linear");
}

TEST(EaseFunctions, AddScaledDoesNotClamp) {
    // The result is start + change * factor for each component. A factor of 1.5 takes the channels
    // past 1, and -0.5 below turns 1 + 2 * -0.5 into 0, so easings that overshoot keep their
    // shape.
    EXPECT_EQ(TweenUtil::AddScaled(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1.5f), Color(1.5f, 1.5f, 1.5f, 1.5f));
    EXPECT_EQ(TweenUtil::AddScaled(Vector2(1, 1), Vector2(2, 0), -0.5f), Vector2(0, 1));
    EXPECT_EQ(TweenUtil::AddScaled(Vector3(0, 0, 0), Vector3(1, 2, 3), 2.0f), Vector3(2, 4, 6));
    EXPECT_EQ(TweenUtil::AddScaled(Vector4(0, 0, 0, 1), Vector4(1, 1, 1, 1), 0.5f), Vector4(0.5f, 0.5f, 0.5f, 1.5f));
}

}  // namespace
}  // namespace game
