/*
 * Tests chains of route waypoints, where a waypoint is a spline with a parameter on it and a link
 * to the next one. The link decides the answers: a next waypoint on the same spline gives a
 * direction and a signed distance, one on another spline gives a switch with a depth. The fixture
 * lays three parallel paths 10 units long at different depths, so 0.1 of parameter is one unit of
 * x. These paths do not cross, so the tests that need a crossing node add it by hand.
 */
#include <gtest/gtest.h>

#include "../splines/SplineTestSupport.h"
#include "PathNetFixture.h"
#include "game/framework/Exceptions.h"
#include "game/pathnet/RouteWaypoint.h"

namespace pathnet_test {
namespace {

using game::RouteWaypoint;

class RouteWaypointTest : public PathNetTest {
protected:
    void SetUp() override {
        near = MakePath({"Near", {{0, 0}, {10, 0}}, 0.0f});
        back = MakePath({"Back", {{0, 2}, {10, 2}}, 0.3f});
        quick = MakePath({"Quick", {{0, 4}, {10, 4}}, 5.0f});
        quick->ignoreTaps = true;
        Settle();
    }

    static std::shared_ptr<RouteWaypoint> At(Intersector* path, float p) {
        return RouteWaypoint::FromSplineAndParameter(path->spline.get(), p);
    }
    static std::shared_ptr<RouteWaypoint> Chain(std::shared_ptr<RouteWaypoint> a, std::shared_ptr<RouteWaypoint> b) {
        a->SetNext(std::move(b));
        return a;
    }

    SplineIntersector* near = nullptr;
    SplineIntersector* back = nullptr;
    SplineIntersector* quick = nullptr;
};

TEST_F(RouteWaypointTest, SwitchesDepthsAndQuickSwitches) {
    // The depth is the target path's z minus the own one's, so back to near gives 0 - 0.3 = -0.3.
    // Its size is held against the threshold: 0.3 exceeds 0.2 but not 0.31. A path that ignores
    // taps, on either side, makes the switch quick even at threshold 0 and depth 5.
    struct Case {
        const char* name;
        Intersector* from;
        Intersector* to;
        float threshold;
        bool switches;
        float depth;
        bool quickSwitch;
    } cases[] = {
        {"same spline, threshold 0", near, near, 0.0f, false, 0.0f, false},
        {"same spline, threshold 100", near, near, 100.0f, false, 0.0f, false},
        {"depth -0.3 at threshold 0.2", back, near, 0.2f, true, -0.3f, false},
        {"depth -0.3 at threshold 0.31", back, near, 0.31f, true, -0.3f, true},
        {"onto a path that ignores taps", near, quick, 0.0f, true, 5.0f, true},
        {"off a path that ignores taps", quick, near, 0.0f, true, -5.0f, true},
    };
    for (const Case& c : cases) {
        auto w = Chain(At(c.from, 0.5f), At(c.to, 0.6f));
        EXPECT_EQ(w->SwitchesSpline(), c.switches) << c.name;
        EXPECT_NEAR(w->GetSwitchDepth(), c.depth, 1e-5f) << c.name;
        EXPECT_EQ(w->GetSwitchDepthSign(), RouteWaypoint::Sign(c.depth)) << c.name;
        EXPECT_EQ(w->IsQuickSwitch(c.threshold), c.quickSwitch) << c.name;
    }
}

TEST_F(RouteWaypointTest, TheDirectionToNextSkipsSwitches) {
    // A on one spline, then B and C on another with C below B.
    auto c = At(back, 0.3f);
    auto b = Chain(At(back, 0.6f), c);
    // A to B changes spline and has no direction of its own, so A answers with the one from B to
    // C: 0.6 down to 0.3, hence -1. C ends the chain and answers 0.
    auto a = Chain(At(near, 0.2f), b);
    struct Case {
        const char* name;
        const RouteWaypoint* w;
        int direction;
    } cases[] = {{"A", a.get(), -1}, {"B", b.get(), -1}, {"C", c.get(), 0}};
    for (const Case& k : cases) EXPECT_EQ(k.w->GetDirectionToNext(), k.direction) << k.name;
    EXPECT_EQ(a->GetLastInChain(), c.get());
    EXPECT_FLOAT_EQ(c->GetTargetParameter(), 0.3f);
    EXPECT_FLOAT_EQ(b->GetTargetParameter(), 0.3f);
    // (0.3 - 0.6) of 10 units is -3; the sign shows travel against the parameter.
    EXPECT_NEAR(b->GetDistanceToNext(), -3.0f, 1e-4f);
    EXPECT_EQ(c->GetDistanceToNext(), 0.0f);
    EXPECT_NEAR(b->GetTargetPosition().x, 3.0f, 1e-4f);
}

TEST_F(RouteWaypointTest, TheStepDirectionPointsFromAShiftedSwitchToItsCrossing) {
    auto node = near->AddIntersection(1, nullptr, 0.5f, {5, 0, 0}, {});
    struct Case {
        float shifted;
        int direction;
    } cases[] = {{0.46f, 1}, {0.54f, -1}, {0.5f, 0}};
    for (const Case& c : cases) {
        auto w = Chain(RouteWaypoint::FromIntersection(node), At(back, 0.2f));
        // The waypoint still knows its node after the shift, so the step leads back to 0.5: from
        // 0.46 that is 1, from 0.54 it is -1.
        w->set_Parameter(c.shifted);
        EXPECT_EQ(w->GetStepDirection(), c.direction) << c.shifted;
    }
    auto plain = Chain(At(near, 0.7f), At(near, 0.9f));
    EXPECT_EQ(plain->GetStepDirection(), 1) << "no switch: the direction to the next";
}

TEST_F(RouteWaypointTest, WaypointsFindTheirIntersectorAndSourceNode) {
    auto node = near->AddIntersection(1, nullptr, 0.25f, {2.5f, 0, 0}, {});
    auto onNode = At(near, 0.25f);
    EXPECT_EQ(onNode->GetIntersector(), near);
    EXPECT_EQ(onNode->GetSource(), node);
    // The node is looked up by parameter; 0.01 away, a tenth of a unit here, already finds none.
    EXPECT_EQ(At(near, 0.26f)->GetSource(), nullptr);

    Spline* bare = splines_test::MakeSpline({{0, 0, 0}, {1, 0, 0}});
    auto loose = RouteWaypoint::FromSplineAndParameter(bare, 0.5f);
    EXPECT_EQ(loose->GetIntersector(), nullptr);
    EXPECT_EQ(loose->GetSource(), nullptr);
    // A missing intersector is a valid null answer to the lookups above, but the flag has to be
    // read from one and so throws.
    EXPECT_THROW(loose->GetIntersectorFlag(), game::NullReferenceError);
    EXPECT_THROW(RouteWaypoint::FromSplineAndParameter(nullptr, 0.5f), game::NullReferenceError);

    // The temporary chain is gone after this statement, so the copy must stand on its own.
    auto copy = RouteWaypoint::Copy(*Chain(At(near, 0.25f), At(back, 0.1f)));
    EXPECT_EQ(copy->GetSource(), node);
    EXPECT_TRUE(copy->IsLast()) << "the link is not copied";
    EXPECT_THROW(copy->set_Spline(back->spline.get()), game::NotSupportedError);
    copy->set_Parameter(0.4f);
    EXPECT_FLOAT_EQ(copy->Parameter(), 0.4f);
}

}  // namespace
}  // namespace pathnet_test
