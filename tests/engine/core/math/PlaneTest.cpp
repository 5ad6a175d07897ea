/*
 * Checks Plane mostly against the horizontal plane y = 2, where results can be worked out by hand.
 * A plane is held as a unit normal and a distance equal to -dot(normal, point on the plane), so
 * this one has normal up and distance -2. The tests cover ray hits, construction, point queries,
 * flipping and moving.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Plane.h"

using namespace engine;

namespace {

TEST(PlaneTest, Raycast) {
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    };
    // The plane y = 2, normal up.
    const Plane plane(Vector3::up(), Vector3(0, 2, 0));
    const Case cases[] = {
        {"from below", Ray({0, 0, 0}, {0, 1, 0}), true, 2},
        {"from above", Ray({0, 5, 0}, {0, -1, 0}), true, 3},
        {"slanted", Ray({0, 0, 0}, {1, 1, 0}), true, 2.8284271f},
        {"parallel", Ray({0, 0, 0}, {1, 0, 0}), false, 0},
        {"parallel in the plane", Ray({0, 2, 0}, {0, 0, 1}), false, 0},
        {"plane behind", Ray({0, 0, 0}, {0, -1, 0}), false, -2},
        {"origin on the plane", Ray({0, 2, 0}, {0, 1, 0}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects this value, so the parallel rows prove that Raycast writes 0 to enter
        // even when it returns false.
        float enter = 123;
        EXPECT_EQ(plane.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }
}

TEST(PlaneTest, ConstructorsAgree) {
    const Plane fromPoint(Vector3(0, 3, 0), Vector3(5, 2, -1));
    // The normal is scaled to unit length but the given distance is not: it stays -2 although the
    // normal had length 3.
    const Plane fromDistance(Vector3(0, 3, 0), -2.0f);
    const Plane fromPoints(Vector3(0, 2, 0), Vector3(0, 2, 1), Vector3(1, 2, 0));
    for (const Plane& p : {fromPoint, fromDistance, fromPoints}) {
        EXPECT_EQ(p.normal, Vector3::up());
        EXPECT_FLOAT_EQ(p.distance, -2.0f);
    }
    Plane set;
    // Swapping the last two points reverses the winding and with it the normal.
    set.Set3Points({0, 2, 0}, {1, 2, 0}, {0, 2, 1});
    EXPECT_EQ(set.normal, Vector3::down());
}

TEST(PlaneTest, SidesDistancesAndClosestPoints) {
    const Plane plane(Vector3::up(), Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({4, 5, 6}), 3.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({4, -1, 6}), -3.0f);
    EXPECT_TRUE(plane.GetSide({0, 3, 0}));
    EXPECT_FALSE(plane.GetSide({0, 2, 0}));
    EXPECT_TRUE(plane.SameSide({0, 3, 0}, {9, 9, 9}));
    // A point on the plane counts with the negative side, in line with GetSide above.
    EXPECT_TRUE(plane.SameSide({0, 2, 0}, {0, -9, 0}));
    EXPECT_FALSE(plane.SameSide({0, 3, 0}, {0, 1, 0}));
    EXPECT_EQ(plane.ClosestPointOnPlane({4, 5, 6}), Vector3(4, 2, 6));
}

TEST(PlaneTest, FlipAndTranslateMoveThePlane) {
    Plane plane(Vector3::up(), Vector3(0, 2, 0));
    Plane flipped = plane.flipped();
    EXPECT_EQ(flipped.normal, Vector3::down());
    EXPECT_FLOAT_EQ(flipped.GetDistanceToPoint({0, 5, 0}), -3.0f);
    plane.Translate({7, 1, 0});
    // Movement along the plane has no effect: (7, 1, 0) takes it from y = 2 to y = 3.
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({0, 3, 0}), 0.0f);
    EXPECT_FLOAT_EQ(Plane::Translate(plane, {0, -3, 0}).GetDistanceToPoint({0, 0, 0}), 0.0f);
    plane.Flip();
    EXPECT_EQ(plane.normal, Vector3::down());
}

}  // namespace
