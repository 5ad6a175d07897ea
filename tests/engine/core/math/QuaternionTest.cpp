/*
 * Checks that Quaternion's ways of building, combining, interpolating and reading rotations agree
 * with each other and with hand-picked directions. Rotations are compared in two ways: Near looks
 * at where a vector ends up, while SameRotation compares the quaternions and accepts either sign.
 * ComposedZXY builds the reference for Euler angles out of three AngleAxis turns. Angles are in
 * degrees, and degenerate input such as zero vectors, opposite directions and gimbal lock has a
 * fixed expected result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Quaternion.h"

using namespace engine;

namespace {

// Compares component by component, so the tolerance is independent of the vector's length.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Same rotation, whichever sign the quaternion has.
testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f) {
    // Holds for unit quaternions, whose dot is the cosine of half the angle between them. At the
    // default tolerance that half angle is about 0.26 degrees, so rotations up to about half a
    // degree apart pass as the same.
    if (1.0f - std::fabs(Quaternion::Dot(a, b)) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " and " << b << " are different rotations";
}

// The rightmost factor acts first, so this rolls about Z, then pitches about X, then yaws about Y.
Quaternion ComposedZXY(float x, float y, float z) {
    return Quaternion::AngleAxis(y, Vector3::up()) * Quaternion::AngleAxis(x, Vector3::right()) *
           Quaternion::AngleAxis(z, Vector3::forward());
}

TEST(QuaternionTest, DefaultIsZeroNotIdentity) {
    Quaternion q;
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.w, 0.0f);
    EXPECT_EQ(Quaternion::identity().w, 1.0f);
}

TEST(QuaternionTest, EulerRotatesAboutZThenXThenY) {
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 v;
        Vector3 expected;
    };
    // The last three rows tell the orders apart. For {90, 90, 0}, pitching first sends forward to
    // down, which the yaw leaves alone; yawing first would send it to right, which the pitch
    // leaves alone.
    const Case cases[] = {
        {"yaw turns forward to right", {0, 90, 0}, Vector3::forward(), Vector3::right()},
        {"pitch tilts forward down", {90, 0, 0}, Vector3::forward(), Vector3::down()},
        {"roll turns right to up", {0, 0, 90}, Vector3::right(), Vector3::up()},
        {"X before Y", {90, 90, 0}, Vector3::forward(), Vector3::down()},
        {"Z before X", {90, 0, 90}, Vector3::right(), Vector3::forward()},
        {"Z before Y", {0, 90, 90}, Vector3::right(), Vector3::up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.expected));
    }
}

TEST(QuaternionTest, EulerEqualsAngleAxisComposedInZXYOrder) {
    const Vector3 angles[] = {{30, 45, 60}, {-70, 200, 10}, {90, 90, 0}, {179, -91, 359}, {0, 0, 0}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(testing::Message() << e);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), ComposedZXY(e.x, e.y, e.z)));
        // Rotating a vector checks the product with a vector as well. The tolerance is wider
        // because this vector is about 3.7 long, which scales up rounding errors.
        EXPECT_TRUE(
            Near(Quaternion::Euler(e) * Vector3(1, 2, 3), ComposedZXY(e.x, e.y, e.z) * Vector3(1, 2, 3), 1e-4f));
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 expected;
    };
    // Pitches here lie between -90 and 90, where the angles can come back as given apart from
    // whole turns. A pitch beyond that has an equal form inside the range: {100, 20, 30} is the
    // same rotation as {80, 200, 210}.
    const Case cases[] = {
        {"ordinary", {10, 20, 30}, {10, 20, 30}},
        {"negative angles wrap", {-10, -20, -30}, {350, 340, 330}},
        {"whole turns drop", {45, 360, 720}, {45, 0, 0}},
        {"large yaw and roll", {80, 190, 350}, {80, 190, 350}},
        {"identity", {0, 0, 0}, {0, 0, 0}},
        {"gimbal lock reports no roll", {90, 30, 0}, {90, 30, 0}},
        {"gimbal lock, looking up", {-90, 45, 0}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 e = Quaternion::Euler(c.euler).eulerAngles();
        // The tolerance is in degrees. Floats near 350 are about 3e-5 apart, so the default of
        // 1e-5 would be finer than the values themselves.
        EXPECT_TRUE(Near(e, c.expected, 2e-3f));
    }
}

TEST(QuaternionTest, EulerAnglesReproduceTheRotationAndStayInRange) {
    // These angles need not come back unchanged, so the rotation is compared instead. At pitch 90
    // yaw and roll turn about the same axis: {90, 30, 40} equals {90, 350, 0}.
    const Vector3 angles[] = {{100, 20, 30},        {90, 30, 40},     {-90, 10, 70},
                              {89.99f, 5, 5},       {270.001f, 0, 0}, {-1e-4f, -1e-4f, -1e-4f},
                              {0.3f, 179.9f, -0.2f}};
    for (const Vector3& a : angles) {
        SCOPED_TRACE(testing::Message() << a);
        Quaternion q = Quaternion::Euler(a);
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper end is excluded. Adding 360 to a tiny negative angle can round to 360
            // itself in float, which this would catch.
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
        Quaternion set = Quaternion::identity();
        set.set_eulerAngles(e);
        EXPECT_TRUE(SameRotation(set, q));
    }
}

TEST(QuaternionTest, LerpAndSlerpClampT) {
    struct Case {
        const char* name;
        float t;
        float clampedAngle, unclampedAngle;
    };
    const Quaternion from = Quaternion::identity(), to = Quaternion::AngleAxis(90, Vector3::up());
    const Case cases[] = {{"below zero", -0.5f, 0, 45}, {"inside", 0.5f, 45, 45}, {"above one", 1.5f, 90, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(from, to, c.t), from), c.clampedAngle, 1e-2f);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(from, to, c.t), from), c.clampedAngle, 1e-2f);
        // Angle is unsigned, so going 45 degrees backwards at t = -0.5 reads as 45.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::SlerpUnclamped(from, to, c.t), from), c.unclampedAngle, 1e-2f);
        // Checked for unit length but not for angle, since a normalised straight blend does not
        // turn at a constant rate: at t = 1.5 it would be near 124 degrees, not 135.
        Quaternion lerped = Quaternion::LerpUnclamped(from, to, c.t);
        EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-5f);
    }
}

TEST(QuaternionTest, InterpolationTakesTheShortWayForNegatedTargets) {
    const Quaternion from = Quaternion::identity(), to = Quaternion::AngleAxis(60, Vector3::up());
    const Quaternion negated(-to.x, -to.y, -to.z, -to.w);
    // The negated target is the same 60 degree turn with a negative dot. Without a sign flip the
    // path would cover 300 degrees and its midpoint would read 150 instead of 30.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(from, negated, 0.5f), from), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(from, negated, 0.5f), from), 30.0f, 1e-2f);
}

TEST(QuaternionTest, EqualityUsesTheSignedDotAndAngleIgnoresSign) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_TRUE(q == q);
    EXPECT_FALSE(q == negated);
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    // One degree of roll lowers the dot by about 3.8e-5, enough to differ; the 0.1 degree below
    // lowers it by about 3.8e-7, which is not.
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    // Below the dot threshold (about 0.16 degrees) rotations count as equal.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.1f));
    // Angle gives exactly 0 for rotations that count as equal, not the 0.1 degrees between them.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion::Euler(10, 20, 30.1f)), 0.0f);
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUp) {
    struct Case {
        const char* name;
        Vector3 forward, up;
        Quaternion expected;
    };
    const Case cases[] = {
        {"forward", Vector3::forward(), Vector3::up(), Quaternion::identity()},
        {"right", {5, 0, 0}, Vector3::up(), Quaternion::Euler(0, 90, 0)},
        {"zero forward gives identity", Vector3::zero(), Vector3::up(), Quaternion::identity()},
        {"forward along up: shortest turn from forward", Vector3::up(), Vector3::up(), Quaternion::Euler(-90, 0, 0)},
        {"rolled", Vector3::forward(), Vector3::right(), Quaternion::Euler(0, 0, -90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), c.expected));
    }
    Quaternion q = Quaternion::LookRotation({1, 1, 1}, Vector3::up());
    EXPECT_TRUE(Near(q * Vector3::forward(), Vector3(1, 1, 1).normalized()));
    // Forward and up are not perpendicular here, so forward is matched exactly and up as nearly as
    // possible: right stays horizontal and the rotated up still leans upwards.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(q * Vector3::up(), Vector3::up()), 0.0f);
}

TEST(QuaternionTest, FromToRotationTurnsFromOntoTo) {
    struct Case {
        const char* name;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"perpendicular", Vector3::forward(), Vector3::right()},
        {"general, unnormalised", {1, 2, 3}, {-4, 0.5f, 2}},
        {"same", {0, 2, 0}, {0, 5, 0}},
        {"tiny angle", {1, 0, 0}, {1, 1e-3f, 0}},
        {"opposite", {0, 0, 2}, {0, 0, -1}},
        {"opposite, vertical", Vector3::up(), Vector3::down()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both vectors are normalised for the comparison because the rotation carries over
        // direction and not length. Opposite vectors have a zero cross product, so those rows
        // depend on a fallback axis.
        EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized()));
    }
    // Half a turn about the fallback perpendicular: right for forward.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(), Vector3::down()));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(33, -71, 140);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}, 1e-5f));
    // The zero quaternion has no inverse and gives zero back. A division by its squared length
    // would give NaN, which fails this comparison.
    Quaternion zero = Quaternion::Inverse(Quaternion());
    EXPECT_EQ(Quaternion::Dot(zero, zero), 0.0f);
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
    const Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near((a * b) * Vector3::forward(), a * (b * Vector3::forward())));
    // Pitch takes forward to down and the yaw leaves it there; the other order would end at right.
    EXPECT_TRUE(Near((a * b) * Vector3::forward(), Vector3::down()));
}

TEST(QuaternionTest, AngleAxisRoundTrips) {
    struct Case {
        const char* name;
        float angle;
        Vector3 axis;
        float expectedAngle;
        Vector3 expectedAxis;
    };
    // A zero angle or a zero axis gives the identity, which holds no axis, so right is reported.
    // Angles past 180 are kept and not turned into a shorter turn about the opposite axis: 270 has
    // w = cos(135), and the negative sign preserves it.
    const Case cases[] = {
        {"ordinary", 120, {2, 0, 0}, 120, {1, 0, 0}},
        {"diagonal", 45, {1, 1, 0}, 45, Vector3(1, 1, 0).normalized()},
        {"identity", 0, {0, 1, 0}, 0, Vector3::right()},
        {"zero axis", 50, {0, 0, 0}, 0, Vector3::right()},
        {"beyond a half turn", 270, {0, 1, 0}, 270, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float angle;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.expectedAngle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.expectedAxis));
    }
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion from = Quaternion::identity(), to = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 30), from), 30.0f, 1e-2f);
    // The step of 120 exceeds the 90 degrees left, so the result stops at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 120), to));
}

TEST(QuaternionTest, NormalizeOfZeroIsIdentity) {
    EXPECT_TRUE(SameRotation(Quaternion().normalized(), Quaternion::identity()));
    Quaternion q(0, 0, 0, 3);
    q.Normalize();
    EXPECT_FLOAT_EQ(q.w, 1.0f);
}

}  // namespace
