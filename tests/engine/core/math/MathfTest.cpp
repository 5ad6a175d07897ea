/*
 * Pins down the scalar math helpers at the places where plausible implementations differ: ties in
 * rounding, signed zero, denormals, empty or reversed ranges, negative input, angles across 0 and
 * integer overflow. Most tests walk a table of inputs and expected results, with SCOPED_TRACE
 * naming the failing row. The damping tests differ in that they feed position and velocity from
 * one call into the next or look at the velocity written back. Results meant to be exact use
 * EXPECT_EQ, the others a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Mathf.h"

using namespace engine;

namespace {

TEST(MathfTest, RoundingGoesHalfToEven) {
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    // Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 rounds up. 0.49999997f is
    // the largest float below one half; floor(x + 0.5) would get it wrong, because that sum rounds
    // to 1. 16777216 is 2^24, beyond which floats can no longer hold every integer.
    const Case cases[] = {
        {"half up to even", 0.5f, 0.0f},
        {"one and a half", 1.5f, 2.0f},
        {"two and a half", 2.5f, 2.0f},
        {"minus half", -0.5f, -0.0f},
        {"minus one and a half", -1.5f, -2.0f},
        {"minus two and a half", -2.5f, -2.0f},
        {"below half", 0.49999997f, 0.0f},
        {"above half", 0.50000006f, 1.0f},
        {"large integral", 16777216.0f, 16777216.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -0.0f and 0.0f compare equal here, so the sign of a rounded zero is not checked.
        EXPECT_EQ(Mathf::Round(c.value), c.expected);
        EXPECT_EQ(Mathf::RoundToInt(c.value), int(c.expected));
    }
}

TEST(MathfTest, CeilAndFloorToIntGoTowardsTheirSide) {
    struct Case {
        float value;
        int ceil, floor;
    };
    // The -1.2 row separates flooring from a plain cast to int, which would give -1 rather than
    // -2.
    const Case cases[] = {{1.2f, 2, 1}, {-1.2f, -1, -2}, {3.0f, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
    }
}

TEST(MathfTest, SignOfZeroIsPositive) {
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    // Negative zero counts as positive, so the sign has to come from a comparison with 0 and not
    // from the sign bit. The last row also needs denormals to be kept: flushed to zero, -Epsilon
    // would return 1.
    const Case cases[] = {{"zero", 0.0f, 1.0f},
                          {"negative zero", -0.0f, 1.0f},
                          {"positive", 3.0f, 1.0f},
                          {"negative", -3.0f, -1.0f},
                          {"smallest negative", -Mathf::Epsilon, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mathf::Sign(c.value), c.expected);
    }
}

TEST(MathfTest, EpsilonIsTheSmallestDenormalAndIsNotFlushed) {
    // Volatile makes the reads and the division happen at run time, under the processor's actual
    // denormal mode, instead of being folded by the compiler.
    volatile float epsilon = Mathf::Epsilon;
    EXPECT_GT(epsilon, 0.0f);
    // No float lies between this value and 0, and the exact half is a tie that rounds to the even
    // 0.
    EXPECT_EQ(epsilon / 2.0f, 0.0f);
    EXPECT_LT(epsilon, std::numeric_limits<float>::min());
}

TEST(MathfTest, LerpClampsTButLerpUnclampedDoesNot) {
    struct Case {
        const char* name;
        float t;
        float clamped, unclamped;
    };
    // With t = -0.5 the line from 10 to 20 continues down to 10 - 5 = 5, and with t = 2 it reaches
    // 30.
    const Case cases[] = {
        {"below zero", -0.5f, 10.0f, 5.0f}, {"inside", 0.25f, 12.5f, 12.5f}, {"above one", 2.0f, 20.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, c.t), c.clamped);
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, c.t), c.unclamped);
    }
}

TEST(MathfTest, InverseLerpIsClampedAndZeroForAnEmptyRange) {
    struct Case {
        const char* name;
        float a, b, value;
        float expected;
    };
    // A reversed range works because both differences change sign: (12.5 - 20) / (10 - 20) = 0.75.
    // An empty range has a zero divisor and must give 0, not NaN or the clamped 1.
    const Case cases[] = {
        {"inside", 10.0f, 20.0f, 15.0f, 0.5f},        {"below", 10.0f, 20.0f, 0.0f, 0.0f},
        {"above", 10.0f, 20.0f, 40.0f, 1.0f},         {"reversed range", 20.0f, 10.0f, 12.5f, 0.75f},
        {"empty range at a", 5.0f, 5.0f, 5.0f, 0.0f}, {"empty range elsewhere", 5.0f, 5.0f, 9.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.value), c.expected);
    }
}

TEST(MathfTest, ClampTestsMinBeforeMax) {
    struct Case {
        const char* name;
        float value, min, max;
        float expected;
    };
    const Case cases[] = {
        {"inside", 5.0f, 0.0f, 10.0f, 5.0f},
        {"below", -1.0f, 0.0f, 10.0f, 0.0f},
        {"above", 11.0f, 0.0f, 10.0f, 10.0f},
        // With min > max: below min takes min, otherwise above max takes max.
        {"inverted, below both", 0.0f, 10.0f, 5.0f, 10.0f},
        {"inverted, between", 7.0f, 10.0f, 5.0f, 10.0f},
        {"inverted, above both", 12.0f, 10.0f, 5.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mathf::Clamp(c.value, c.min, c.max), c.expected);
        // The int overload runs on the same table. Its values are whole numbers, so the casts lose
        // nothing.
        EXPECT_EQ(Mathf::Clamp(int(c.value), int(c.min), int(c.max)), int(c.expected));
    }
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(MathfTest, ApproximatelyIsRelativeWithAnAbsoluteFloorNearZero) {
    struct Case {
        const char* name;
        float a, b;
        bool expected;
    };
    // Near 1 the tolerance scales with the operands: one ulp, about 1.2e-7, passes and 1e-5 does
    // not. Next to 0 a relative tolerance would vanish, so a floor of eight denormals takes over,
    // and it is exclusive: 7 pass, 8 fail.
    const Case cases[] = {
        {"equal", 1.0f, 1.0f, true},
        {"one ulp apart at 1", 1.0f, std::nextafter(1.0f, 2.0f), true},
        {"a part in ten million", 1000000.0f, 1000000.1f, true},
        {"a part in a hundred thousand", 1.0f, 1.00001f, false},
        {"relative at large scale", 1e20f, 1.0000001e20f, true},
        {"zero and a few denormals", 0.0f, 7.0f * Mathf::Epsilon, true},
        {"zero and eight denormals", 0.0f, 8.0f * Mathf::Epsilon, false},
        {"zero and 1e-30", 0.0f, 1e-30f, false},
        {"opposite signs", -1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
        // Swapping the arguments must not change the answer, so the scale has to depend on both
        // operands alike.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
    }
}

TEST(MathfTest, RepeatPingPongAndDeltaAngleWrap) {
    struct Case {
        const char* name;
        float (*f)(float, float);
        float a, b;
        float expected;
    };
    // Repeat keeps results in the range from 0 up to the length even for negative input: -0.5
    // becomes 2.5, where fmod would return -0.5. PingPong with length 3 has a period of 6, so 4
    // comes back as 6 - 4 = 2 and 7 as 1. DeltaAngle removes whole turns, 725 - 720 = 5, and
    // resolves the half turn to +180.
    const Case cases[] = {
        {"repeat inside", Mathf::Repeat, 2.5f, 3.0f, 2.5f},
        {"repeat past length", Mathf::Repeat, 7.5f, 3.0f, 1.5f},
        {"repeat negative", Mathf::Repeat, -0.5f, 3.0f, 2.5f},
        {"ping-pong rising", Mathf::PingPong, 1.0f, 3.0f, 1.0f},
        {"ping-pong falling", Mathf::PingPong, 4.0f, 3.0f, 2.0f},
        {"ping-pong second rise", Mathf::PingPong, 7.0f, 3.0f, 1.0f},
        {"ping-pong negative", Mathf::PingPong, -1.0f, 3.0f, 1.0f},
        {"delta angle across zero", Mathf::DeltaAngle, 350.0f, 10.0f, 20.0f},
        {"delta angle backwards", Mathf::DeltaAngle, 10.0f, 350.0f, -20.0f},
        {"delta angle half turn is positive", Mathf::DeltaAngle, 0.0f, 180.0f, 180.0f},
        {"delta angle several turns", Mathf::DeltaAngle, 0.0f, 725.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.f(c.a, c.b), c.expected, 1e-4f);
    }
}

TEST(MathfTest, AngleFunctionsTakeTheShortWayRound) {
    // The difference is +20 degrees, so halfway is 360; the result is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    // Here t is clamped to 1 and the short way is -20, which ends at -10, the same direction as
    // 350.
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step of 50 exceeds the gap of 20, so the result is the target as passed in, 10 and not
    // 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f);
}

TEST(MathfTest, MoveTowardsStopsAtTheTarget) {
    struct Case {
        const char* name;
        float current, target, maxDelta;
        float expected;
    };
    // The stop applies only when the gap is no larger than maxDelta. A negative delta never meets
    // that, so the value walks away from the target: 0 - 3 = -3.
    const Case cases[] = {{"step up", 0.0f, 10.0f, 3.0f, 3.0f},
                          {"step down", 0.0f, -10.0f, 3.0f, -3.0f},
                          {"within reach", 9.0f, 10.0f, 3.0f, 10.0f},
                          {"negative delta moves away", 0.0f, 10.0f, -3.0f, -3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(MathfTest, SmoothStepEasesAndClamps) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // This is the curve 3t² - 2t³ at t = 0.25: 0.1875 - 0.03125 = 0.15625, scaled by 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 10.0f * (3 * 0.0625f - 2 * 0.015625f));
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndRespectsMaxSpeed) {
    struct Case {
        const char* name;
        float maxSpeed;
    };
    const Case cases[] = {{"no speed limit", Mathf::Infinity}, {"speed limit", 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Velocity is passed by reference and carries the motion from frame to frame, so it must
        // live outside the loop. 500 frames of 0.02 s make 10 s; at a speed of 2 the distance of
        // 10 takes about 5 s, which leaves time to settle.
        float position = 0.0f, velocity = 0.0f;
        const float dt = 0.02f;
        for (int frame = 0; frame < 500; ++frame) {
            float previous = position;
            position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, c.maxSpeed, dt);
            // ASSERT ends the test at the first bad frame, instead of reporting each later frame
            // as well.
            ASSERT_LE(position, 10.0f) << "frame " << frame;
            ASSERT_GE(position, previous) << "frame " << frame;
            // The limit bounds the distance the spring pulls from, so steps
            // stay within a small factor of maxSpeed * dt.
            if (c.maxSpeed != Mathf::Infinity) {
                ASSERT_LE(position - previous, 2.0f * c.maxSpeed * dt);
            }
        }
        EXPECT_NEAR(position, 10.0f, 1e-3f);
    }
}

TEST(MathfTest, SmoothDampAtRestOnThePausedTargetStaysFinite) {
    float velocity = 0.0f;
    // With a time step of 0, a velocity computed as distance over time would be 0 / 0. A NaN would
    // fail the exact comparisons below, since it equals nothing.
    float position = Mathf::SmoothDamp(4.0f, 4.0f, velocity, 0.3f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(position, 4.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfTest, SmoothDampAngleGoesTheShortWay) {
    float angle = 350.0f, velocity = 0.0f;
    angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    // The short way from 350 to 10 leads up through 360, so the first step must raise the angle;
    // the long way would lower it.
    EXPECT_GT(angle, 350.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int value;
        int next, closest;
        bool isPower;
    };
    // 5 is closer to 4 than to 8, while 6 is equally far from both and goes up. Zero needs its own
    // check, since the usual test n & (n - 1) == 0 would accept it. Above 2^30 the next power,
    // 2^31, does not fit an int, so the result is 0, although the closest power still exists.
    const Case cases[] = {
        {0, 0, 0, false},
        {1, 1, 1, true},
        {2, 2, 2, true},
        {3, 4, 4, false},
        {5, 8, 4, false},
        {6, 8, 8, false},
        {7, 8, 8, false},
        {1000, 1024, 1024, false},
        {1024, 1024, 1024, true},
        {-4, 0, 0, false},
        {(1 << 30) + 1, 0, 1 << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
    }
}

TEST(MathfTest, MinAndMaxOfListsGiveZeroWhenEmpty) {
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, -1, 7}), 7);
    // Bare braces would not say whether float or int is meant, so the list type is spelled out.
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
}

TEST(MathfTest, PerlinNoiseIsDeterministicContinuousAndInRange) {
    float previous = Mathf::PerlinNoise(0.0f, 3.7f);
    for (int i = 1; i <= 2000; ++i) {
        // x runs from -6.99 to 13, which covers negative coordinates and many cell borders, where
        // a faulty noise function would jump.
        float x = float(i) * 0.01f - 7.0f;
        float n = Mathf::PerlinNoise(x, 3.7f);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        ASSERT_EQ(n, Mathf::PerlinNoise(x, 3.7f));
        // The first sample has no neighbour to compare with: previous still holds the value at x =
        // 0, while x starts at -6.99.
        if (i > 1) {
            ASSERT_LT(std::fabs(n - previous), 0.05f) << "at x = " << x;
        }
        previous = n;
    }
    // At whole-number coordinates gradient noise is 0, which maps to the middle of the 0 to 1
    // range.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, -2.0f), 0.5f);
    // Not constant: some variety across a few cells.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 100; ++i) {
        float n = Mathf::PerlinNoise(float(i) * 0.37f, float(i) * 0.11f);
        lo = std::fmin(lo, n);
        hi = std::fmax(hi, n);
    }
    EXPECT_GT(hi - lo, 0.3f);
}

TEST(MathfTest, GammaAndLinearSpaceAreInverseSrgbCurves) {
    struct Case {
        float gamma, linear;
    };
    // 0.04 lies on the straight part of the sRGB curve near black, where the value is divided by
    // 12.92; 0.5 lies on the power part. Both branches are therefore covered, together with the
    // two end points.
    const Case cases[] = {{0.0f, 0.0f}, {0.04f, 0.04f / 12.92f}, {0.5f, 0.21404114f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamma);
        EXPECT_NEAR(Mathf::GammaToLinearSpace(c.gamma), c.linear, 1e-6f);
        EXPECT_NEAR(Mathf::LinearToGammaSpace(c.linear), c.gamma, 1e-5f);
    }
}

TEST(MathfTest, GammaShapesMagnitudeAndKeepsSign) {
    // The magnitude is shaped as (|value| / absmax)^gamma * absmax with the sign put back. Above
    // absmax the value passes unchanged: 3 stays 3 and does not become 9.
    EXPECT_FLOAT_EQ(Mathf::Gamma(0.5f, 1.0f, 2.0f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::Gamma(-0.5f, 1.0f, 2.0f), -0.25f);
    EXPECT_FLOAT_EQ(Mathf::Gamma(3.0f, 1.0f, 2.0f), 3.0f);
}

}  // namespace
