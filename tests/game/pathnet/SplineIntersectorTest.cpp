/*
 * Tests how paths find their crossings, from the smallest step up: the relation bits, line against
 * line, segment against segment, the cutting of a path into segments, and then whole paths. A path
 * carries two edge lines below it, index 0 the upper and index 1 the lower, and a crossing is a
 * meeting of such lines on screen. It is stored as two nodes, one on either path, which refer to
 * each other. The sweep tests put segments and rectangles in by hand and call IntersectWith
 * directly; they turn projection off so that world coordinates can be used as they are.
 */
#include <gtest/gtest.h>

#include "PathNetFixture.h"
#include "game/framework/Exceptions.h"
#include "game/pathnet/SplineIntersector.h"

namespace pathnet_test {
namespace {

using game::IntersectorSegment;

class SplineIntersectorTest : public PathNetTest {};

TEST(SplineIntersectorRelationTest, OppositeRelationSwapsTheLowAndHighBits) {
    struct Case {
        int relation;
        int opposite;
    } cases[] = {{0, 0},       {1, 1024}, {2, 2048},    {1024, 1},    {1025, 1025},
                 {1026, 2049}, {2048, 2}, {2049, 1026}, {2050, 2050}, {7, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(SplineIntersector::GetOppositeRelation(c.relation), c.opposite) << "relation " << c.relation;
}

TEST(SplineIntersectorGeometryTest, SegmentTestIncludesBothEndsAndRefusesParallels) {
    struct Case {
        const char* name;
        // p and q are start points, r and s are the vectors to the ends, not the end points. A hit
        // is p + t * r = q + u * s with t and u from 0 to 1, both included.
        Vector2 p, r, q, s;
        bool hits;
        Vector2 point;
    } cases[] = {
        {"crossing in the middle", {0, 0}, {2, 0}, {1, -1}, {0, 2}, true, {1, 0}},
        {"hit at t = 1", {0, 0}, {1, 0}, {1, -1}, {0, 2}, true, {1, 0}},
        {"hit at u = 0", {0, 0}, {2, 0}, {1, 0}, {0, 2}, true, {1, 0}},
        {"just past the end", {0, 0}, {1, 0}, {1.01f, -1}, {0, 2}, false, {0, 0}},
        {"parallel and overlapping", {0, 0}, {2, 0}, {1, 0}, {2, 0}, false, {0, 0}},
        {"nearly parallel: |det| below the limit", {0, 0}, {1, 0}, {0.5f, -0.5f}, {1, 0.00009f}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects. The misses expect 0, 0, so a failed test must
        // overwrite the point too.
        Vector2 hit{9, 9};
        EXPECT_EQ(SplineIntersector::SegmentsIntersect(c.p, c.r, c.q, c.s, hit), c.hits) << c.name;
        EXPECT_NEAR(hit.x, c.point.x, 1e-5f) << c.name;
        EXPECT_NEAR(hit.y, c.point.y, 1e-5f) << c.name;
    }
}

// Builds a segment from its upper line (0) and lower line (1). The directions are filled in
// because the line test takes a start and a vector. The rectangles are not set; a test that runs
// the sweep has to do that itself.
IntersectorSegment Segment(Vector2 start0, Vector2 end0, Vector2 start1, Vector2 end1, float z = 0.0f) {
    IntersectorSegment s;
    s.startPoints = {Vector3(start0.x, start0.y, z), Vector3(start1.x, start1.y, z)};
    s.endPoints = {Vector3(end0.x, end0.y, z), Vector3(end1.x, end1.y, z)};
    for (size_t k = 0; k < 2; ++k) s.directions[k] = Vector2(s.endPoints[k] - s.startPoints[k]);
    return s;
}

TEST(SplineIntersectorGeometryTest, EdgeLinePairsAreTriedInOrderAndTheFirstHitGivesTheRelation) {
    // Own lines at y = 0 and y = -1 from x 0 to 10; other lines vertical.
    const IntersectorSegment own = Segment({0, 0}, {10, 0}, {0, -1}, {10, -1}, 3.0f);
    // The relation is the own line's bit, 1 upper or 2 lower, plus the other's, 1024 upper or 2048
    // lower. In the first case all four pairs meet, and 1025 shows that upper against upper is
    // tried first. In the second the other's lower line meets both own lines, and 2049 shows that
    // the own upper line wins.
    struct Case {
        const char* name;
        IntersectorSegment other;
        int relation;
    } cases[] = {
        {"both upper lines", Segment({5, -2}, {5, 2}, {6, -2}, {6, 2}), 1025},
        {"own upper, other lower", Segment({5, 1}, {5, 2}, {6, -2}, {6, 2}), 2049},
        {"own lower, other upper", Segment({5, -1.5f}, {5, -0.5f}, {6, -3}, {6, -2}), 1026},
        {"both lower lines", Segment({5, 1}, {5, 2}, {6, -1.5f}, {6, -0.5f}), 2050},
        {"no line meets", Segment({5, 1}, {5, 2}, {6, 1}, {6, 2}), 0},
    };
    for (const Case& c : cases) {
        Vector3 hit;
        EXPECT_EQ(SplineIntersector::IntersectSegments(own, c.other, hit), c.relation) << c.name;
        if (c.relation != 0) {
            // The other segment lies at z = 0, so a 3 can come only from the own one.
            EXPECT_EQ(hit.z, 3.0f) << c.name << ": the depth of the own segment";
        }
    }
}

// The 7 m path gives four segments of 7 / 4 = 1.75 m. The order is by left edge and not by
// parameter, so the path drawn from right to left must give the same leftmost segment.
TEST_F(SplineIntersectorTest, SegmentsSpanEqualShareOfTheRangeAndAreSortedLeftToRight) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        size_t segments;
    } cases[] = {
        {"7 m left to right", {{0, 0}, {3.5f, 0}, {7, 0}}, 4},
        {"7 m right to left", {{7, 0}, {3.5f, 0}, {0, 0}}, 4},
        {"2 m, one segment", {{0, 0}, {1, 0}, {2, 0}}, 1},
    };
    for (const Case& c : cases) {
        SplineIntersector* path = MakePath({c.name, c.points, 0.0f, Spline::InterpolationMode::Hermite});
        path->RebuildSegments();
        ASSERT_EQ(path->segments.size(), c.segments) << c.name;
        for (size_t i = 1; i < path->segments.size(); ++i)
            EXPECT_LE(path->segments[i - 1].rect.xMin(), path->segments[i].rect.xMin()) << c.name << " segment " << i;
        if (c.segments == 4) {
            // A quarter of 7 m in world x, whichever way the path runs.
            EXPECT_NEAR(path->segments[0].worldRect.width, 1.75f, 0.01f) << c.name;
            EXPECT_NEAR(path->segments[0].worldRect.xMin(), 0.0f, 0.01f) << c.name;
        }
    }
}

TEST_F(SplineIntersectorTest, EdgeLinesRunBelowThePathByTheOffsets) {
    SplineIntersector* path = MakePath({"Flat", {{0, 0}, {4, 0}}});
    path->RebuildSegments();
    ASSERT_EQ(path->segments.size(), 1u);
    // In world units the offsets can be read straight from the points: the upper line runs 0.1
    // below the path and the lower one 0.3. The points are computed during the rebuild, so the
    // segments have to be built again after the flag changes.
    controller->projectedIntersections = false;
    path->RebuildSegments();
    const IntersectorSegment& s = path->segments.front();
    EXPECT_NEAR(s.startPoints[0].y, -0.1f, 1e-6f);
    EXPECT_NEAR(s.startPoints[1].y, -0.3f, 1e-6f);
    EXPECT_NEAR(s.endPoints[1].x, 4.0f, 1e-6f);
}

TEST_F(SplineIntersectorTest, TwoCrossingPathsGetOneNodePairWithParametersOnBothSides) {
    SplineIntersector* flat = MakePath({"Flat", {{-5, 0}, {5, 0}}});
    SplineIntersector* steep = MakePath({"Steep", {{-2, -5}, {2, 5}}, 0.0f});
    Settle();
    ASSERT_EQ(flat->intersections.Count(), 1u);
    ASSERT_EQ(steep->intersections.Count(), 1u);
    auto a = flat->intersections.ValueAt(0);
    auto b = steep->intersections.ValueAt(0);
    // Both nodes have to name each other, since one side of the crossing is reached from the other
    // through this link.
    EXPECT_EQ(a->GetOther(), b);
    EXPECT_EQ(b->GetOther(), a);
    // The band under the flat path meets the band under the steep one a
    // little right of the paths' own crossing at x = 0.
    EXPECT_NEAR(a->Parameter(), 0.5f, 0.01f);
    EXPECT_NEAR(b->Parameter(), 0.5f, 0.02f);
    // Kind and relation are seen from the node's own path. The kind changes its sign between the
    // two sides; the relation swaps its bits, which leaves 1025 as it is.
    EXPECT_EQ(a->GetKind(), -b->GetKind());
    EXPECT_EQ(std::abs(a->GetKind()), 1);
    EXPECT_EQ(SplineIntersector::GetOppositeRelation(a->Relation()), b->Relation());
    EXPECT_EQ(a->Relation(), 1025);
}

TEST_F(SplineIntersectorTest, PathsAtDifferentDepthsCrossWhereTheyOverlapOnScreen) {
    // The steep path lies 10 m further back, so it looks half as big; it
    // still crosses the flat path on screen at the centre.
    SplineIntersector* flat = MakePath({"Flat", {{-5, 0}, {5, 0}}});
    SplineIntersector* far = MakePath({"Far", {{0, -8}, {0.5f, 8}}, 10.0f});
    Settle();
    ASSERT_EQ(flat->intersections.Count(), 1u);
    ASSERT_EQ(far->intersections.Count(), 1u);
    // The far path passes x = 0.25 at mid height and is seen at half size, so it covers x = 0.125
    // of the flat path: (0.125 + 5) / 10 is about 0.51, inside the tolerance.
    EXPECT_NEAR(flat->intersections.ValueAt(0)->Parameter(), 0.5f, 0.02f);
    EXPECT_NEAR(far->intersections.ValueAt(0)->WorldPoint().z, 10.0f, 0.01f);
    // The other path's z minus the own one's, 10 - 0. Each node keeps the depth of its own path,
    // although the two meet on screen.
    EXPECT_NEAR(flat->intersections.ValueAt(0)->GetDepthDelta(), 10.0f, 0.01f);
}

TEST_F(SplineIntersectorTest, AnArchCrossesAFlatPathTwice) {
    SplineIntersector* flat = MakePath({"Flat", {{-6, 0}, {6, 0}}});
    SplineIntersector* arch = MakePath({"Arch", {{-5, -2}, {0, 2}, {5, -2}}, 2.0f, Spline::InterpolationMode::Hermite});
    Settle();
    EXPECT_EQ(flat->intersections.Count(), 2u);
    EXPECT_EQ(arch->intersections.Count(), 2u);
    const auto params = Parameters(arch);
    ASSERT_EQ(params.size(), 2u);
    // The arch peaks at its middle, so it passes the flat path once before parameter 0.5 and once
    // after it.
    EXPECT_LT(params[0], 0.5f);
    EXPECT_GT(params[1], 0.5f);
    // One rises through the crossing, the other falls: opposite kinds.
    EXPECT_EQ(arch->intersections.ValueAt(0)->GetKind(), -arch->intersections.ValueAt(1)->GetKind());
}

// The slope is 5 / 20 = 0.25 and the edge lines lie 0.2 apart, so an upper and a lower line meet
// 0.2 / 0.25 = 0.8 m to the side of the centre. Hits from several segment pairs must be merged
// into one node on each path.
TEST_F(SplineIntersectorTest, AShallowCrossingHitInManySegmentsMakesOnePair) {
    // The four edge-line crossings lie within 0.8 m of x = 0, in
    // neighbouring segments.
    SplineIntersector* flat = MakePath({"Flat", {{-10, 0}, {10, 0}}, 0.0f, Spline::InterpolationMode::Hermite});
    SplineIntersector* shallow =
        MakePath({"Shallow", {{-10, -2.5f}, {10, 2.5f}}, 0.0f, Spline::InterpolationMode::Hermite});
    Settle();
    EXPECT_EQ(flat->intersections.Count(), 1u);
    EXPECT_EQ(shallow->intersections.Count(), 1u);
}

TEST_F(SplineIntersectorTest, IgnoreTapsAgainstDirectionTenMakesNoCrossingOnEitherSide) {
    // It takes both conditions at once, ignored taps on one path and direction 10 on the other;
    // the last two cases drop one of them and keep the crossing.
    struct Case {
        const char* name;
        bool flatIgnoresTaps;
        int steepDirection;
        size_t crossings;
    } cases[] = {
        {"ignore taps against direction 10", true, 10, 0},
        {"ignore taps against direction 0", true, 0, 1},
        {"plain against direction 10", false, 10, 1},
    };
    for (const Case& c : cases) {
        SplineIntersector* flat = MakePath({"Flat", {{-5, 0}, {5, 0}}});
        SplineIntersector* steep = MakePath({"Steep", {{-2, -5}, {2, 5}}});
        flat->ignoreTaps = c.flatIgnoresTaps;
        steep->direction = c.steepDirection;
        // The flags are set before the paths settle, so the first crossings are already computed
        // with them.
        Settle();
        // Whichever side rebuilds last, the answer is the same.
        for (Intersector* last : {static_cast<Intersector*>(flat), static_cast<Intersector*>(steep)}) {
            last->Rebuild();
            EXPECT_EQ(flat->intersections.Count(), c.crossings) << c.name;
            EXPECT_EQ(steep->intersections.Count(), c.crossings) << c.name;
        }
        // Both paths go before the next round; left in place, they would cross the new pair and
        // spoil its counts.
        Object::DestroyImmediate(flat->gameObject());
        Object::DestroyImmediate(steep->gameObject());
    }
}

TEST_F(SplineIntersectorTest, EveryOverlappingSegmentPairIsTested) {
    // c1 spans x 0..10 far above; c2 spans 1..2 and is met by f1 (0.5..3).
    // A sweep that only walks forwards would skip c2 against f1.
    controller->projectedIntersections = false;
    SplineIntersector* own = MakePath({"Own", {{0, 0}, {10, 0}}});
    SplineIntersector* other = MakePath({"Other", {{0.5f, -1}, {3, 1}}});
    Settle();
    // Settling has already made the real crossing of these two paths. If it stayed, the count of
    // one below would prove nothing about the sweep.
    own->ClearIntersections();
    other->ClearIntersections();
    IntersectorSegment c1 = Segment({0, 5}, {10, 5}, {0, 4.8f}, {10, 4.8f});
    IntersectorSegment c2 = Segment({1, 0}, {2, 0}, {1, -0.2f}, {2, -0.2f});
    IntersectorSegment f1 = Segment({0.5f, -1}, {3, 1}, {0.5f, -1.2f}, {3, 0.8f});
    for (IntersectorSegment* s : {&c1, &c2, &f1})
        s->rect = s->worldRect = Rect::MinMaxRect(
            std::min(s->startPoints[1].x, s->startPoints[0].x), std::min(s->startPoints[1].y, s->endPoints[1].y),
            std::max(s->endPoints[0].x, s->endPoints[1].x), std::max(s->endPoints[0].y, s->startPoints[0].y));
    // By left edge f1 at 0.5 falls between c1 at 0 and c2 at 1. Its upper line reaches y = 0 at x
    // = 1.75, which is inside c2.
    own->segments = {c1, c2};
    other->segments = {f1};
    // The rectangles of whole paths still belong to the replaced segments, so they are set to
    // cover the new ones.
    own->screenRect = Rect::MinMaxRect(0, -1, 10, 6);
    other->screenRect = Rect::MinMaxRect(0.5f, -2, 3, 2);
    own->IntersectWith(other);
    EXPECT_EQ(own->intersections.Count(), 1u);
    EXPECT_EQ(other->intersections.Count(), 1u);
}

TEST_F(SplineIntersectorTest, NoPeerSegmentThatReachesTheOwnOneIsPassedOver) {
    // The sweep starts each own segment at the first peer segment whose
    // reach, the furthest right edge so far, gets to it.
    struct Case {
        const char* name;
        IntersectorSegment own;
        std::vector<IntersectorSegment> peer;
    };
    // In the first case the peer's right edge and the own left edge are both 2, so a touch has to
    // count. In the second the short peer ends at 2, before the own start at 6, but the long one
    // reaches 10 and meets the own line near x = 6.7. Starting from the short one's edge alone
    // would lose it.
    const Case cases[] = {
        {"a peer segment ending exactly where the own one starts",
         Segment({2, 0}, {4, 0}, {2, -0.2f}, {4, -0.2f}),
         {Segment({0, -2}, {2, 0}, {0, -2.2f}, {2, -0.2f})}},
        {"a long peer segment reaching past a short one after it",
         Segment({6, 0}, {7, 0}, {6, -0.2f}, {7, -0.2f}),
         {Segment({0, -2}, {10, 1}, {0, -2.2f}, {10, 0.8f}), Segment({1, -2}, {2, -1}, {1, -2.2f}, {2, -1.2f})}},
    };
    controller->projectedIntersections = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineIntersector* own = MakePath({"Own", {{0, 0}, {10, 0}}});
        SplineIntersector* other = MakePath({"Other", {{0.5f, -1}, {3, 1}}});
        Settle();
        own->ClearIntersections();
        other->ClearIntersections();
        // Takes the box over all four corners, so it holds whichever way a segment slopes.
        auto bounded = [](IntersectorSegment s) {
            const Vector3 p[] = {s.startPoints[0], s.startPoints[1], s.endPoints[0], s.endPoints[1]};
            float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
            for (const Vector3& q : p) {
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
            s.rect = s.worldRect = Rect::MinMaxRect(x0, y0, x1, y1);
            return s;
        };
        own->segments = {bounded(c.own)};
        other->segments.clear();
        for (const IntersectorSegment& f : c.peer) other->segments.push_back(bounded(f));
        // One box around everything keeps the paths' own rectangles from deciding the result; only
        // the segment sweep does.
        own->screenRect = other->screenRect = Rect::MinMaxRect(-1, -3, 11, 2);
        own->IntersectWith(other);
        EXPECT_EQ(own->intersections.Count(), 1u);
        EXPECT_EQ(other->intersections.Count(), 1u);
        Object::DestroyImmediate(own->gameObject());
        Object::DestroyImmediate(other->gameObject());
    }
}

TEST_F(SplineIntersectorTest, IntersectingWithAnotherKindOfIntersectorIsAnInvalidCast) {
    SplineIntersector* own = MakePath({"Own", {{0, 0}, {10, 0}}});
    EndRayIntersector* endRay = MakePath<EndRayIntersector>({"End", {{0, 0}, {1, 0}}});
    // IntersectWith takes any intersector by its signature but works on the segments of its own
    // kind, so another kind is refused with an exception and not skipped.
    EXPECT_THROW(own->IntersectWith(endRay), game::InvalidCastError);
}

}  // namespace
}  // namespace pathnet_test
