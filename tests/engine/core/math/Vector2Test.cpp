/*
 * Checks Vector2 arithmetic, angles, damping and conversion to and from Vector3. Equality between
 * vectors is itself approximate, with a cut-off near 1e-5, so EXPECT_EQ on vectors tolerates small
 * rounding errors. Near is used where a test states its own per-component tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

using namespace engine;

namespace {

testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

TEST(Vector2Test, EqualityIsApproximate) {
    struct Case {
        const char* name;
        Vector2 a, b;
        bool equal;
    };
    // The last row lies just past the cut-off; together with the 1e-6 row it brackets the
    // threshold.
    const Case cases[] = {
        {"identical", {1, 2}, {1, 2}, true},
        {"1e-6 apart", {1, 2}, {1, 2.000001f}, true},
        {"1e-4 apart", {1, 2}, {1.0001f, 2}, false},
        {"just beyond 1e-5", {0, 0}, {1.1e-5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Vector2Test, NormalizedIsZeroBelowTheThreshold) {
    struct Case {
        const char* name;
        Vector2 v;
        Vector2 expected;
    };
    // Very short vectors become zero instead of having their rounding noise blown up into a
    // direction.
    const Case cases[] = {{"magnitude 1e-6", {0, 1e-6f}, {0, 0}},
                          {"magnitude 1e-4", {1e-4f, 0}, {1, 0}},
                          {"ordinary", {-3, 4}, {-0.6f, 0.8f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.v.normalized(), c.expected));
    }
}

TEST(Vector2Test, SignedAngleIsPositiveCounterClockwise) {
    struct Case {
        const char* name;
        Vector2 from, to;
        float expected;
    };
    const Case cases[] = {{"quarter turn left", {1, 0}, {0, 1}, 90.0f},
                          {"quarter turn right", {1, 0}, {0, -1}, -90.0f},
                          {"opposite", {1, 0}, {-1, 0}, 180.0f},
                          {"zero vector", {0, 0}, {0, 1}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.expected, 1e-3f);
        // Angle drops the sign, so both quarter turns give 90.
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), std::fabs(c.expected), 1e-3f);
    }
}

TEST(Vector2Test, ComponentwiseOperatorsAndPerpendicular) {
    EXPECT_EQ(Vector2(2, 3) * Vector2(4, 5), Vector2(8, 15));
    EXPECT_EQ(Vector2(8, 15) / Vector2(4, 5), Vector2(2, 3));
    EXPECT_EQ(Vector2::Perpendicular({1, 0}), Vector2(0, 1));
    EXPECT_EQ(Vector2::Reflect({1, -1}, {0, 1}), Vector2(1, 1));
    // t is clamped to 1, so 3 gives the end point and not (30, 30).
    EXPECT_TRUE(Near(Vector2::Lerp({0, 0}, {10, 10}, 3.0f), {10, 10}));
}

TEST(Vector2Test, SmoothDampReachesTheTargetWithoutPassingIt) {
    Vector2 position{0, 0}, velocity{0, 0};
    const Vector2 target{-2, 5};
    for (int frame = 0; frame < 300; ++frame) {
        // velocity is updated by the call and must be carried from frame to frame. The 300 steps
        // of 0.02 cover 6 seconds, 30 times the smoothing time.
        position = Vector2::SmoothDamp(position, target, velocity, 0.2f, Mathf::Infinity, 0.02f);
        // The start is the origin, so this dot begins at -29, rises towards 0, and would turn
        // positive once the position passed the target.
        ASSERT_LE(Vector2::Dot(position - target, target), 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(position, target);
}

TEST(Vector2Test, ConvertsWithVector3) {
    Vector2 v = Vector3(1, 2, 3);
    EXPECT_EQ(v, Vector2(1, 2));
    // The z of 3 was dropped on the way to Vector2, so it comes back as 0.
    Vector3 back = v;
    EXPECT_EQ(back, Vector3(1, 2, 0));
}

}  // namespace
