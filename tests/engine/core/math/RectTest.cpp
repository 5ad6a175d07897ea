/*
 * Checks Rect, which is built from a position and a size, so moving one edge has to recompute the
 * size to hold the opposite edge still. Sizes may be negative; plain Contains and Overlaps then
 * find nothing in these cases, while the allowInverse forms put the ends in order first. The min
 * edges belong to the rect and the max edges do not.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Rect.h"

using namespace engine;

namespace {

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(Rect&);
        Rect expected;
    };
    // Each case starts from Rect(10, 20, 30, 40): x in [10, 40], y in [20, 60].
    const Case cases[] = {
        {"xMin", [](Rect& r) { r.set_xMin(0); }, {0, 20, 40, 40}},
        {"xMax", [](Rect& r) { r.set_xMax(50); }, {10, 20, 40, 40}},
        {"yMin", [](Rect& r) { r.set_yMin(30); }, {10, 30, 30, 30}},
        {"yMax", [](Rect& r) { r.set_yMax(25); }, {10, 20, 30, 5}},
        {"xMin past xMax", [](Rect& r) { r.set_xMin(50); }, {50, 20, -10, 40}},
        {"min",
         [](Rect& r) {
             // Moves both min edges while the max corner stays at (40, 60), so the size grows to
             // 40 by 60.
             r.set_min({0, 0});
         },
         {0, 0, 40, 60}},
        {"max",
         [](Rect& r) {
             // The position stays and the size becomes (20 - 10, 30 - 20).
             r.set_max({20, 30});
         },
         {10, 20, 10, 10}},
        {"center moves, size stays",
         [](Rect& r) {
             // The new position is the centre minus half the size: (0 - 15, 0 - 20).
             r.set_center({0, 0});
         },
         {-15, -20, 30, 40}},
        {"position moves, size stays",
         [](Rect& r) {
             r.set_position({1, 2});
         },
         {1, 2, 30, 40}},
        {"size keeps position",
         [](Rect& r) {
             r.set_size({1, 2});
         },
         {10, 20, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rect for each case, so one setter's effect does not reach the next.
        Rect r(10, 20, 30, 40);
        c.set(r);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(RectTest, ContainsIncludesMinAndExcludesMax) {
    struct Case {
        const char* name;
        Vector2 point;
        bool inside;
    };
    const Rect r(0, 0, 10, 5);
    const Case cases[] = {
        {"min corner", {0, 0}, true},         {"inside", {5, 2}, true},
        {"max x edge", {10, 2}, false},       {"max y edge", {5, 5}, false},
        {"max corner", {10, 5}, false},       {"just below max", {9.999f, 4.999f}, true},
        {"left of min", {-0.001f, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.Contains(c.point), c.inside);
        // The Vector3 form ignores z, so a z of 100 changes nothing.
        EXPECT_EQ(r.Contains(Vector3(c.point.x, c.point.y, 100)), c.inside);
    }
}

TEST(RectTest, ContainsWithAllowInverseHandlesNegativeSizes) {
    struct Case {
        const char* name;
        Rect rect;
        Vector3 point;
        bool plain, allowInverse;
    };
    // The rect {10, 0, -10, 5} covers x from 0 to 10, but its included edge is still the one at x
    // = 10, and the excluded one is x + width = 0. The half-open rule follows the sign of the
    // size.
    const Case cases[] = {
        {"negative width, inside", {10, 0, -10, 5}, {5, 2, 0}, false, true},
        {"negative width, at x (now the max)", {10, 0, -10, 5}, {10, 2, 0}, false, true},
        {"negative width, at x + width (now the min)", {10, 0, -10, 5}, {0, 2, 0}, false, false},
        {"negative height, inside", {0, 5, 10, -5}, {5, 2, 0}, false, true},
        {"positive size behaves as Contains", {0, 0, 10, 5}, {10, 2, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rect.Contains(c.point), c.plain);
        EXPECT_EQ(c.rect.Contains(c.point, true), c.allowInverse);
    }
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    struct Case {
        const char* name;
        Rect a, b;
        bool overlaps, overlapsAllowingInverse;
    };
    // The inverted rect {12, 12, -4, -4} covers 8 to 12 on both axes. Plain Overlaps takes 12 as
    // its min, beyond the other's max of 10; in order, its min is 8 and the two share an area.
    const Case cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, true, true},
        {"sharing an edge", {0, 0, 10, 10}, {10, 0, 10, 10}, false, false},
        {"apart", {0, 0, 1, 1}, {2, 2, 1, 1}, false, false},
        {"one inverted", {0, 0, 10, 10}, {12, 12, -4, -4}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
        EXPECT_EQ(c.a.Overlaps(c.b, true), c.overlapsAllowingInverse);
        // With inverse allowed, the answer must not depend on which rect is asked.
        EXPECT_EQ(c.b.Overlaps(c.a, true), c.overlapsAllowingInverse);
    }
}

TEST(RectTest, NormalizedCoordinatesAreClampedToTheRect) {
    const Rect r = Rect::MinMaxRect(10, 20, 30, 60);
    EXPECT_EQ(r, Rect(10, 20, 20, 40));
    // Halfway along a width of 20 from x = 10 gives 20, and a quarter of a height of 40 from y =
    // 20 gives 30.
    EXPECT_EQ(Rect::NormalizedToPoint(r, {0.5f, 0.25f}), Vector2(20, 30));
    EXPECT_EQ(Rect::NormalizedToPoint(r, {-1, 2}), Vector2(10, 60));
    EXPECT_EQ(Rect::PointToNormalized(r, {20, 30}), Vector2(0.5f, 0.25f));
    EXPECT_EQ(Rect::PointToNormalized(r, {0, 100}), Vector2(0, 1));
    EXPECT_EQ(r.center(), Vector2(20, 40));
}

}  // namespace
