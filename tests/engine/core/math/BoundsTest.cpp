/*
 * Checks an axis-aligned box stored as a center plus half-sizes: how it is built and grown, and
 * how it answers questions about points, boxes and rays. The query tests share one setup, a cube
 * of side 2 around the origin with faces at -1 and 1, so expected values can be worked out by eye.
 * Table rows carry a name that SCOPED_TRACE prints on failure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Bounds.h"

using namespace engine;

namespace {

TEST(BoundsTest, ConstructorTakesSizeAndMinMaxFollow) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    b.SetMinMax({-1, -1, -1}, {1, 3, 5});
    EXPECT_EQ(b.center, Vector3(0, 1, 2));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    // Moving one corner holds the other, so center and extents must both change: x now spans -3 to
    // 1, giving center -1 and half-size 2.
    b.set_min({-3, -1, -1});
    EXPECT_EQ(b.max(), Vector3(1, 3, 5));
}

TEST(BoundsTest, EncapsulateAndExpandGrow) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    b.Encapsulate(Bounds({0, 0, -5}, {1, 1, 1}));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -5.5f));
    // The amount is added to the full size, so each face moves out by half of it: max x goes from
    // 3 to 4.
    b.Expand(2);
    EXPECT_EQ(b.max(), Vector3(4, 2, 2));
}

TEST(BoundsTest, ContainmentIsClosedAndDistancesAreToTheSurface) {
    struct Case {
        const char* name;
        Vector3 point;
        bool contains;
        Vector3 closest;
        float sqrDistance;
    };
    const Bounds b({0, 0, 0}, {2, 2, 2});
    // Squared distance sums the overshoot per axis. For (2, 2, -3) that is 1, 1 and 2, so 1 + 1 +
    // 4 = 6.
    const Case cases[] = {
        {"center", {0, 0, 0}, true, {0, 0, 0}, 0},
        {"on a face", {1, 0, 0}, true, {1, 0, 0}, 0},
        {"on a corner", {1, -1, 1}, true, {1, -1, 1}, 0},
        {"outside a face", {3, 0.5f, 0}, false, {1, 0.5f, 0}, 4},
        {"outside a corner", {2, 2, -3}, false, {1, 1, -1}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b.Contains(c.point), c.contains);
        EXPECT_EQ(b.ClosestPoint(c.point), c.closest);
        EXPECT_FLOAT_EQ(b.SqrDistance(c.point), c.sqrDistance);
    }
}

TEST(BoundsTest, IntersectsIncludesTouching) {
    const Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Intersects(Bounds({1.5f, 0, 0}, {1, 1, 1})));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
}

TEST(BoundsTest, IntersectRay) {
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    const Bounds b({0, 0, 0}, {2, 2, 2});
    // Distance is a length, not a multiple of the given direction: (1, 1, 1) yields sqrt(3), not
    // 1. It refers to the entry face even behind the origin, so a start at z = 0.5 reports -1 -
    // 0.5 = -1.5. The tilted ray reaches z = -1 with x already at 2, outside the cube.
    const Case cases[] = {
        {"head on", Ray({0, 0, -5}, {0, 0, 1}), true, 4},
        {"diagonal to a corner", Ray({-2, -2, -2}, {1, 1, 1}), true, std::sqrt(3.0f)},
        {"pointing away", Ray({0, 0, -5}, {0, 0, -1}), false, 0},
        {"passing beside", Ray({0, 2, -5}, {0, 0, 1}), false, 0},
        {"parallel inside the slab", Ray({0.5f, 0.5f, -5}, {0, 0, 1}), true, 4},
        {"grazing a face", Ray({1, 0, -5}, {0, 0, 1}), true, 4},
        {"from inside: entry behind the origin", Ray({0, 0, 0.5f}, {0, 0, 1}), true, -1.5f},
        {"from a face outward", Ray({0, 0, 1}, {0, 0, 1}), true, -2},
        {"tilted miss", Ray({0, 0, -5}, {0.5f, 0, 1}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd starting value shows that a miss also writes the output, setting it to 0.
        float distance = 123;
        EXPECT_EQ(b.IntersectRay(c.ray, distance), c.hit);
        EXPECT_NEAR(distance, c.distance, 1e-5f);
        EXPECT_EQ(b.IntersectRay(c.ray), c.hit);
    }
}

}  // namespace
