/*
 * Pins down how Vector4 behaves at its edges: nearly equal values, nearly zero lengths, missing or
 * extra components, and a factor below zero.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Vector4.h"

using namespace engine;

namespace {

TEST(Vector4Test, EqualityIsApproximateAndNormalizedHasAThreshold) {
    // Floats near 4 are about 4.8e-7 apart, so these two values really differ and only the
    // tolerance makes them equal.
    EXPECT_EQ(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.000001f));
    EXPECT_NE(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.0001f));
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero());
    EXPECT_EQ(Vector4(0, 0, 0, 1e-4f).normalized(), Vector4(0, 0, 0, 1));
}

TEST(Vector4Test, ConversionsFillWithZerosAndDropExtras) {
    Vector4 fromVector3 = Vector3(1, 2, 3);
    EXPECT_EQ(fromVector3, Vector4(1, 2, 3, 0));
    Vector4 fromVector2 = Vector2(1, 2);
    EXPECT_EQ(fromVector2, Vector4(1, 2, 0, 0));
    Vector3 toVector3 = Vector4(1, 2, 3, 4);
    EXPECT_EQ(toVector3, Vector3(1, 2, 3));
    Vector2 toVector2 = Vector4(1, 2, 3, 4);
    EXPECT_EQ(toVector2, Vector2(1, 2));
}

TEST(Vector4Test, ProjectAndLerp) {
    // The dot product 8 over the squared length 4 gives 2, and 2 times the target is (0, 0, 0, 4).
    EXPECT_EQ(Vector4::Project({1, 2, 3, 4}, {0, 0, 0, 2}), Vector4(0, 0, 0, 4));
    EXPECT_EQ(Vector4::Project({1, 2, 3, 4}, Vector4::zero()), Vector4::zero());
    EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {4, 4, 4, 4}, -1.0f), Vector4::zero());
    EXPECT_EQ(Vector4::LerpUnclamped({0, 0, 0, 0}, {4, 4, 4, 4}, -1.0f), Vector4(-4, -4, -4, -4));
}

}  // namespace
