/*
 * Checks the spline helpers that give node bounds, segment screen rectangles and lines of sight,
 * on paths made by the shared path-net fixture. Screen results are compared with the fixture's own
 * projection of the same world points. The sight tests call Settle after making their paths and
 * before casting rays, then place occluders on rays whose course can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "../pathnet/PathNetFixture.h"
#include "game/framework/Exceptions.h"
#include "game/splines/SplineGameUtil.h"
#include "game/splines/SplinePosition.h"
#include "game/splines/SplineSegment.h"

namespace pathnet_test {
namespace {

using game::SplineGameUtil;
using game::SplinePosition;

class SplineGameUtilTest : public PathNetTest {};

TEST_F(SplineGameUtilTest, NodeBoundsHoldEveryNode) {
    // The 2.0f is the depth shared by the nodes, so the centre has z 2 although the nodes give
    // only x and y.
    Intersector* path = MakePath({"Path", {{-2, 1}, {3, -1}, {1, 4}}, 2.0f});
    const Bounds b = SplineGameUtil::GetSplineNodeBounds(path->spline.get());
    EXPECT_NEAR(b.min().x, -2.0f, 1e-5f);
    EXPECT_NEAR(b.max().y, 4.0f, 1e-5f);
    EXPECT_NEAR(b.center.z, 2.0f, 1e-5f);
    Intersector* empty = MakePath({"Empty", {}});
    EXPECT_THROW(SplineGameUtil::GetSplineNodeBounds(empty->spline.get()), game::ArgumentOutOfRangeError);
    EXPECT_THROW(SplineGameUtil::GetSplineNodeBounds(nullptr), game::NullReferenceError);
}

TEST_F(SplineGameUtilTest, ASegmentsScreenRectHoldsBothEndsWhicheverWayItRuns) {
    // Runs from right to left, so the start has the larger x; the rectangle has to sort the ends
    // to keep xMin below xMax.
    Intersector* path = MakePath({"Path", {{3, 0}, {-3, 2}}});
    const auto segments = path->spline->Segments();
    ASSERT_EQ(segments.size(), 1u);
    const Rect rect = SplineGameUtil::GetSegmentScreenRect(&segments[0]);
    EXPECT_NEAR(rect.xMin(), ScreenOf({-3, 2, 0}).x, 0.01f);
    EXPECT_NEAR(rect.xMax(), ScreenOf({3, 0, 0}).x, 0.01f);
    EXPECT_NEAR(rect.yMin(), ScreenOf({3, 0, 0}).y, 0.01f);
    EXPECT_NEAR(rect.yMax(), ScreenOf({-3, 2, 0}).y, 0.01f);
    EXPECT_NEAR(SplineGameUtil::GetSegmentStartPosition(&segments[0]).x, 3.0f, 1e-4f);
    EXPECT_NEAR(SplineGameUtil::GetSegmentEndPosition(&segments[0]).x, -3.0f, 1e-4f);
    EXPECT_THROW(SplineGameUtil::GetSegmentScreenRect(nullptr), game::NullReferenceError);
}

TEST_F(SplineGameUtilTest, LineOfSightPassesOnlyTheTargetsOwnColliders) {
    Intersector* back = MakePath({"Back", {{-4, 0}, {4, 0}}, 5.0f, Spline::InterpolationMode::Linear, true});
    Intersector* front = MakePath({"Front", {{-1, 0}, {1, 0}}, 0.0f, Spline::InterpolationMode::Linear, true});
    Settle();
    // Position 0.5 is x 0, and 0.95 is x -4 + 0.95 * 8 = 3.6. The ray to x 3.6 at depth 5 crosses
    // depth 0 at x 2.4, past the front path's end at 1.
    const SplinePosition onBack(back->spline.get(), 0.5f);      // behind the front path
    const SplinePosition onBackEnd(back->spline.get(), 0.95f);  // clear of it
    const SplinePosition onFront(front->spline.get(), 0.5f);
    struct Case {
        const char* name;
        const SplinePosition* target;
        Vector3 point;
        bool seen;
    } cases[] = {
        {"hidden behind another path's collider", &onBack, {0, 0, 5}, false},
        {"only its own collider in the way", &onBackEnd, {3.6f, 0, 5}, true},
        {"nothing in the way", &onFront, {0, 0, -1}, true},
        {"at the camera's depth", &onFront, {0, 0, -10}, false},
        {"behind the camera", &onFront, {0, 0, -11}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplineGameUtil::HasLineOfSightTo(camera, c.target, c.point), c.seen) << c.name;
    EXPECT_TRUE(SplineGameUtil::HasLineOfSight(camera, &onFront));
    // From the camera at z -10 to depth 5 is 15 units. At depth 2 the ray has covered 12 of them,
    // so its x is 3.6 * 12 / 15 = 2.88.
    MakeOccluder({2.88f, 0, 2}, {1, 1, 0.2f});  // on the ray, at depth 2
    EXPECT_FALSE(SplineGameUtil::HasLineOfSightTo(camera, &onBackEnd, {3.6f, 0, 5})) << "an occluder has no registry";
    EXPECT_THROW(SplineGameUtil::HasLineOfSightTo(nullptr, &onFront, {}), game::NullReferenceError);
    EXPECT_THROW(SplineGameUtil::HasLineOfSightTo(camera, nullptr, {}), game::NullReferenceError);
}

TEST_F(SplineGameUtilTest, SightFollowsLayerNamesChangedBetweenRays) {
    Intersector* path = MakePath({"Path", {{-1, 0}, {1, 0}}});
    Settle();
    const SplinePosition target(path->spline.get(), 0.5f);
    MakeOccluder({0, 0, -2}, {1, 1, 0.2f});
    // The cases run in this order against one occluder. A layer mask worked out at the first ray
    // and then kept would still hide the target in the second case. The last case also puts the
    // first name back.
    struct Case {
        const char* name;
        const char* occluderLayerName;
        bool seen;
    } cases[] = {
        {"on the occluder layer", "Occluder", false},
        {"its layer renamed", "Scenery", true},
        {"named back", "Occluder", false},
    };
    for (const Case& c : cases) {
        LayerMask::SetLayerName(kOccluderLayer, c.occluderLayerName);
        EXPECT_EQ(SplineGameUtil::HasLineOfSight(camera, &target), c.seen) << c.name;
    }
}

}  // namespace
}  // namespace pathnet_test
