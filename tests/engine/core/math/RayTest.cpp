/*
 * Checks that both ray types normalise their direction, so GetPoint measures true distance: from
 * (1, 1) along (-3, 4), 5 units reach (-2, 5).
 */
#include <gtest/gtest.h>

#include "engine/core/math/Ray.h"
#include "engine/core/math/Ray2D.h"

using namespace engine;

namespace {

TEST(RayTest, ConstructorNormalisesTheDirection) {
    Ray ray({1, 2, 3}, {0, 0, 5});
    EXPECT_EQ(ray.direction, Vector3(0, 0, 1));
    EXPECT_EQ(ray.GetPoint(2), Vector3(1, 2, 5));
    Ray2D ray2D({1, 1}, {-3, 4});
    EXPECT_EQ(ray2D.direction, Vector2(-0.6f, 0.8f));
    EXPECT_EQ(ray2D.GetPoint(5), Vector2(-2, 5));
}

}  // namespace
