/*
 * Checks how a route is planned over a network of crossing paths and how a planned route is
 * smoothed for walking. The fixture builds four paths and puts a walker and a finder on one
 * object; a test then asks for a spline position, a list of candidates or a screen point, and
 * reads back the waypoints or the search cost. Paths have to be settled, or given a frame when
 * added later, before a plan can cross onto them. The smoothing tests mostly build their routes by
 * hand, because smoothing changes the given route in place and needs exact starting distances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PathNetFixture.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/pathnet/IRouteWalker.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/SplineAttachedObject.h"

namespace pathnet_test {

// A walker with the switch settings the route finder reads.
class RouteTestWalker : public game::SplineAttachedObject, public game::IRouteWalker {
    ENGINE_OBJECT(RouteTestWalker, game::SplineAttachedObject)
public:
    // Plain fields, so a test can change one setting between two calls. With these defaults a jump
    // of 0.8 moves each end of a deep switch by 0.4, and an overshoot of 0 lets the last waypoint
    // stand right at the end of its range.
    bool smooth = true;
    float threshold = 0.2f;
    float speed = 1.0f;
    float jump = 0.8f;
    float overshoot = 0.0f;

    bool IsSmoothSwitchEnabled() const override { return smooth; }
    // Just index 0 has a threshold that tests can set; other indices get 0.
    float GetSmoothSwitchThreshold(int index) const override { return index == 0 ? threshold : 0.0f; }
    float GetSwitchSpeed(float) const override { return speed; }
    float GetSwitchJumpDistance(float) const override { return jump; }
    float SwitchOvershoot() const override { return overshoot; }
};

ENGINE_REGISTER(RouteTestWalker) {}

namespace {

using game::Route;
using game::RouteFinder;
using game::RouteWaypoint;
using game::SplinePosition;

// A ground path A from x -10 to 10 at y 0, two climbs crossing it at x -5
// (Left) and x 3 (Right), and an upper path C at y 4 that both climbs reach.
class RouteFinderTest : public PathNetTest {
protected:
    // The walker and the finder share an object, which is how the finder comes by its walker
    // without a SetWalker call. The walker is placed after Settle, at the middle of the ground, x
    // 0. From there the left crossing lies at about 0.23 on the ground and the right one at about
    // 0.63; on the upper path they lie at about 0.27 and 0.67. Many expectations below rest on
    // these numbers.
    void SetUp() override {
        ground = MakePath({"Ground", {{-10, 0}, {10, 0}}});
        leftClimb = MakePath({"Left", {{-5.5f, -1}, {-4.5f, 5}}});
        rightClimb = MakePath({"Right", {{2.5f, -1}, {3.5f, 5}}});
        upper = MakePath({"Upper", {{-10, 4}, {10, 4}}});
        GameObject* go = GameObject::Create("Walker");
        walker = go->AddComponent<RouteTestWalker>();
        finder = go->AddComponent<RouteFinder>();
        Settle();
        Place(ground, 0.5f);
    }

    // Moves the walker without planning; the finder reads the new place at its next plan.
    void Place(Intersector* path, float p) { walker->SetSplineAndParameter(path->spline.get(), p); }

    static SplinePosition On(Intersector* path, float p) { return SplinePosition(path->spline.get(), p); }

    // The splines a route walks, one name per run of waypoints.
    static std::string Splines(const Route& route) {
        // A name is added when the spline changes, so both sides of a crossing show up and a path
        // joined a second time would be named again.
        std::string out;
        const Spline* last = nullptr;
        for (const auto& w : route) {
            if (w->Spline() == last) continue;
            last = w->Spline();
            out += (out.empty() ? "" : " > ") + last->gameObject()->name();
        }
        return out;
    }

    // Asks the search directly, since a finished route gives distances but not the weighted cost.
    // A result of -1 stands for no way found.
    float CostTo(const SplinePosition& target) {
        RouteFinder::SearchNodeList found;
        return finder->SearchFromCandidates({target}, found, false) ? found.front().cost : -1.0f;
    }

    SplineIntersector* ground = nullptr;
    SplineIntersector* leftClimb = nullptr;
    SplineIntersector* rightClimb = nullptr;
    SplineIntersector* upper = nullptr;
    RouteTestWalker* walker = nullptr;
    RouteFinder* finder = nullptr;
};

// SetUp never calls SetWalker, so the first check covers the lookup on the finder's own object. A
// walker set by hand then wins, although it sits on another object.
TEST_F(RouteFinderTest, TheWalkerIsFoundOnItsObjectAndCanBeSwapped) {
    EXPECT_EQ(finder->GetWalker(), walker);
    auto* other = GameObject::Create("Other")->AddComponent<RouteTestWalker>();
    finder->SetWalker(other);
    EXPECT_EQ(finder->GetWalker(), other);
    EXPECT_FLOAT_EQ(finder->GetMaxTapDistance(), 0.25f * 768.0f);
    EXPECT_TRUE(finder->SearchSettings().CheckLineOfSight());
}

// By the right climb the way is about 2.7 along the ground, 4.1 up and 3.3 back, some 10.1 in all;
// by the left it is 5.3 + 4.1 + 4.7, some 14.1. Tripling the right climb's cost makes its way
// about 18.2, so the left one becomes the cheaper.
TEST_F(RouteFinderTest, ARouteAcrossTwoCrossingsTakesTheCheaperClimb) {
    struct Case {
        const char* name;
        float rightCost;
        const char* splines;
    } cases[] = {
        {"plain sections", 1.0f, "Ground > Right > Upper"},
        {"the right climb three times as dear", 3.0f, "Ground > Left > Upper"},
    };
    for (const Case& c : cases) {
        AddSection(rightClimb, 1.0f, c.rightCost);
        ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f))) << c.name;
        const Route& route = *finder->GetRoute();
        EXPECT_EQ(Splines(route), c.splines) << c.name;
        EXPECT_EQ(route.size(), 6u) << c.name << ": start, two crossings of two nodes, target";
        EXPECT_EQ(route.front()->Spline(), ground->spline.get());
        EXPECT_FLOAT_EQ(route.back()->Parameter(), 0.5f);
        // A route is both a list and a chain of next links. Both have to tell the same order, as a
        // walker may follow either.
        for (auto it = route.begin(); std::next(it) != route.end(); ++it)
            EXPECT_EQ((*it)->Next(), *std::next(it)) << c.name << ": the links follow the list";
        EXPECT_TRUE(route.back()->IsLast());
        // The section is taken off at once and the reference cleared, so the next case starts from
        // a climb without a factor.
        Object::DestroyImmediate(rightClimb->sectionSettings.get());
        rightClimb->sectionSettings = nullptr;
    }
}

// Checks costs against the lengths of the planned stretches. The right climb has to stay the
// cheapest throughout, or the differences would mix two ways: with both sections on, it costs
// about 1.3 + 4.1 + 6.7 = 12.1 against 2.7 + 4.1 + 9.3 = 16.1 by the left.
TEST_F(RouteFinderTest, SectionFactorsScaleTheCostAlongTheirSpline) {
    // Along the ground to the right climb, up it, then along the upper path.
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    const Route& route = *finder->GetRoute();
    // The waypoints come in the order start, ground crossing, foot of the climb, top of the climb,
    // upper crossing, target. Each stretch is therefore a pair on one spline: 0 and 1, 2 and 3, 4
    // and 5. Copying the shared pointers keeps them at hand whatever happens to the finder's own
    // route.
    std::vector<std::shared_ptr<RouteWaypoint>> w(route.begin(), route.end());
    const float groundRun = w[1]->Distance() - w[0]->Distance();
    const float climb = w[3]->Distance() - w[2]->Distance();
    // The upper path is walked backwards here, from about 0.67 to 0.5, so the plain difference
    // would be negative.
    const float upperRun = std::fabs(w[5]->Distance() - w[4]->Distance());
    const float plain = CostTo(On(upper, 0.5f));
    // Each crossing costs the small world gap between its two nodes.
    EXPECT_NEAR(plain, groundRun + climb + upperRun, 0.3f);
    AddSection(ground, 2.0f, 1.0f);
    // A speed factor of 2 halves the cost of the stretch, so the ground run of about 2.7 saves
    // about 1.3.
    EXPECT_NEAR(CostTo(On(upper, 0.5f)), plain - groundRun / 2.0f, 1e-3f) << "the ground section is twice as fast";
    AddSection(upper, 1.0f, 2.0f);
    // A cost factor of 2 adds the length of the upper run once more, on top of the saving on the
    // ground.
    EXPECT_NEAR(CostTo(On(upper, 0.5f)), plain - groundRun / 2.0f + upperRun, 1e-3f)
        << "the upper section costs double";
}

// The top path starts at y 3, so it crosses the upper path and not the ground. Three crossings of
// two nodes each, with the start and the target, make the 8 waypoints.
TEST_F(RouteFinderTest, ARouteAcrossThreeCrossings) {
    SplineIntersector* top = MakePath({"Top", {{7.5f, 3}, {8.5f, 9}}});
    Frames(1);
    ASSERT_TRUE(finder->FindRouteTo(On(top, 0.8f)));
    EXPECT_EQ(Splines(*finder->GetRoute()), "Ground > Right > Upper > Top");
    EXPECT_EQ(finder->GetRoute()->size(), 8u);
    EXPECT_EQ(finder->GetLastWaypoint()->Spline(), top->spline.get());
    EXPECT_EQ(finder->GetFirstWaypoint()->Spline(), ground->spline.get());
}

// A plan succeeds first, so the test also shows that the failed one replaces its six waypoints. A
// target without a way stays behind as the sole waypoint, while an empty list of candidates leaves
// no waypoint at all.
TEST_F(RouteFinderTest, AnUnreachableTargetLeavesItAloneInTheRoute) {
    SplineIntersector* island = MakePath({"Island", {{-3, 2}, {1, 2}}, 5.0f});
    Frames(1);
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    EXPECT_FALSE(finder->FindRouteTo(On(island, 0.5f)));
    ASSERT_EQ(finder->GetRoute()->size(), 1u);
    EXPECT_EQ(finder->GetFirstWaypoint()->Spline(), island->spline.get());
    EXPECT_FALSE(finder->TryTargets({}));
    EXPECT_TRUE(finder->GetRoute()->empty());
}

// The tap offers two targets, the island first and the upper path behind it. With keepSearching
// the finder passes over the unreachable island and plans to the upper path. Without it the search
// ends at the island, which then stands alone in the route as any unreachable target does.
TEST_F(RouteFinderTest, KeepSearchingGoesOnToFartherTargets) {
    // The island lies in front, under the tap; the upper path shows just
    // below it on screen.
    MakePath({"Island", {{-2, 4.3f}, {2, 4.3f}}, -2.0f});
    Frames(1);
    const Vector2 tap = ScreenOf({0, 4.3f, -2});
    struct Case {
        bool keepSearching;
        bool found;
        const char* target;
    } cases[] = {{true, true, "Upper"}, {false, false, "Island"}};
    for (const Case& c : cases) {
        finder->keepSearching = c.keepSearching;
        EXPECT_EQ(finder->FindRouteToScreenPoint(tap), c.found) << "keep searching " << c.keepSearching;
        ASSERT_TRUE(finder->GetLastWaypoint());
        EXPECT_EQ(finder->GetLastWaypoint()->Spline()->gameObject()->name(), c.target);
        if (!c.found) {
            EXPECT_EQ(finder->GetRoute()->size(), 1u);
        }
    }
}

// Here the tap has no candidate within reach, so there is no target to leave in the route and it
// ends up empty. The check runs with keepSearching off and on, each time after a plan that filled
// the route.
TEST_F(RouteFinderTest, AFailedTapNeverLeavesTheOldRoute) {
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    finder->keepSearching = false;
    // With a tap distance of 1 the point at 1000, 10 lies too far from the paths to pick one.
    finder->SetMaxTapDistance(1.0f);
    EXPECT_FALSE(finder->FindRouteToScreenPoint({1000, 10}));
    EXPECT_TRUE(finder->GetRoute()->empty());
    finder->keepSearching = true;
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    EXPECT_FALSE(finder->FindRouteToScreenPoint({1000, 10}));
    EXPECT_TRUE(finder->GetRoute()->empty());
}

// The two calls order their results differently. TryTargets takes the first candidate it can
// reach, here the upper path some 11 m away, although the ground target is 1 m from the walker.
// SearchFromCandidates with true gathers the ways to both and puts the cheaper first.
TEST_F(RouteFinderTest, TheNearestTargetWinsOverACheaperOne) {
    // Candidates in tap order: far along the upper path first, then the
    // ground right next to the walker.
    std::vector<SplinePosition> candidates{On(upper, 0.9f), On(ground, 0.55f)};
    ASSERT_TRUE(finder->TryTargets(candidates));
    EXPECT_EQ(finder->GetLastWaypoint()->Spline(), upper->spline.get());
    RouteFinder::SearchNodeList found;
    ASSERT_TRUE(finder->SearchFromCandidates(candidates, found, true));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Spline(), ground->spline.get()) << "collected cheapest first";
}

// Disabling and enabling a path counts from the next plan on, without a frame in between. The left
// climb stays disabled at the end, so the last route has just the right one to use.
TEST_F(RouteFinderTest, ADisabledPathCarriesNoRoute) {
    leftClimb->set_enabled(false);
    rightClimb->set_enabled(false);
    EXPECT_FALSE(finder->FindRouteTo(On(upper, 0.5f)));
    rightClimb->set_enabled(true);
    EXPECT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    EXPECT_EQ(Splines(*finder->GetRoute()), "Ground > Right > Upper");
}

// The blockers are handed over by address and taken back with the same address, so they have to
// live until Unblock. A block right on the crossing counts as being in the way: the walker can't
// reach the right climb along the ground and turns to the left one.
TEST_F(RouteFinderTest, ABlockedPlaceOnACrossingClosesItAlongItsSpline) {
    const auto crossings = CrossingsWith(ground, rightClimb);
    ASSERT_EQ(crossings.size(), 1u);
    SplinePosition blocker = On(ground, crossings[0]);
    finder->Block(&blocker);
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    EXPECT_EQ(Splines(*finder->GetRoute()), "Ground > Left > Upper");
    // 0.3 lies between the walker at 0.5 and the left crossing at about 0.23. Together with the
    // first blocker this closes the ground on both sides of the walker.
    SplinePosition beforeLeft = On(ground, 0.3f);
    finder->Block(&beforeLeft);
    EXPECT_FALSE(finder->FindRouteTo(On(upper, 0.5f)));
    finder->Unblock(&blocker);
    finder->Unblock(&beforeLeft);
    EXPECT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    EXPECT_EQ(Splines(*finder->GetRoute()), "Ground > Right > Upper");
}

// The changes pile up through the table: each case runs on the network the cases before it left,
// and several undo the one just before. The order of the entries is therefore part of the test.
// After each change the old finder must agree with a new one that has no earlier plans to draw on.
TEST_F(RouteFinderTest, APlanAfterAChangeIsTheOneAFreshFinderMakes) {
    // Nodes keep their places between plans; each change below must reach
    // the next plan of a finder that planned before it.
    SplineIntersector* far = MakePath({"Far", {{-2, -1}, {-1, 5}}, 2.0f});
    // Lies at another depth and gives the old finder a second target, so the plan made before a
    // change is not the one compared after it.
    Settle();
    // Lives outside the loop because the finder keeps its address over several cases. Its place is
    // filled in by the case that blocks.
    SplinePosition blocker = On(ground, 0.0f);
    GameObject* occluder = nullptr;
    Transform* rightNode = rightClimb->spline->nodes[1]->transform();
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"a climb's top moved without a rebuild",
         [&] {
             // No frame follows, so the spline has a new shape while its crossings have not been
             // rebuilt. The next case runs the frame that rebuilds them.
             rightNode->set_localPosition({6.0f, 5.0f, 0.0f});
         }},
        {"the crossings rebuilt after it", [&] { Frames(1); }},
        {"the whole climb moved",
         [&] {
             rightClimb->transform()->set_position({-1.0f, 0.0f, 0.0f});
             Frames(1);
         }},
        {"a blocked place before the right climb",
         [&] {
             // The crossing is looked up now because the climb has been moved by the cases above.
             // Taking 0.01 off puts the block 0.2 m before it on the 20 m ground, between the
             // walker and the crossing.
             blocker = On(ground, CrossingsWith(ground, rightClimb).at(0) - 0.01f);
             finder->Block(&blocker);
         }},
        {"the block lifted", [&] { finder->Unblock(&blocker); }},
        {"the camera moved",
         [&] {
             camera->transform()->set_position({1.0f, 0.5f, -12.0f});
         }},
        {"the ground made one way", [&] { ground->direction = 1; }},
        {"the ground both ways again", [&] { ground->direction = 0; }},
        {"the right climb refusing the walker's tag", [&] { rightClimb->allowedTag = "Sheep"; }},
        {"the right climb open to all again", [&] { rightClimb->allowedTag.clear(); }},
        {"the right climb made dear", [&] { AddSection(rightClimb, 1.0f, 3.0f); }},
        {"the ground's crossings with the far path taken off", [&] { ground->RemoveIntersectionsWith(far); }},
        {"the ground rebuilt", [&] { ground->Rebuild(); }},
        {"sight checks off", [&] { finder->raycastVisibility = false; }},
        {"sight checks on", [&] { finder->raycastVisibility = true; }},
        {"waypoints kept on screen", [&] { finder->keepOnScreen = true; }},
        {"waypoints anywhere", [&] { finder->keepOnScreen = false; }},
        {"the left climb disabled", [&] { leftClimb->set_enabled(false); }},
        {"the left climb enabled", [&] { leftClimb->set_enabled(true); }},
        {"an occluder before the deeper path",
         [&] {
             occluder = MakeOccluder({-1.5f, 0.0f, 1.0f}, {3.0f, 12.0f, 0.2f});
         }},
        {"the occluder moved aside",
         [&] {
             // The occluder is moved out of the way and not destroyed, so the pointer stays valid,
             // and the frame lets the move take effect before the plan.
             occluder->transform()->set_position({30.0f, 0.0f, 1.0f});
             Frames(1);
         }},
    };
    const SplinePosition target = On(upper, 0.5f);
    for (const Case& c : cases) {
        // While the occluder hides the far path, the plan before the change
        // fails: a plan all the same.
        const bool planned = finder->FindRouteTo(On(far, 0.5f));
        if (!occluder) {
            ASSERT_TRUE(planned) << c.name;
        }
        c.change();
        const bool found = finder->FindRouteTo(target);
        // A node that kept its position from an earlier plan would differ here from what its
        // spline now gives for the same parameter. The comparison is exact, with no tolerance.
        for (const auto& node : finder->LastGraph())
            EXPECT_EQ(node->Position(), node->Spline()->GetPositionOnSpline(node->Parameter()))
                << c.name << ": " << node->ToString();
        // The finder to compare with: new, at the same place on the same path, with the same block
        // and the same two settings as the old one. A setting changed by a new case in the table
        // has to be copied here as well.
        GameObject* go = GameObject::Create("Fresh walker");
        auto* freshWalker = go->AddComponent<RouteTestWalker>();
        auto* fresh = go->AddComponent<RouteFinder>();
        freshWalker->SetSplineAndParameter(walker->Spline(), walker->Parameter());
        if (finder->IsBlocked(&blocker)) fresh->Block(&blocker);
        fresh->raycastVisibility = finder->raycastVisibility;
        fresh->keepOnScreen = finder->keepOnScreen;
        // Both finders must also agree when there is no way, so success itself is not asserted.
        ASSERT_EQ(fresh->FindRouteTo(target), found) << c.name;
        const Route& route = *finder->GetRoute();
        const Route& expected = *fresh->GetRoute();
        EXPECT_EQ(Splines(route), Splines(expected)) << c.name;
        ASSERT_EQ(route.size(), expected.size()) << c.name;
        for (auto a = route.begin(), b = expected.begin(); a != route.end(); ++a, ++b) {
            EXPECT_EQ((*a)->Parameter(), (*b)->Parameter()) << c.name;
            EXPECT_EQ((*a)->Position(), (*b)->Position()) << c.name;
            // Crossings are shared; the walker's place and the target are
            // each finder's own.
            const auto& source = (*a)->GetSource();
            // A waypoint may have no source, and the sources for the start and the target are not
            // stored ones. Just stored crossing nodes can be expected to be the same object in
            // both routes.
            if (source && source->IsStored()) {
                EXPECT_EQ(source, (*b)->GetSource()) << c.name << ": the same crossing node";
            }
        }
        // The routes could match while their costs differ, so the costs are compared through a
        // search of their own. Both lists are empty when there is no way.
        RouteFinder::SearchNodeList mine, theirs;
        ASSERT_EQ(finder->SearchFromCandidates({target}, mine, false),
                  fresh->SearchFromCandidates({target}, theirs, false))
            << c.name;
        if (!mine.empty()) {
            EXPECT_EQ(mine.front().cost, theirs.front().cost) << c.name;
        }
        // Destroyed at once, so no walker of an earlier pass is left over in the next one.
        Object::DestroyImmediate(go);
    }
}

// A found way holds its own path of nodes, from the walker's place to the target. It must read the
// same after the right climb it uses is disabled, the walker is moved and two more plans are made.
TEST_F(RouteFinderTest, AFoundWayOutlivesTheNextSearches) {
    RouteFinder::SearchNodeList found;
    ASSERT_TRUE(finder->SearchFromCandidates({On(upper, 0.5f)}, found, false));
    // The text is a snapshot taken before the later searches; building the route again from the
    // same search node has to give the same text.
    const std::string before = RouteWaypoint::RouteToString(RouteFinder::BuildRoute(found.front()));
    // Later searches over a changed network must not touch the way found.
    rightClimb->set_enabled(false);
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.9f)));
    Place(upper, 0.1f);
    ASSERT_TRUE(finder->FindRouteTo(On(ground, 0.1f)));
    EXPECT_EQ(RouteWaypoint::RouteToString(RouteFinder::BuildRoute(found.front())), before);
    ASSERT_EQ(found.front().path.size(), 6u);
    EXPECT_EQ(found.front().path.front()->Spline(), ground->spline.get()) << "the walker's place first";
    EXPECT_EQ(found.front().path.back(), found.front().node);
}

TEST_F(RouteFinderTest, OneWayPathsRestrictStepsBetweenNodesButNotTheLastStep) {
    // Direction 1 lets the ground be walked towards higher parameters, and 0, set further down,
    // allows both ways.
    ground->direction = 1;
    // Behind the walker with no node between: linked straight from the start.
    ASSERT_TRUE(finder->FindRouteTo(On(ground, 0.45f)));
    // The start and the target are the whole route. The step of -1 shows that the one-way rule
    // does not hold for a direct last step.
    ASSERT_EQ(finder->GetRoute()->size(), 2u);
    EXPECT_EQ(finder->GetFirstWaypoint()->GetDirectionToNext(), -1);
    // The start's neighbours on a forward-only path leave out the node
    // behind it, so a target behind that node is linked straight too.
    ASSERT_TRUE(finder->FindRouteTo(On(ground, 0.1f)));
    EXPECT_EQ(finder->GetRoute()->size(), 2u);
    // From elsewhere, the ground is walked forwards only: from the upper
    // path the route comes down the left climb and steps back last.
    Place(upper, 0.1f);
    // The walker at 0.1 goes forwards on the upper path to the left crossing at about 0.27, down
    // the climb, and arrives on the ground at about 0.23. The target at 0.1 lies behind that, so
    // the last step leads backwards.
    ASSERT_TRUE(finder->FindRouteTo(On(ground, 0.1f)));
    EXPECT_EQ(Splines(*finder->GetRoute()), "Upper > Left > Ground");
    // A target links in through its own neighbours, which on a forward-only
    // path are the nodes after it: past the last node there is none.
    EXPECT_FALSE(finder->FindRouteTo(On(ground, 0.9f)));
    Place(ground, 0.5f);
    // On a forward-only upper path, a target between the two climbs is
    // reached from the crossing after it.
    ground->direction = 0;
    upper->direction = 1;
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    const Route& route = *finder->GetRoute();
    // Two steps back from the end is the waypoint just before the target. It lies at about 0.67,
    // beyond the target at 0.5, and the other node of its crossing belongs to the right climb.
    auto beforeTarget = std::prev(std::prev(route.end()));
    EXPECT_GT((*beforeTarget)->Parameter(), 0.5f);
    EXPECT_EQ((*beforeTarget)->GetSource()->GetOther()->GetIntersector(), rightClimb);
}

// The target itself is in view, so the refusal can't come from the target and must come from the
// crossing the route has to use.
TEST_F(RouteFinderTest, KeepOnScreenRefusesCrossingsOutsideTheView) {
    // Only a crossing at x 9, outside the view, joins a hook whose end is in view.
    SplineIntersector* hook = MakePath({"Hook", {{9, -2}, {9, 2}, {5, 2}}});
    Frames(1);
    const SplinePosition target = On(hook, 0.9375f);
    ASSERT_TRUE(finder->FindRouteTo(target));
    finder->keepOnScreen = true;
    EXPECT_FALSE(finder->FindRouteTo(target));
}

// The finder's object does not carry the tag "Sheep", so the cheaper right climb is closed to it
// and the plan falls back on the left one.
TEST_F(RouteFinderTest, APathThatRefusesTheFindersTagIsNotWalked) {
    rightClimb->allowedTag = "Sheep";
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    EXPECT_EQ(Splines(*finder->GetRoute()), "Ground > Left > Upper");
}

TEST_F(RouteFinderTest, APathWhoseSplineWentBreaksNoPlanThatNeverStepsOnIt) {
    // The right climb keeps its intersector and crossings but loses its
    // spline; it refuses the walker, so no plan ever asks where it lies.
    rightClimb->allowedTag = "Sheep";
    finder->raycastVisibility = false;
    // Counted before and after the spline is destroyed: the crossings stay in the network, so the
    // plan really does meet nodes whose spline is gone.
    ASSERT_EQ(CrossingsWith(ground, rightClimb).size(), 1u);
    Object::DestroyImmediate(rightClimb->spline.get());
    ASSERT_EQ(CrossingsWith(ground, rightClimb).size(), 1u);
    ASSERT_TRUE(finder->FindRouteTo(On(upper, 0.5f)));
    EXPECT_EQ(Splines(*finder->GetRoute()), "Ground > Left > Upper");
}

TEST_F(RouteFinderTest, AWalkerOnASplineWithoutAnIntersectorIsAnError) {
    ground->spline->gameObject();
    finder->SetWalker(nullptr);
    EXPECT_THROW(finder->FindRouteTo(On(upper, 0.5f)), game::NullReferenceError);
}

// --- smoothing -------------------------------------------------------------------

class RouteSmoothingTest : public RouteFinderTest {
protected:
    // Builds a route without the finder, linking each waypoint to the one before as a planned
    // route would be. Smoothing changes what it is given, so each call needs a route made anew.
    static Route Make(std::initializer_list<std::pair<Intersector*, float>> points) {
        Route route;
        for (const auto& [path, p] : points) {
            auto w = RouteWaypoint::FromSplineAndParameter(path->spline.get(), p);
            if (!route.empty()) route.back()->SetNext(w);
            route.push_back(w);
        }
        return route;
    }
    // Distances are metres along each waypoint's own spline, so values on different paths can't be
    // compared with one another.
    static std::vector<float> Distances(const Route& route) {
        std::vector<float> out;
        for (const auto& w : route) out.push_back(w->Distance());
        return out;
    }
};

// The ground is 20 m long and the deep path 10 m, so 0.25 and 0.5 on the ground are 5 and 10 m,
// and 0.5 and 0.9 on the deep path are 5 and 9 m. Half the jump of 0.8 gives the 0.4 by which the
// two middle waypoints move. The first and the last stay where they are.
TEST_F(RouteSmoothingTest, TheEndsOfADeepSwitchMoveApartByHalfTheJump) {
    // The climb lies 1 m behind the ground, so the switch is not quick.
    SplineIntersector* deep = MakePath({"Deep", {{0, -5}, {0, 5}}, 1.0f});
    struct Case {
        const char* name;
        float from, x, xPrime, target;  // parameters
        std::vector<float> expected;    // distances after smoothing
    } cases[] = {
        // c = e = 1: X back 0.4 along the ground, X' on 0.4 along the climb.
        {"same directions", 0.25f, 0.5f, 0.5f, 0.9f, {5.0f, 9.6f, 5.4f, 9.0f}},
        // c = 1, e = -1, depth +1: X on by 0.4, X' back by 0.4.
        {"opposite directions", 0.25f, 0.5f, 0.5f, 0.1f, {5.0f, 10.4f, 4.6f, 1.0f}},
    };
    for (const Case& c : cases) {
        Route route = Make({{ground, c.from}, {ground, c.x}, {deep, c.xPrime}, {deep, c.target}});
        RouteFinder::SmoothRoute(route, *walker);
        const auto d = Distances(route);
        ASSERT_EQ(d.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], c.expected[i], 1e-3f) << c.name << " waypoint " << i;
    }
    Route quick = Make({{ground, 0.25f}, {ground, 0.5f}, {deep, 0.5f}, {deep, 0.9f}});
    // A threshold of 2 is more than the 1 m between the two paths, so the same switch now counts
    // as quick and is left alone.
    walker->threshold = 2.0f;
    RouteFinder::SmoothRoute(quick, *walker);
    EXPECT_NEAR(Distances(quick)[1], 10.0f, 1e-4f) << "a quick switch stays";
    // Back to the value at which the switch is deep, so the missing speed is the one thing that
    // can prevent the shift.
    walker->threshold = 0.2f;
    walker->speed = 0.0f;
    Route noSpeed = Make({{ground, 0.25f}, {ground, 0.5f}, {deep, 0.5f}, {deep, 0.9f}});
    RouteFinder::SmoothRoute(noSpeed, *walker);
    EXPECT_NEAR(Distances(noSpeed)[1], 10.0f, 1e-4f) << "no switch speed, no shift";
}

// Smoothing drops the waypoint at 0.3, which lies between two others on the same spline, and the
// first one must then link straight to the one at 0.6. The later waypoint of the run has to stay,
// as the switch to the upper path starts there.
TEST_F(RouteSmoothingTest, ARunOfThreeOnOneSplineLosesTheMiddle) {
    Route route = Make({{ground, 0.1f}, {ground, 0.3f}, {ground, 0.6f}, {upper, 0.6f}});
    walker->overshoot = 0.0f;
    RouteFinder::SmoothRoute(route, *walker);
    ASSERT_EQ(route.size(), 3u);
    EXPECT_FLOAT_EQ(route.front()->Parameter(), 0.1f);
    EXPECT_EQ(route.front()->Next(), *std::next(route.begin()));
    EXPECT_FLOAT_EQ((*std::next(route.begin()))->Parameter(), 0.6f);
}

TEST_F(RouteSmoothingTest, TheLastWaypointKeepsOffTheEndsOfItsRange) {
    // A 10 m path with the range 0.2 to 0.8.
    SplineIntersector* ten = MakePath({"Ten", {{-5, -3}, {5, -3}}, 0.0f});
    ten->parameterRange = {0.2f, 0.8f};
    // The range has just been changed by hand, so the active range is updated before the route is
    // smoothed.
    ten->UpdateActiveRange();
    struct Case {
        float overshoot;
        float expected;
    } cases[] = {{0.5f, 7.5f}, {4.0f, 5.0f}, {0.0f, 8.0f}};
    // The range covers 2 to 8 m and the target lies at 9.8 m. An overshoot of 0.5 narrows the
    // range to 2.5 to 7.5, so the target ends at 7.5. An overshoot of 4 would give 6 to 4, which
    // leaves no room, and the middle at 5 is taken. With 0 the target stops at the end, 8.
    for (const Case& c : cases) {
        walker->overshoot = c.overshoot;
        Route route = Make({{ten, 0.5f}, {ten, 0.98f}});
        RouteFinder::SmoothRoute(route, *walker);
        EXPECT_NEAR(route.back()->Distance(), c.expected, 1e-4f) << "overshoot " << c.overshoot;
        EXPECT_FLOAT_EQ(route.front()->Parameter(), 0.5f) << "the first waypoint never moves";
    }
}

// With smooth switches off, even the middle of a run of three on one spline is kept. With them on
// again, a route of a single waypoint has no stretch to work on and keeps its parameter.
TEST_F(RouteSmoothingTest, NothingChangesWithoutSmoothSwitchesOrWithOneWaypoint) {
    walker->smooth = false;
    Route route = Make({{ground, 0.1f}, {ground, 0.3f}, {ground, 0.99f}});
    RouteFinder::SmoothRoute(route, *walker);
    EXPECT_EQ(route.size(), 3u);
    EXPECT_FLOAT_EQ(route.back()->Parameter(), 0.99f);
    walker->smooth = true;
    Route single = Make({{ground, 0.99f}});
    RouteFinder::SmoothRoute(single, *walker);
    EXPECT_FLOAT_EQ(single.front()->Parameter(), 0.99f);
}

// Joins the two halves: the route comes from the finder and not from Make. The place of the
// crossing is read from the route and not assumed, and the walker comes along the ground in the
// forward direction, so half the jump is taken off its distance.
TEST_F(RouteSmoothingTest, APlannedRouteSmoothsWithTheWalkersSettings) {
    SplineIntersector* deep = MakePath({"Deep", {{0, -5}, {0, 5}}, 1.0f});
    Frames(1);
    Place(ground, 0.25f);
    ASSERT_TRUE(finder->FindRouteTo(On(deep, 0.9f)));
    Route& route = *finder->GetRoute();
    ASSERT_EQ(route.size(), 4u);
    const float before = (*std::next(route.begin()))->Distance();
    RouteFinder::SmoothRoute(route, *walker);
    EXPECT_NEAR((*std::next(route.begin()))->Distance(), before - 0.4f, 1e-3f);
    EXPECT_EQ((*std::next(route.begin()))->GetStepDirection(), 1) << "the walker can still find the crossing";
}

}  // namespace
}  // namespace pathnet_test
