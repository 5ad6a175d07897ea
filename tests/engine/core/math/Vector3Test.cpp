/*
 * Checks Vector3 arithmetic, interpolation, rotation and orthonormalisation, with emphasis on
 * input that has no unique answer. Zero, parallel and opposite vectors must give fixed results,
 * because the code falls back to set perpendiculars and not to NaN. Near compares components
 * within a tolerance, and IsOrthonormal is used where the property matters more than the exact
 * vectors. The frame is left-handed, which decides the signs of the cross products and signed
 * angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

using namespace engine;

namespace {

testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Tests unit length and a near-zero dot for one pair, so a basis of three needs three calls.
bool IsOrthonormal(const Vector3& a, const Vector3& b) {
    return std::fabs(a.magnitude() - 1.0f) < 1e-5f && std::fabs(b.magnitude() - 1.0f) < 1e-5f &&
           std::fabs(Vector3::Dot(a, b)) < 1e-5f;
}

TEST(Vector3Test, EqualityIsApproximate) {
    struct Case {
        const char* name;
        Vector3 a, b;
        bool equal;
    };
    // The third row is off by 1e-6 on three axes at once, a distance of about 1.7e-6, which is
    // still within the cut-off.
    const Case cases[] = {
        {"identical", {1, 2, 3}, {1, 2, 3}, true},
        {"1e-6 apart", {1, 2, 3}, {1.000001f, 2, 3}, true},
        {"1e-6 apart on every axis", {0, 0, 0}, {1e-6f, 1e-6f, 1e-6f}, true},
        {"1e-4 apart", {1, 2, 3}, {1, 2.0001f, 3}, false},
        {"just beyond 1e-5", {0, 0, 0}, {0, 0, 1.1e-5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Vector3Test, NormalizedIsZeroBelowTheThreshold) {
    struct Case {
        const char* name;
        Vector3 v;
        Vector3 expected;
    };
    // The threshold itself counts as too short: a length of 1e-5 gives zero.
    const Case cases[] = {
        {"magnitude 1e-6", {1e-6f, 0, 0}, {0, 0, 0}},
        {"magnitude 1e-5 exactly", {0, 1e-5f, 0}, {0, 0, 0}},
        {"magnitude 1e-4", {0, 0, 1e-4f}, {0, 0, 1}},
        {"ordinary", {3, 0, 4}, {0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.v.normalized(), c.expected));
        EXPECT_TRUE(Near(Vector3::Normalize(c.v), c.expected));
        // Normalize changes the vector in place, so it works on a copy and leaves the table's
        // value alone.
        Vector3 v = c.v;
        v.Normalize();
        EXPECT_TRUE(Near(v, c.expected));
    }
}

TEST(Vector3Test, LerpClampsTAndLerpUnclampedExtrapolates) {
    struct Case {
        const char* name;
        float t;
        Vector3 clamped, unclamped;
    };
    const Vector3 a{0, 0, 0}, b{10, 20, -10};
    // Unclamped at t = 1.5 goes half the distance past b, to (15, 30, -15); clamped, it stops at
    // b.
    const Case cases[] = {{"below zero", -0.5f, {0, 0, 0}, {-5, -10, 5}},
                          {"inside", 0.5f, {5, 10, -5}, {5, 10, -5}},
                          {"above one", 1.5f, {10, 20, -10}, {15, 30, -15}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Vector3::Lerp(a, b, c.t), c.clamped));
        EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, c.t), c.unclamped));
    }
}

TEST(Vector3Test, FrameIsLeftHanded) {
    // The three products run through the axes in cyclic order; swapping the operands of one would
    // flip its sign.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(Vector3Test, OrthoNormalizeFallsBackToFixedPerpendiculars) {
    struct Case {
        const char* name;
        Vector3 normal, tangent;
        Vector3 expectedNormal, expectedTangent;
    };
    // The normal keeps its direction and the tangent loses its part along it: (1, 0, 1) against
    // forward leaves (1, 0, 0). When nothing is left, the expected tangent equals up x normal, or
    // right x normal for a vertical normal. A zero normal is replaced by up.
    const Case cases[] = {
        {"ordinary", {0, 0, 2}, {1, 0, 1}, {0, 0, 1}, {1, 0, 0}},
        {"zero tangent, forward normal", {0, 0, 3}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"parallel tangent, right normal", {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, -1}},
        {"antiparallel tangent", {0, 0, 1}, {0, 0, -5}, {0, 0, 1}, {1, 0, 0}},
        {"vertical normal", {0, 2, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"downward normal", {0, -1, 0}, {0, 3, 0}, {0, -1, 0}, {0, 0, -1}},
        {"zero normal", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"zero normal, usable tangent", {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OrthoNormalize writes through both arguments, so it gets copies.
        Vector3 normal = c.normal, tangent = c.tangent;
        Vector3::OrthoNormalize(normal, tangent);
        EXPECT_TRUE(Near(normal, c.expectedNormal));
        EXPECT_TRUE(Near(tangent, c.expectedTangent));
    }
}

TEST(Vector3Test, OrthoNormalizeStaysPerpendicularForNormalsNearlyAlongUp) {
    // For these normals up x normal is only about as long as the tilt. The values lie on both
    // sides of 1e-5, where normalising starts to give zero, so both fallbacks are tried close to
    // the switch.
    for (float tilt : {1e-7f, 1e-6f, 2e-5f, 1e-3f}) {
        SCOPED_TRACE(tilt);
        // A zero tangent forces the fallback, since there is no direction to keep.
        Vector3 normal{tilt, 1, 0}, tangent = Vector3::zero();
        Vector3::OrthoNormalize(normal, tangent);
        EXPECT_TRUE(IsOrthonormal(normal, tangent));
    }
}

TEST(Vector3Test, OrthoNormalizeOfThreeMakesABasis) {
    struct Case {
        const char* name;
        Vector3 normal, tangent, binormal;
    };
    const Case cases[] = {
        {"general", {1, 2, 3}, {-2, 0.5f, 1}, {0.3f, -1, 2}},
        {"degenerate binormal", {0, 0, 1}, {1, 0, 0}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 n = c.normal, t = c.tangent, b = c.binormal;
        Vector3::OrthoNormalize(n, t, b);
        EXPECT_TRUE(IsOrthonormal(n, t));
        EXPECT_TRUE(IsOrthonormal(n, b));
        EXPECT_TRUE(IsOrthonormal(t, b));
    }
    // This binormal lies in the plane of the other two, so nothing remains once their parts are
    // removed. It is then taken as normal x tangent, here (0, 1, 0).
    Vector3 n{0, 0, 1}, t{1, 0, 0}, b{1, 0, 1};
    Vector3::OrthoNormalize(n, t, b);
    EXPECT_TRUE(Near(b, Vector3::Cross(n, t)));
}

TEST(Vector3Test, AnglesAreZeroForZeroVectorsAndSignedByTheAxis) {
    struct Case {
        const char* name;
        Vector3 from, to;
        float angle;
    };
    // Lengths do not matter for the angle, but a vector too short to have a direction gives 0.
    const Case cases[] = {
        {"zero from", {0, 0, 0}, {1, 0, 0}, 0.0f},    {"tiny to", {1, 0, 0}, {1e-9f, 0, 0}, 0.0f},
        {"right angle", {1, 0, 0}, {0, 0, 5}, 90.0f}, {"opposite", {1, 0, 0}, {-2, 0, 0}, 180.0f},
        {"same", {1, 1, 0}, {2, 2, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    }
    // Seen about up, the turn from forward to right is positive, which matches the sense of a
    // positive yaw; swapping the vectors reverses the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f, 1e-3f);
}

TEST(Vector3Test, ProjectionsAndReflection) {
    const Vector3 v{3, 4, 5};
    // The vector projected onto need not be of unit length: dot / squared length is 8 / 4, and
    // twice (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, 3, 0}), {3, 0, 5}));
    // A zero normal removes nothing, so v comes back whole; dividing by its squared length would
    // give NaN.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::zero()), v));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
}

TEST(Vector3Test, ClampMagnitudeAndMoveTowardsLimitLength) {
    // The length of 50 is cut to 5 with the direction kept. The next call is already under its
    // limit and is left unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 3, 4}, 10), {0, 3, 4}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4}));
    // The limit of 40 is more than the distance of 10, so the move ends on the target.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 40), {0, 0, 10}));
}

TEST(Vector3Test, RotateTowardsLimitsAngleAndLength) {
    struct Case {
        const char* name;
        Vector3 current, target;
        float maxRadians, maxMagnitude;
        Vector3 expected;
    };
    const float quarter = Mathf::PI / 2;
    // The turn is limited in radians and the change of length separately. In the second row 10
    // radians are more than the quarter turn needed, so the direction arrives, while the length
    // goes from 1 towards 3 by at most 1 and stops at 2. Opposite vectors define no plane to turn
    // in, so that row passes through right.
    const Case cases[] = {
        {"limited turn", {0, 0, 1}, {1, 0, 0}, quarter / 2, 0, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
        {"reaches target direction", {0, 0, 1}, {3, 0, 0}, 10, 1, {2, 0, 0}},
        {"opposite turns by the fallback perpendicular", {0, 0, 1}, {0, 0, -1}, quarter, 0, {1, 0, 0}},
        {"parallel only changes length", {0, 0, 1}, {0, 0, 5}, 1, 2, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Vector3::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), c.expected));
    }
}

TEST(Vector3Test, SlerpTurnsDirectionAndInterpolatesLength) {
    // Length and direction are interpolated apart: halfway between lengths 1 and 3 is 2, at 45
    // degrees. A straight blend would give (1.5, 0, 0.5), which is shorter and closer to the
    // target.
    Vector3 half = Vector3::Slerp({0, 0, 1}, {3, 0, 0}, 0.5f);
    EXPECT_NEAR(half.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, {1, 0, 0}), 45.0f, 1e-3f);
    EXPECT_TRUE(Near(Vector3::Slerp({0, 0, 1}, {1, 0, 0}, 2.0f), {1, 0, 0}));
    // Twice the quarter turn from forward to right ends at back; the clamped call above stops at
    // right.
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped({0, 0, 1}, {1, 0, 0}, 2.0f), {0, 0, -1}));
    EXPECT_TRUE(Near(Vector3::Slerp({0, 0, 1}, {0, 0, -1}, 0.5f), {1, 0, 0}));
}

TEST(Vector3Test, SmoothDampReachesTheTargetWithoutPassingIt) {
    Vector3 position{0, 0, 0}, velocity{0, 0, 0};
    const Vector3 target{3, -4, 0};
    for (int frame = 0; frame < 300; ++frame) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.2f, Mathf::Infinity, 0.02f);
        // The start is the origin, so the dot begins at -25 and would become positive if the
        // position overshot the target. The small margin allows for rounding.
        ASSERT_LE(Vector3::Dot(position - target, target), 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(position, target);
}

TEST(Vector3Test, ConvertsToAndFromTheOtherVectors) {
    Vector3 fromVector2 = Vector2(1, 2);
    EXPECT_EQ(fromVector2.z, 0.0f);
    Vector2 dropped = Vector3(1, 2, 3);
    EXPECT_EQ(dropped, Vector2(1, 2));
    Vector4 widened = Vector3(1, 2, 3);
    EXPECT_EQ(widened.w, 0.0f);
    // Built directly from the Vector4, whose w of 4 is dropped; widening the other way fills w
    // with 0.
    Vector3 narrowed(Vector4(1, 2, 3, 4));
    EXPECT_EQ(narrowed, Vector3(1, 2, 3));
}

TEST(Vector3Test, IndexOutOfRangeThrows) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[2], 3.0f);
    // One past the last component and a negative index must both throw, so a bad index does not
    // read outside the vector.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
}

}  // namespace
