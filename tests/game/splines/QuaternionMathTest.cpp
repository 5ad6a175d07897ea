/*
 * Checks the quaternion helpers against values that can be worked out by hand. Log turns a
 * rotation into its axis times half the angle, Exp goes back, and SquadTangent is tested with
 * neighbours for which it must return the middle rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "game/splines/QuaternionMath.h"

using namespace engine;
using game::QuaternionMath;

namespace {

// Compares component by component, so q and its negation count as different although they describe
// the same rotation.
void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

TEST(QuaternionMathTest, ExpAndLogAtTheirEdges) {
    ExpectNear(QuaternionMath::Exp(Vector3(0, 0, 0)), Quaternion(0, 0, 0, 1));
    ExpectNear(QuaternionMath::Log(Quaternion::identity()), Quaternion(0, 0, 0, 0));

    Vector3 axis = Vector3(1, 2, 2).normalized();
    Quaternion q = Quaternion::AngleAxis(80, axis);
    // The logarithm carries half the rotation angle: 80 degrees about the axis gives a vector of
    // 40 degrees, in radians, with w at 0.
    float half = 40 * Mathf::Deg2Rad;
    ExpectNear(QuaternionMath::Log(q), Quaternion(axis.x * half, axis.y * half, axis.z * half, 0));

    // Near sin = 0 the vector is passed on unscaled.
    Vector3 longest(Mathf::PI, 0, 0);
    // With length pi the sine is nearly zero, so a scaled vector would have x near 0; x equal to
    // pi shows that the scaling was skipped. The w part is still the cosine, -1.
    Quaternion atPi = QuaternionMath::Exp(longest);
    EXPECT_FLOAT_EQ(atPi.x, Mathf::PI);
    EXPECT_NEAR(atPi.w, -1.0f, 1e-6);
}

// All the angles stay below 180 degrees, so w, the cosine of half the angle, is positive; at 170
// it is cos 85, about 0.087.
TEST(QuaternionMathTest, ExpUndoesLogForRotationsWithPositiveW) {
    const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0.3f, -0.5f, 0.8f}};
    const float angles[] = {1, 45, 90, 170};
    for (const Vector3& axis : axes) {
        for (float angle : angles) {
            SCOPED_TRACE(angle);
            Quaternion q = Quaternion::AngleAxis(angle, axis);
            Quaternion log = QuaternionMath::Log(q);
            ExpectNear(QuaternionMath::Exp({log.x, log.y, log.z}), q);
        }
    }
}

TEST(QuaternionMathTest, ConjugateNegateAndLengthCorrection) {
    Quaternion q(1, 2, 3, 4);
    ExpectNear(QuaternionMath::Conjugate(q), Quaternion(-1, -2, -3, 4));
    ExpectNear(QuaternionMath::Negate(q), Quaternion(-1, -2, -3, -4));
    // The squared length is 4, so w becomes 2 / 4 = 0.5. The result has length 0.5, not 1: this is
    // no normalisation.
    ExpectNear(QuaternionMath::ScaleByInverseSquaredLength(Quaternion(0, 0, 0, 2)), Quaternion(0, 0, 0, 0.5f));
}

TEST(QuaternionMathTest, SquadTangent) {
    Quaternion p = Quaternion::Euler(10, 20, 30);
    ExpectNear(QuaternionMath::SquadTangent(p, p, p), p);

    // Neighbours placed symmetrically about q along one axis cancel.
    Quaternion q = Quaternion::AngleAxis(30, Vector3::up());
    // The neighbours lie 20 degrees to either side of q, so their logarithms relative to q are
    // opposite and sum to zero, which leaves q unchanged.
    Quaternion before = Quaternion::AngleAxis(10, Vector3::up());
    Quaternion after = Quaternion::AngleAxis(50, Vector3::up());
    ExpectNear(QuaternionMath::SquadTangent(before, q, after), q);
}

}  // namespace
