/*
 * Exercises a walker that follows splines: how it stands on them, walks routes, changes from one
 * path to the next and reacts to locks and camera moves. The first fixture builds plain lines by
 * hand, and the others build nets of paths with the shared walker fixture. A typical test lays the
 * paths, settles them, places a walker, lets a frame pass and starts a route. It then advances
 * frames and compares spline, parameter and journal. The journal is shared by the cases of a test,
 * so loops clear it between cases or rely on a new recording.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "WalkerNetFixture.h"
#include "engine/scene/Assets.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineTestSupport.h"
#include "game/splines/SplineWalkOffset.h"
#include "game/tween/TweenGroup.h"
#include "game/walkers/MoveOnSpline.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

// Builds its own lines and walkers without a net of paths, for tests of offsets and of the spline
// hierarchy, where nothing has to cross.
class MoveOnSplineTest : public testing_support::WorldTest {
protected:
    // The line runs 10 m along x at height y, so a parameter of 0.5 is x = 5 and expected
    // positions can be read off directly.
    Spline* MakeLine(const std::string& name, float y = 0.0f) {
        return MakeSpline(SplineSpec{{{0, y, 0}, {10, y, 0}}, Spline::InterpolationMode::Linear, false, name});
    }

    // The position is set before the spline is given, and the tests expect the walker to stand on
    // the line at the x it was put at. A null spline is allowed and gives a walker that is on no
    // path.
    MoveOnSpline* MakeWalker(Spline* spline, const Vector3& at) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->set_position(at);
        auto* walker = go->AddComponent<MoveOnSpline>();
        walker->SetSpline(spline, false);
        return walker;
    }
};

// A scale of 3 in y gives a standing height of 3 / 2 = 1.5. That value replaces the 7 set by hand,
// and the depth part of the offset goes from 2 to 0, while the sideways 0.5 is kept.
TEST_F(MoveOnSplineTest, StandsHalfItsHeightAboveItsSpline) {
    Spline* line = MakeLine("Path");
    MoveOnSpline* walker = MakeWalker(line, {4, 0, 0});
    walker->transform()->set_localScale({1, 3, 1});
    walker->offset = {0.5f, 7, 2};
    Frames(1);
    ExpectNear(walker->offset, {0.5f, 1.5f, 0}, 1e-6f);
    // Found by the closest-point search from an off-curve point: to about 1e-3.
    ExpectNear(walker->transform()->position(), {4, 1.5f, 0}, 1e-3f);

    MoveOnSpline* placed = MakeWalker(line, {6, 2, 0});
    // Here the offset is the gap between the walker and the line below it, 2 - 0 = 2. By its scale
    // of 1 the walker would stand at half its height, 0.5.
    placed->offsetFromPosition = true;
    Frames(1);
    SCOPED_TRACE("an offset from the position wins");
    ExpectNear(placed->offset, {0, 2, 0}, 1e-3f);
}

// The walker starts with its own offset of 0.5, half of its scale of 1. Moving to a spline that
// has a walk offset of 2 gives 2 when it replaces and 0.5 + 2 = 2.5 when it adds. With no walk
// offset there, or with applySplineOffset off, the 0.5 stays.
TEST_F(MoveOnSplineTest, TakesTheOffsetOfEachNewSpline) {
    struct Case {
        const char* name;
        bool apply;
        bool hasWalkOffset;
        bool additive;
        Vector3 offset;
    };
    const Case cases[] = {
        {"replaced", true, true, false, {0, 2, 0}},
        {"added", true, true, true, {0, 2.5f, 0}},
        {"no walk offset keeps its own", true, false, false, {0, 0.5f, 0}},
        {"not applied", false, true, false, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world that ends with the loop body, so splines and walkers of one case
        // are gone before the next begins.
        engine::World fresh;
        Spline* from = MakeLine("From");
        Spline* to = MakeLine("To", 5.0f);
        if (c.hasWalkOffset) {
            auto* walkOffset = to->gameObject()->AddComponent<SplineWalkOffset>();
            walkOffset->offset = {0, 2, 0};
            walkOffset->additive = c.additive;
        }
        MoveOnSpline* walker = MakeWalker(from, {3, 0.5f, 0});
        walker->applySplineOffset = c.apply;
        fresh.Run(1, 0.02f);
        ASSERT_NEAR(walker->offset.y, 0.5f, 1e-6f);
        int changed = 0;
        walker->splineChanged.AddListener(Action<>([&] { ++changed; }));

        walker->SetSplineAndParameter(to, 0.5f);
        ExpectNear(walker->offset, c.offset, 1e-6f);
        EXPECT_EQ(changed, 1);
        // The walker is on this spline already, so the move neither raises splineChanged nor
        // applies the offset again. In the additive case a second application would give 4.5 in
        // place of 2.5.
        walker->SnapTo(SplinePosition(to, 0.6f));
        ExpectNear(walker->offset, c.offset, 1e-6f);
        EXPECT_EQ(changed, 1);
    }
}

// Two small hierarchies are built: Ridge and Sibling under the spline Hill, and InPlain and Cousin
// under an object without a spline. A walker counts as being on its own spline, on a spline above
// it, and on a sibling if their common parent is itself a spline. A shared plain parent is not
// enough.
TEST_F(MoveOnSplineTest, TellsWhetherAHillCarriesIt) {
    Spline* hill = MakeLine("Hill");
    Spline* ridge = MakeLine("Ridge");
    ridge->transform()->SetParent(hill->transform());
    Spline* sibling = MakeLine("Sibling");
    sibling->transform()->SetParent(hill->transform());
    GameObject* plain = GameObject::Create("Plain");
    Spline* inPlain = MakeLine("InPlain");
    inPlain->transform()->SetParent(plain->transform());
    Spline* cousin = MakeLine("Cousin");
    cousin->transform()->SetParent(plain->transform());
    Spline* elsewhere = MakeLine("Elsewhere");

    MoveOnSpline* onRidge = MakeWalker(ridge, {1, 0, 0});
    MoveOnSpline* onInPlain = MakeWalker(inPlain, {1, 0, 0});
    // A walker without a spline has to answer the question as well, and the answer is no.
    MoveOnSpline* nowhere = MakeWalker(nullptr, {1, 0, 0});
    struct Case {
        const char* name;
        const MoveOnSpline* walker;
        const Component* hill;
        bool expected;
    };
    const Case cases[] = {
        {"its own spline", onRidge, ridge, true},
        {"the spline above its own", onRidge, hill, true},
        {"a sibling under a spline", onRidge, sibling, true},
        {"a sibling under a plain object", onInPlain, cousin, false},
        {"an unrelated spline", onRidge, elsewhere, false},
        {"no spline of its own", nowhere, hill, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.walker->IsOnSpline(c.hill, true), c.expected);
        // No switch is under way here, so asking for the next spline only gives the same answer as
        // asking for either one.
        EXPECT_EQ(c.walker->IsOnSpline(c.hill, false), c.expected);
    }
}

}  // namespace

// --- route following on crossing paths: events, section speeds, overshoot, slope
// limit and the reactions to the walking lock and to camera moves ---------------

namespace walkers_test {
namespace {

using game::SplinePosition;
using game::WalkerReaction;
using testing_support::Journal;
using Events = std::vector<std::string>;

class MoveOnSplineRouteTest : public WalkerNetTest {};

// The upright path B links the flat paths A and C, which lie 3 m before and behind it in depth.
// The route has to be found across them, and the walk must end at the exact parameter asked for,
// on the last path.
TEST_F(MoveOnSplineRouteTest, WalksARouteOverTwoAndThreeCrossingPaths) {
    struct Case {
        const char* name;
        int paths;
        // Splines the walk ends on and the count of spline changes.
        const char* endsOn;
        int changes;
    };
    const Case cases[] = {
        {"two paths: one crossing", 2, "B", 1},
        {"three paths: two crossings", 3, "C", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Intersector* a = Flat("A", 0, 0);
        Intersector* b = Upright("B", 3);
        Intersector* target = b;
        if (c.paths == 3) target = Flat("C", 3, 6);
        Settle();
        MoveOnSpline* walker = Walker(a, 0.1f);
        Record(walker);
        Frames(1);
        int changes = 0;
        // Listening starts after the first frame, so the count covers the walk and not the placing
        // of the walker.
        walker->splineChanged.AddListener(Action<>([&] { ++changes; }));
        const float goal = 0.9f;
        ASSERT_TRUE(walker->MoveTo(SplinePosition(SplineOf(target), goal), true));
        WalkToEnd(walker);
        EXPECT_EQ(walker->Spline()->gameObject()->name(), c.endsOn);
        EXPECT_NEAR(walker->Parameter(), goal, 1e-6f);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(Journal(), (Events{"started", "reached", "stopped"}));
        Journal().clear();
    }
}

// The cases pin which events come, how often and in which order. A walk that gets to its end
// raises reached before stopped; one that is broken off raises stopped alone. cantReach is for
// walks that were asked for, and a running walk is ended before it is raised.
TEST_F(MoveOnSplineRouteTest, RaisesItsEventsInOrder) {
    struct Case {
        const char* name;
        // Receives the walker, the path it stands on at 0.1 and a path no route leads to; actions
        // that do not need a path leave its parameter unnamed.
        std::function<void(MoveOnSpline*, Intersector* a, Intersector* island)> act;
        Events expected;
    };
    const Case cases[] = {
        {"the end is reached: reached, then stopped",
         [this](MoveOnSpline* w, Intersector* a, Intersector*) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.2f}}), true, true);
             WalkToEnd(w);
         },
         {"started", "reached", "stopped"}},
        {"a stop mid-route: stopped only",
         [this](MoveOnSpline* w, Intersector* a, Intersector*) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.9f}}), true, true);
             Frames(5);
             w->Stop();
             // More frames pass after the stop, so a late reached or a second stopped would show
             // in the journal.
             Frames(5);
         },
         {"started", "stopped"}},
        {"one waypoint, asked for: cantReach only",
         [](MoveOnSpline* w, Intersector* a, Intersector*) {
             EXPECT_FALSE(w->FollowRoute(Line({{a, 0.7f}}), true, true));
         },
         {"cantReach"}},
        {"one waypoint, not asked for: nothing",
         [](MoveOnSpline* w, Intersector* a, Intersector*) {
             EXPECT_FALSE(w->FollowRoute(Line({{a, 0.7f}}), true, false));
         },
         {}},
        {"an empty route: nothing",
         [](MoveOnSpline* w, Intersector*, Intersector*) { EXPECT_FALSE(w->FollowRoute(Route(), true, true)); },
         {}},
        {"MoveTo a lone target while walking: stopped, then cantReach",
         [this](MoveOnSpline* w, Intersector* a, Intersector* island) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.9f}}), true, true);
             Frames(3);
             EXPECT_FALSE(w->MoveTo(SplinePosition(SplineOf(island), 0.5f), true));
             EXPECT_FALSE(w->IsWalking());
         },
         {"started", "stopped", "cantReach"}},
        {"the same target not asked for: stopped only",
         [this](MoveOnSpline* w, Intersector* a, Intersector* island) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.9f}}), true, true);
             Frames(3);
             EXPECT_FALSE(w->MoveTo(SplinePosition(SplineOf(island), 0.5f), false));
         },
         {"started", "stopped"}},
        {"a tap with no target near it while walking: stopped only",
         [this](MoveOnSpline* w, Intersector* a, Intersector*) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.9f}}), true, true);
             Frames(3);
             EXPECT_FALSE(w->MoveToScreenPoint({5, 760}, true));
         },
         {"started", "stopped"}},
        {"keepGoingUntilReached outlasts a stop",
         [this](MoveOnSpline* w, Intersector* a, Intersector*) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.2f}}), true, true);
             w->keepGoingUntilReached = true;
             Frames(2);
             w->Stop();
             EXPECT_TRUE(w->IsWalking());
             WalkToEnd(w);
             EXPECT_FALSE(w->keepGoingUntilReached);
         },
         {"started", "reached", "stopped"}},
        {"disabling the walker ends the walk",
         [this](MoveOnSpline* w, Intersector* a, Intersector*) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.9f}}), true, true);
             Frames(2);
             w->set_enabled(false);
             // The walk is over as soon as the walker is disabled; no further frame is needed for
             // stopped to be raised.
             EXPECT_FALSE(w->IsWalking());
         },
         {"started", "stopped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Intersector* a = Flat("A", 0, 0);
        // Far above the camera's view and crossing nothing.
        Intersector* island = Path("Island", {{-5, 40}, {5, 40}}, 0);
        Settle();
        MoveOnSpline* walker = Walker(a, 0.1f);
        Frames(1);
        // Recording starts after the first frame and before the action, so the journal holds what
        // the action causes and nothing from the setup.
        Record(walker);
        c.act(walker, a, island);
        EXPECT_EQ(Journal(), c.expected);
        Journal().clear();
    }
}

// Three numbers make up a step: the speed with the section's factor in it, speedFactor, and the
// frame time. Setting speed to 2 before the first frame makes that the base speed, and section A's
// 1.5 then turns it into 3.
TEST_F(MoveOnSplineRouteTest, StepsBySpeedTimesFrameTimeWithTheSectionSpeeds) {
    Intersector* a = Flat("A", 0, 0);
    Intersector* b = Upright("B", 0.1f);
    AddSection(a, 1.5f, 1.0f);
    AddSection(b, 3.0f, 1.0f);
    Settle();
    MoveOnSpline* walker = Walker(a, 0.1f);
    walker->speed = 2.0f;
    walker->speedFactor = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(walker->baseSpeed, 2.0f);
    EXPECT_FLOAT_EQ(walker->speed, 3.0f) << "the start section's factor";
    ASSERT_TRUE(walker->MoveTo(SplinePosition(SplineOf(b), 0.9f), true));
    const float before = walker->Distance();
    Frames(10, 0.02f);
    // Ten frames of 0.02 s at 3 m/s and a speedFactor of 0.5 make 0.3 m.
    EXPECT_NEAR(walker->Distance() - before, 10 * 0.02f * 3.0f * 0.5f, 1e-4f);
    WalkToEnd(walker);
    // B's factor of 3 is applied to the base speed of 2. If factors piled up from section to
    // section, the speed would be 9.
    EXPECT_FLOAT_EQ(walker->speed, 6.0f) << "the factor of the section entered at the switch";
}

// The distance left over at a waypoint must not be lost, or a walker would slow down at each
// waypoint by an amount that depends on the frame rate. The rest of 0.3 m is spent towards the
// third waypoint, even if that lies behind or on the other spline.
TEST_F(MoveOnSplineRouteTest, CarriesTheOvershootPastAWaypoint) {
    struct Case {
        const char* name;
        // The second and third waypoint on A (or B for the switch).
        float second, third;
        bool viaB;
        bool poseKeepingB;
        // Expected distance past the second waypoint along the walk after it.
        float carried;
    };
    // A runs from x = -5 to 5: 10 m, so 0.01 is 0.1 m. One frame of 0.1 s
    // covers 0.5 m from 0.2 m before the waypoint: 0.3 m over.
    const Case cases[] = {
        {"on, the same way", 0.5f, 0.9f, false, false, 0.3f},
        {"back the other way", 0.5f, 0.1f, false, false, 0.3f},
        {"onto the other spline after a quick switch", 0.5f, 0.9f, true, false, 0.3f},
        {"none onto a pose-keeping section", 0.5f, 0.9f, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Intersector* a = Flat("A", 0, 0);
        // The depth of 0.05 keeps the switch quick. A leap would take time of its own, and the
        // frame would end before the walker is on B.
        Intersector* b = Flat("B", 1, 0.05f);
        b->noSteepnessCheck = c.poseKeepingB;
        Settle();
        MoveOnSpline* walker = Walker(a, 0.48f);
        walker->speed = 5.0f;
        Frames(1);
        // The route by way of B names the crossing twice, once on each spline. Such a pair at the
        // same place is what stands for a switch.
        Route route = c.viaB ? Line({{a, 0.48f}, {a, c.second}, {b, c.second}, {b, c.third}})
                             : Line({{a, 0.48f}, {a, c.second}, {a, c.third}});
        ASSERT_TRUE(walker->FollowRoute(route, true, false));
        Frames(1, 0.1f);
        Spline* on = walker->Spline();
        EXPECT_EQ(on, c.viaB ? SplineOf(b) : SplineOf(a));
        const float past = std::fabs(walker->Distance() - on->Length() * c.second);
        EXPECT_NEAR(past, c.carried, 1e-4f);
        if (!c.viaB) {
            const float sign = c.third > c.second ? 1.0f : -1.0f;
            EXPECT_GT(sign * (walker->Parameter() - c.second), 0.0f) << "carried towards the next waypoint";
        }
    }
}

// This guards against a route that gets stuck on a leg of no length. Its direction is 0 until a
// frame passes the doubled waypoint, after which the direction is 1 towards 0.6 and the walk ends
// like any other.
TEST_F(MoveOnSplineRouteTest, ANextWaypointAtTheSameParameterSnapsAtOnce) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    MoveOnSpline* walker = Walker(a, 0.3f);
    Frames(1);
    Record(walker);
    ASSERT_TRUE(walker->FollowRoute(Line({{a, 0.3f}, {a, 0.3f}, {a, 0.6f}}), true, false));
    EXPECT_EQ(walker->GetRouteDirection(), 0);
    EXPECT_EQ(walker->GetDirection(), 1) << "the last non-zero direction";
    Frames(1);
    ASSERT_TRUE(walker->currentNode);
    EXPECT_FLOAT_EQ(walker->currentNode->Parameter(), 0.3f);
    EXPECT_EQ(walker->GetRouteDirection(), 1);
    WalkToEnd(walker);
    EXPECT_EQ(Journal(), (Events{"started", "reached", "stopped"}));
}

// The steep part begins 5 m along a path of 9 m. One walker has to end its route there, one climbs
// on because it must reach its target, and one climbs because its section is for quick switches
// only and its slope is not checked.
TEST_F(MoveOnSplineRouteTest, EndsTheRouteWhereThePathGetsTooSteep) {
    struct Case {
        const char* name;
        bool keepGoing;
        bool quickSwitchOnly;
        bool reachesTheEnd;
    };
    const Case cases[] = {
        {"ends at the steep part", false, false, false},
        {"walks on with keepGoingUntilReached", true, false, true},
        {"no check on a quick-switch section", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // Flat for 5 m, then a 60 degree climb of 4 m.
        Intersector* hill = Path("Hill", {{-5, 0}, {0, 0}, {2, 2 * std::sqrt(3.0f)}}, 0);
        // On a section with ignoreTaps set the slope is not compared with the limit, so the walk
        // gets to 0.95 although keepGoingUntilReached is off.
        hill->ignoreTaps = c.quickSwitchOnly;
        Settle();
        MoveOnSpline* walker = Walker(hill, 0.1f);
        walker->steepnessLimit = 45.0f;
        walker->speed = 1.0f;
        Frames(1);
        Record(walker);
        ASSERT_TRUE(walker->FollowRoute(Line({{hill, 0.1f}, {hill, 0.95f}}), true, false));
        walker->keepGoingUntilReached = c.keepGoing;
        // Up to the foot of the climb, then some frames on it.
        float lastStep = 0.0f;
        for (int i = 0; i < 500 && walker->IsWalking(); ++i) {
            const float before = walker->Distance();
            Frames(1, 0.05f);
            // Steps are kept only from beyond the foot, which is at about 0.56 of the length, and
            // only while the walk goes on. The step that gets to the target can be shorter and
            // would spoil the comparison with 1 * 0.05 m.
            if (walker->IsWalking() && walker->Parameter() > 0.6f) lastStep = walker->Distance() - before;
        }
        if (c.reachesTheEnd) {
            EXPECT_EQ(Journal(), (Events{"started", "reached", "stopped"}));
            EXPECT_NEAR(walker->Parameter(), 0.95f, 1e-5f);
            SCOPED_TRACE("on the climb, each step is speed times frame time");
            EXPECT_NEAR(lastStep, 0.05f, 1e-4f);
        } else {
            EXPECT_EQ(Journal(), (Events{"started", "stopped"}));
            // The tolerance of 0.06 m allows for one step of 0.05 m onto the climb.
            EXPECT_NEAR(walker->Distance(), 5.0f, 0.06f) << "stopped just past the foot";
        }
    }
}

// These moves stay on the walker's spline, so a target on another spline is refused and not
// planned for. A move to the parameter the walker is already at is refused too, and the caller
// gets false.
TEST_F(MoveOnSplineRouteTest, MovesAlongItsOwnSplineWithoutTheRouteFinder) {
    Intersector* a = Flat("A", 0, 0);
    Intersector* b = Flat("B", 2, 0);
    Settle();
    MoveOnSpline* walker = Walker(a, 0.2f);
    Frames(1);
    EXPECT_FALSE(walker->MoveToParameter(walker->Parameter(), true)) << "already there";
    EXPECT_FALSE(walker->MoveAlongSplineTo(SplinePosition(SplineOf(b), 0.5f), true)) << "another spline";
    // The world point is brought down to the nearest place on A: x = 3 on a line from -5 to 5 is
    // 0.8.
    ASSERT_TRUE(walker->MoveToWorldPoint({3, 1, 0}, true));
    WalkToEnd(walker);
    EXPECT_NEAR(walker->Parameter(), 0.8f, 1e-3f);
    ASSERT_TRUE(walker->MoveAlongSplineTo(SplinePosition(SplineOf(a), 0.3f), true));
    WalkToEnd(walker);
    EXPECT_NEAR(walker->Parameter(), 0.3f, 1e-6f);
    // The way back from 0.8 to 0.3 leaves the direction at -1, which stays readable after the walk
    // has ended.
    EXPECT_EQ(walker->GetDirection(), -1);
    EXPECT_THROW(walker->SetDirection(1), game::NotSupportedError);
}

// A walker steps in the frame loop or in the physics step, as moveInFixedUpdate says, and in
// neither while halted. If both loops stepped it, it would cover its distance twice.
TEST_F(MoveOnSplineRouteTest, StepsOnlyInTheLoopItMovesInAndNotWhileHalted) {
    struct Case {
        const char* name;
        bool fixedUpdate;
        bool halted;
        bool moves;
    };
    const Case cases[] = {
        {"frame loop", false, false, true},
        {"physics step", true, false, true},
        {"halted", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        MoveOnSpline* walker = Walker(a, 0.2f);
        walker->moveInFixedUpdate = c.fixedUpdate;
        Frames(1);
        ASSERT_TRUE(walker->MoveToParameter(0.9f, false));
        walker->SetHalted(c.halted);
        EXPECT_EQ(walker->IsHalted(), c.halted);
        // The physics step runs only when a fixed step fits in a frame.
        Frames(10, 0.05f);
        EXPECT_EQ(walker->Parameter() > 0.2f + 1e-4f, c.moves);
        // Update never steps a walker that moves in the physics step:
        // its step from the frame loop returns at once.
        const float at = walker->Parameter();
        // The argument works out to the value of fixedUpdate, and in all three cases the call has
        // to leave the parameter where it was.
        walker->UpdateMotion(!c.fixedUpdate ? false : true);
        EXPECT_FLOAT_EQ(walker->Parameter(), at);
    }
}

// --- reactions --------------------------------------------------------------------

enum class Trigger { Shaping, Camera };
// KeepGoing is a walk like Walking, with keepGoingUntilReached set on top; Idle has no route at
// all.
enum class Situation { Idle, Walking, KeepGoing };

// One row of the table below. The row names no trigger, because the lock and the camera must lead
// to the same events and the same movement.
struct ReactionCase {
    const char* name;
    WalkerReaction reaction;
    Situation situation;
    // Events when taken and when given back, and whether the walker moves
    // while taken.
    Events onTaken;
    Events onGiven;
    bool movesWhileTaken;
    // Whether the walker ends at the walked route's end.
    bool endsAtTarget;
};

TEST_F(MoveOnSplineRouteTest, ReactsToTheWalkingLockAndToCameraMoves) {
    // A walk that keeps going until it has reached its end is not touched by PauseAndReplan, and
    // an idle walker raises nothing on either side. After Stop the walk is gone for good, so the
    // release brings no event and the walker stays short of 0.6.
    const ReactionCase cases[] = {
        {"None while walking", WalkerReaction::None, Situation::Walking, {}, {}, true, true},
        {"PauseAndReplan while walking",
         WalkerReaction::PauseAndReplan,
         Situation::Walking,
         {"stopped"},
         {"started"},
         false,
         true},
        {"PauseAndReplan while idle", WalkerReaction::PauseAndReplan, Situation::Idle, {}, {}, false, false},
        {"PauseAndReplan with keepGoingUntilReached",
         WalkerReaction::PauseAndReplan,
         Situation::KeepGoing,
         {},
         {},
         true,
         true},
        {"Stop while walking", WalkerReaction::Stop, Situation::Walking, {"stopped"}, {}, false, false},
        {"Stop while idle", WalkerReaction::Stop, Situation::Idle, {}, {}, false, false},
        {"Pause while walking", WalkerReaction::Pause, Situation::Walking, {}, {"stopped", "started"}, false, true},
        {"Pause while idle", WalkerReaction::Pause, Situation::Idle, {}, {}, false, false},
        {"ReplanOnResume while walking",
         WalkerReaction::ReplanOnResume,
         Situation::Walking,
         {},
         {"stopped", "started"},
         true,
         true},
    };
    for (Trigger trigger : {Trigger::Shaping, Trigger::Camera}) {
        for (const ReactionCase& c : cases) {
            SCOPED_TRACE(std::string(trigger == Trigger::Shaping ? "walking lock: " : "camera move: ") + c.name);
            NextCase();
            Intersector* a = Flat("A", 0, 0);
            Settle();
            MoveOnSpline* walker = Walker(a, 0.1f);
            (trigger == Trigger::Shaping ? walker->shapingReaction : walker->cameraReaction) = c.reaction;
            Frames(1);
            // The finder's latest plan ends elsewhere than the walked route.
            ASSERT_TRUE(walker->routeFinder->FindRouteTo(SplinePosition(SplineOf(a), 0.05f)));
            if (c.situation != Situation::Idle) {
                // The walk goes to 0.6 while the finder's plan still ends at 0.05. The two ends
                // differ on purpose: a resumed walk that ends at 0.6 shows that the target came
                // from the walk itself.
                ASSERT_TRUE(walker->MoveToParameter(0.6f, false));
                walker->keepGoingUntilReached = c.situation == Situation::KeepGoing;
            }
            Frames(2);
            // The recording begins with the walk already under way, so its first started is not in
            // the lists to compare.
            Record(walker);
            const float before = walker->Parameter();
            if (trigger == Trigger::Shaping) {
                controller->LockWalking();
            } else {
                controller->DisableControls();
                controller->onControlsTaken.Invoke();
            }
            EXPECT_EQ(Journal(), c.onTaken);
            Journal().clear();
            Frames(5);
            // Only forward movement of more than 1e-4 counts, which keeps rounding from passing
            // for a step.
            EXPECT_EQ(walker->Parameter() > before + 1e-4f, c.movesWhileTaken);
            if (trigger == Trigger::Shaping) {
                controller->UnlockWalking();
            } else {
                controller->RestoreControls();
                controller->InvokeControlsRestored();
            }
            EXPECT_EQ(Journal(), c.onGiven);
            // Walkers with nothing to resume stay where they are, so this changes something only
            // for walks that go on or were started again.
            WalkToEnd(walker);
            if (c.endsAtTarget)
                EXPECT_NEAR(walker->Parameter(), 0.6f, 1e-5f) << "the walked route's end, not the finder's";
            else
                EXPECT_LT(walker->Parameter(), 0.6f - 1e-3f);
            Journal().clear();
        }
    }
}

// The walker resumes towards the end of the route it last walked, so that end has to be forgotten
// when the walk is over. If it were kept, the release of the controls would send this walker from
// 0.2 back to 0.6.
TEST_F(MoveOnSplineRouteTest, AnEndedWalkLeavesNoEndToResumeTo) {
    // Walked by a hand-made route, so the route finder has no plan of its own.
    const std::function<void(MoveOnSpline*)> ends[] = {
        [this](MoveOnSpline* walker) { WalkToEnd(walker); },
        [this](MoveOnSpline* walker) {
            Frames(10);
            walker->Stop();
        },
    };
    // The names go with the actions above by index, and the loop below runs over two of them, so a
    // new action needs a change in each of the three places.
    const char* names[] = {"walked to its end", "stopped on the way"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        NextCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        MoveOnSpline* walker = Walker(a, 0.1f);
        walker->cameraReaction = WalkerReaction::ReplanOnResume;
        Frames(1);
        ASSERT_TRUE(walker->MoveToParameter(0.6f, false));
        Frames(2);
        ends[i](walker);
        ASSERT_FALSE(walker->IsWalking());
        EXPECT_FALSE(walker->GetWalkedRouteEnd()) << "the old route's end is gone";
        // The walker is moved away from the old target first, since a walk back to 0.6 could not
        // be seen on a walker that still stands there.
        walker->SetSplineAndParameter(SplineOf(a), 0.2f);
        controller->DisableControls();
        controller->onControlsTaken.Invoke();
        controller->RestoreControls();
        controller->InvokeControlsRestored();
        // A walk started by the release would have moved the walker well within these frames.
        Frames(30);
        EXPECT_FALSE(walker->IsWalking()) << "no walk back to the old target";
        EXPECT_NEAR(walker->Parameter(), 0.2f, 1e-5f);
    }
}

// The animator stands still together with the walker. Without that, the walking animation would
// play on while the walker stays in place.
TEST_F(MoveOnSplineRouteTest, PauseFreezesTheAnimatorToo) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    MoveOnSpline* walker = Walker(a, 0.1f);
    auto* animator = walker->gameObject()->AddComponent<Animator>();
    walker->animator = Ref(animator);
    Frames(1);
    walker->PauseWalking();
    EXPECT_TRUE(walker->IsHalted());
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    walker->ResumeWalking();
    EXPECT_FALSE(walker->IsHalted());
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
}

// --- switching between paths: the switch parameters, quick switch or leap, the
// leap on the walker's clock and the leap cued by the walker's animation -------

class MoveOnSplineSwitchTest : public WalkerNetTest {
protected:
    // A on z = 0 along x; B at depth z along x, one metre higher, both 10 m
    // long. The hand-made route switches from A at 0.5 to B at 0.5 and walks
    // on to B at 0.9.
    void TwoPaths(float depth) {
        a = Flat("A", 0, 0);
        b = Flat("B", 1, depth);
        Settle();
    }
    // Both ends of the range are the same, so the leap lasts the given time whatever the depth.
    // TwoPaths has to run first, as the walker is put on a, at the point where the route switches.
    MoveOnSpline* LeapWalker(float seconds) {
        MoveOnSpline* walker = Walker(a, 0.5f);
        walker->switchSpeedRange = {seconds, seconds};
        Frames(1);
        return walker;
    }
    // Reads a and b, so it is valid only once they point to the paths of the current case.
    Route Switch() const { return Line({{a, 0.5f}, {b, 0.5f}, {b, 0.9f}}); }

    // Set anew for each net of paths, by TwoPaths or by the test itself; a pointer from an earlier
    // case must not be used again.
    Intersector* a = nullptr;
    Intersector* b = nullptr;
};

// The depth is placed between the second and third thresholds, 1 and 5, without regard to its
// sign: 3 gives (3 - 1) / 4 = 0.5. That share then picks from each range, for example 0.4 + 0.5 *
// (1.2 - 0.4) = 0.8. Depths outside the thresholds take the nearer end, so 0.5 gives 0 and 7 gives
// 1.
TEST_F(MoveOnSplineSwitchTest, SwitchParametersInterpolateBetweenTheThresholds) {
    Intersector* path = Flat("A", 0, 0);
    Settle();
    MoveOnSpline* walker = Walker(path, 0.5f);
    walker->switchSpeedRange = {0.4f, 1.2f};
    struct Case {
        float depth;
        float normalized, speed, height, distance;
    };
    const Case cases[] = {
        {0.1f, 0.0f, 0.4f, 0.25f, 0.5f},    {0.5f, 0.0f, 0.4f, 0.25f, 0.5f}, {3.0f, 0.5f, 0.8f, 0.375f, 0.75f},
        {-3.0f, 0.5f, 0.8f, 0.375f, 0.75f}, {7.0f, 1.0f, 1.2f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth));
        EXPECT_FLOAT_EQ(walker->GetNormalizedSwitchDepth(c.depth), c.normalized);
        EXPECT_FLOAT_EQ(walker->GetSwitchSpeed(c.depth), c.speed);
        EXPECT_FLOAT_EQ(walker->GetSwitchJumpHeight(c.depth), c.height);
        EXPECT_FLOAT_EQ(walker->GetSwitchJumpDistance(c.depth), c.distance);
    }
    EXPECT_FLOAT_EQ(walker->GetSmoothSwitchThreshold(2), 5.0f);
    // The three thresholds have the indices 0 to 2; an index outside them throws and is not
    // brought into range.
    EXPECT_THROW(walker->GetSmoothSwitchThreshold(3), game::ArgumentOutOfRangeError);
    EXPECT_THROW(walker->GetSmoothSwitchThreshold(-1), game::ArgumentOutOfRangeError);
    walker->smoothSwitchThresholds = {0.2f, 2.0f, 2.0f};
    // Between equal thresholds there is nothing to interpolate, and the share would be a division
    // by zero. It is 0 instead, so the first values of the ranges apply.
    EXPECT_FLOAT_EQ(walker->GetNormalizedSwitchDepth(3.0f), 0.0f) << "equal thresholds";

    struct Enabled {
        Vector2 speed, distance;
        bool enabled;
    };
    // Leaps need both a duration and a distance. A range that starts at 0 still counts as long as
    // its upper end is clearly above 0: 1e-4 is enough, 1e-6 is not.
    const Enabled enabled[] = {
        {{0, 0}, {0.5f, 1}, false},    {{0.5f, 1}, {0, 0}, false},
        {{0.5f, 1}, {0.5f, 1}, true},  {{0, 1e-6f}, {0.5f, 1}, false},  // nearly zero counts as zero
        {{0, 1e-4f}, {0.5f, 1}, true},
    };
    for (const Enabled& e : enabled) {
        walker->switchSpeedRange = e.speed;
        walker->switchJumpDistanceRange = e.distance;
        EXPECT_EQ(walker->IsSmoothSwitchEnabled(), e.enabled) << e.speed.y << " " << e.distance.x;
    }
}

// SwitchSpline is called directly, without a frame in between, so the choice can be seen by
// itself. It leaps when the depth is past the first threshold, the duration at that depth is above
// 0, and neither the caller nor one of the two sections asks for a quick switch. In the last case
// leaps are enabled, but a depth of 0.5 takes the first duration, which is 0.
TEST_F(MoveOnSplineSwitchTest, ChoosesAQuickSwitchOrALeap) {
    struct Case {
        const char* name;
        float depth;
        Vector2 speedRange;
        bool forceQuick;
        bool currentPoseKeeping;
        bool nextQuickSwitchOnly;
        Vector3 thresholds;
        bool leaps;
    };
    const Vector3 standard{0.2f, 1.0f, 5.0f};
    const Case cases[] = {
        {"shallower than the first threshold", 0.1f, {0.5f, 1}, false, false, false, standard, false},
        {"a small leap", 0.5f, {0.5f, 1}, false, false, false, standard, true},
        {"a deep leap", 7.0f, {0.5f, 1}, false, false, false, standard, true},
        {"leaps switched off", 7.0f, {0, 0}, false, false, false, standard, false},
        {"forced quick", 7.0f, {0.5f, 1}, true, false, false, standard, false},
        {"off a pose-keeping section", 7.0f, {0.5f, 1}, false, true, false, standard, false},
        {"onto a quick-switch-only section", 7.0f, {0.5f, 1}, false, false, true, standard, false},
        {"equal upper thresholds: the first values", 3.0f, {0.5f, 1}, false, false, false, {0.2f, 2, 2}, true},
        {"a zero first duration at the first values", 0.5f, {0, 1}, false, false, false, standard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        TwoPaths(c.depth);
        // The section flags are set before the walker is placed: noSteepnessCheck makes a section
        // pose-keeping, ignoreTaps makes it one for quick switches only.
        a->noSteepnessCheck = c.currentPoseKeeping;
        b->ignoreTaps = c.nextQuickSwitchOnly;
        MoveOnSpline* walker = Walker(a, 0.5f);
        walker->switchSpeedRange = c.speedRange;
        walker->smoothSwitchThresholds = c.thresholds;
        Frames(1);
        ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
        walker->SwitchSpline(c.forceQuick);
        EXPECT_EQ(walker->IsSwitching(), c.leaps);
        // A leap leaves the walker on A until it lands, while a quick switch has it on B when the
        // call returns.
        EXPECT_EQ(walker->Spline(), c.leaps ? SplineOf(a) : SplineOf(b));
        if (!c.leaps) {
            EXPECT_FLOAT_EQ(walker->Parameter(), 0.5f);
            // The second node is B at 0.5. If the node on A stayed current, the switch would still
            // lie ahead.
            EXPECT_EQ(walker->currentNode, *std::next(walker->route.begin())) << "the landing waypoint is current";
        }
    }
}

// The leap has to run on time and not on a count of frames. The frame times all divide half a
// second evenly, into 15, 30, 10 and 5 frames, so that a frame falls exactly on the apex and
// another on the landing.
TEST_F(MoveOnSplineSwitchTest, ALeapReachesItsApexHalfwayAndLandsAtAnyFrameRate) {
    // Depth 3 with thresholds (0.2, 1, 5): t = 0.5, apex 0.375 above the
    // midpoint, and a duration of 1 s.
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 0.05f, 0.1f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        NextCase();
        TwoPaths(3.0f);
        MoveOnSpline* walker = LeapWalker(1.0f);
        Record(walker);
        ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
        // Without an animator the leap is built as it begins, in this frame.
        Frames(1, dt);
        ASSERT_TRUE(walker->IsSwitching());
        ASSERT_TRUE(walker->switchSequence);
        const Vector3 start{0, 0, 0};
        const Vector3 landing{0, 1, 3};
        ExpectNear(walker->transform()->position(), start, 1e-4f);
        // Rounded and not cut off, because 0.5 / dt in floats can come out just below a whole
        // number and would then lose a frame.
        const int half = int(std::lround(0.5f / dt));
        Frames(half, dt);
        // The midpoint between the two places is (0, 0.5, 1.5), and the apex height on top makes
        // it (0, 0.875, 1.5).
        ExpectNear(walker->transform()->position(), (start + landing) * 0.5f + Vector3(0, 0.375f, 0), 2e-3f);
        EXPECT_EQ(walker->Spline(), SplineOf(a)) << "the hand-over happens at the landing";
        Frames(half, dt);
        ExpectNear(walker->transform()->position(), landing, 2e-3f);
        // The position arrives at the landing first; one more frame is allowed for the hand-over
        // to B, which also drops the finished sequence.
        Frames(1, dt);
        EXPECT_FALSE(walker->IsSwitching());
        EXPECT_EQ(walker->Spline(), SplineOf(b));
        EXPECT_FALSE(walker->switchSequence);
        WalkToEnd(walker, 2000, dt);
        EXPECT_NEAR(walker->Parameter(), 0.9f, 1e-6f);
        EXPECT_EQ(Journal(), (Events{"started", "reached", "stopped"}));
    }
}

// The leap has to aim at the place where the walker will stand on B with B's walk offset. B is at
// height 1, so that is 1 + 0.5 = 1.5 when the offset is replaced and 1 + 0.25 + 0.5 = 1.75 when it
// is added. Any other aim would show as a jump at the hand-over.
TEST_F(MoveOnSplineSwitchTest, ALeapLandsOnTheTargetSplinesWalkOffset) {
    struct Case {
        const char* name;
        bool additive;
        Vector3 landing;
    };
    const Case cases[] = {
        {"replaced", false, {0, 1.5f, 3}},
        {"added", true, {0, 1.75f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        engine::Debug::ClearLogs();
        TwoPaths(3.0f);
        auto* walkOffset = b->gameObject()->AddComponent<game::SplineWalkOffset>();
        walkOffset->offset = {0, 0.5f, 0};
        walkOffset->additive = c.additive;
        MoveOnSpline* walker = Walker(a, 0.5f);
        walker->offset = {0, 0.25f, 0};
        walker->applySplineOffset = true;
        walker->switchSpeedRange = {1, 1};
        Frames(1);
        ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
        Frames(1, 1.0f / 30.0f);
        ASSERT_TRUE(walker->IsSwitching());
        // The leap lasts 1 s, or 30 of these frames, and the limit of 60 keeps a leap that does
        // not end from hanging the test.
        for (int i = 0; i < 60 && walker->IsSwitching(); ++i) Frames(1, 1.0f / 30.0f);
        ASSERT_EQ(walker->Spline(), SplineOf(b));
        // Landed, and on the new spline's offset from then on.
        EXPECT_NEAR(walker->transform()->position().y, c.landing.y, 1e-4f);
        EXPECT_NEAR(walker->transform()->position().z, c.landing.z, 1e-4f);
    }
}

// A walker in the air cannot just stop there. It counts as no longer walking at once, but the leap
// is finished and stopped is raised only after the landing. The walker then stands on B at 0.5 and
// does not go on to 0.9.
TEST_F(MoveOnSplineSwitchTest, AStopDuringALeapLandsAndThenStops) {
    TwoPaths(3.0f);
    MoveOnSpline* walker = LeapWalker(1.0f);
    Record(walker);
    ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
    Frames(10);
    walker->Stop();
    EXPECT_TRUE(walker->IsSwitching()) << "the leap goes on";
    EXPECT_FALSE(walker->IsWalking());
    EXPECT_EQ(Journal(), (Events{"started"}));
    Frames(60);
    EXPECT_EQ(Journal(), (Events{"started", "stopped"}));
    EXPECT_EQ(walker->Spline(), SplineOf(b));
    EXPECT_FLOAT_EQ(walker->Parameter(), 0.5f);
    EXPECT_FALSE(walker->IsSwitching());
}

// A new target does not break off the leap. If it can be reached, nothing is raised until the
// landing, where the old walk is stopped and the new one started. If it cannot, cantReach comes at
// once, and the old walk still ends at the landing, so the walker does not go on to its former
// target.
TEST_F(MoveOnSplineSwitchTest, ARouteAskedForDuringALeapIsPlannedFromTheLanding) {
    struct Case {
        const char* name;
        // The new target: on A (back across the crossing) or on an island.
        bool reachable;
        // Asked for by a tap on the screen rather than as a spline position.
        bool tap;
        Events atOnce;
        Events afterLanding;
    };
    const Case cases[] = {
        {"a reachable target", true, false, {}, {"stopped", "started"}},
        {"a tap on the first path", true, true, {}, {"stopped", "started"}},
        {"a lone target", false, false, {"cantReach"}, {"stopped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // Upright crossing paths, so that the route finder knows the crossing.
        a = Flat("A", 0, 0);
        b = Upright("B", 3);
        Intersector* island = Path("Island", {{-5, 40}, {5, 40}}, 0);
        Settle();
        MoveOnSpline* walker = Walker(a, 0.1f);
        walker->switchSpeedRange = {1, 1};
        Frames(1);
        ASSERT_TRUE(walker->MoveTo(SplinePosition(SplineOf(b), 0.9f), true));
        // Walks up to the crossing; the limit on frames is there so that a switch which does not
        // come fails the check below.
        for (int i = 0; i < 600 && !walker->IsSwitching(); ++i) Frames(1);
        ASSERT_TRUE(walker->IsSwitching());
        Frames(10);
        // Recorded from mid-leap on, so the events of the first part of the walk are left out of
        // the lists.
        Record(walker);
        const SplinePosition target =
            c.reachable ? SplinePosition(SplineOf(a), 0.9f) : SplinePosition(SplineOf(island), 0.5f);
        if (c.tap)
            EXPECT_TRUE(walker->MoveToScreenPoint(ScreenOf(target.Position()), true));
        else
            EXPECT_EQ(walker->MoveTo(target, true), c.reachable);
        EXPECT_TRUE(walker->IsSwitching()) << "the leap goes on";
        EXPECT_EQ(Journal(), c.atOnce);
        Journal().clear();
        for (int i = 0; i < 200 && walker->IsSwitching(); ++i) Frames(1);
        // Two more frames give the postponed stop and start the time to happen after the landing.
        Frames(2);
        EXPECT_EQ(Journal(), c.afterLanding);
        Journal().clear();
        WalkToEnd(walker);
        if (c.reachable) {
            EXPECT_EQ(walker->Spline(), SplineOf(a)) << "back across the crossing from the landing";
            // A tapped target goes to the screen and back again, which costs some accuracy; a
            // target given as a parameter is met exactly.
            EXPECT_NEAR(walker->Parameter(), 0.9f, c.tap ? 2e-3f : 1e-6f);
            EXPECT_EQ(Journal(), (Events{"reached", "stopped"}));
        } else {
            EXPECT_EQ(walker->Spline(), SplineOf(b));
            EXPECT_FALSE(walker->IsWalking());
        }
    }
}

// The walker keeps its default reaction to the lock. Locking in mid-leap raises nothing at first,
// and the stop follows at the landing. The target has to be remembered across that late stop, or
// the unlock would have nothing to start again.
TEST_F(MoveOnSplineSwitchTest, AWalkingLockDuringALeapResumesAfterTheLanding) {
    a = Flat("A", 0, 0);
    b = Upright("B", 3);
    Settle();
    MoveOnSpline* walker = Walker(a, 0.1f);
    walker->switchSpeedRange = {1, 1};
    Frames(1);
    ASSERT_TRUE(walker->MoveTo(SplinePosition(SplineOf(b), 0.9f), true));
    for (int i = 0; i < 600 && !walker->IsSwitching(); ++i) Frames(1);
    ASSERT_TRUE(walker->IsSwitching());
    Record(walker);
    controller->LockWalking();
    EXPECT_EQ(Journal(), Events{});
    Frames(90);
    EXPECT_EQ(Journal(), (Events{"stopped"}));
    ASSERT_TRUE(walker->rememberedTarget) << "kept through the deferred stop";
    controller->UnlockWalking();
    WalkToEnd(walker);
    EXPECT_EQ(Journal(), (Events{"stopped", "started", "reached", "stopped"}));
    EXPECT_EQ(walker->Spline(), SplineOf(b));
    EXPECT_NEAR(walker->Parameter(), 0.9f, 1e-6f);
}

// With an animator set, the switch waits for SmoothSwitch to build the leap. The cue is tried at
// four moments: before a switch, while one is pending, in mid-air and after the landing. Only the
// second may build a leap, since a stray cue would otherwise lift the walker off its path.
TEST_F(MoveOnSplineSwitchTest, TheCueBuildsOneLeapOnlyWhileItIsPending) {
    TwoPaths(3.0f);
    MoveOnSpline* walker = Walker(a, 0.5f);
    walker->switchSpeedRange = {1, 1};
    // An animation without the take-off cue: only the test cues the leap.
    auto* idle = engine::World::current().Create<engine::AnimatorController>();
    idle->AddState("Idle");
    auto* animator = walker->gameObject()->AddComponent<Animator>();
    animator->runtimeAnimatorController = Ref(idle);
    walker->animator = Ref(animator);
    Frames(1);
    walker->SmoothSwitch();
    EXPECT_FALSE(walker->switchSequence) << "no leap without a switch";
    ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
    Frames(3);
    ASSERT_TRUE(walker->IsSwitching());
    EXPECT_FALSE(walker->switchSequence) << "waiting for the cue";
    ExpectNear(walker->transform()->position(), {0, 0, 0}, 1e-4f);
    // This adds 0.8 s of waiting, which stays below the second after which a leap that is not cued
    // starts by itself.
    Frames(8, 0.1f);
    SCOPED_TRACE("standing at the switch point");
    ExpectNear(walker->transform()->position(), {0, 0, 0}, 1e-4f);
    walker->SmoothSwitch();
    auto leap = walker->switchSequence;
    ASSERT_TRUE(leap);
    Frames(15, 1.0f / 30.0f);
    walker->SmoothSwitch();
    // The same sequence as before shows that the second cue did not start the leap over from
    // mid-air.
    EXPECT_EQ(walker->switchSequence, leap) << "a second cue mid-air changes nothing";
    // With the 15 frames before it this makes 31, one more than the 30 that a leap of 1 s takes,
    // so the hand-over is done as well.
    Frames(16, 1.0f / 30.0f);
    EXPECT_FALSE(walker->IsSwitching());
    const Vector3 landed = walker->transform()->position();
    walker->SmoothSwitch();
    EXPECT_FALSE(walker->switchSequence) << "no hop after the landing";
    Frames(1);
    EXPECT_GT(walker->transform()->position().x, landed.x - 1e-6f);
    // The walker goes on along B, which is level, so a change in height could come only from
    // another leap.
    EXPECT_NEAR(walker->transform()->position().y, landed.y, 1e-5f);
}

TEST_F(MoveOnSplineSwitchTest, ALeapNobodyCuesStartsAfterTheTakeOffsLength) {
    // Without a take-off clip the walker waits a second; with a clip that
    // carries the cue but is never played, that clip's length.
    struct Case {
        const char* name;
        float takeOffLength;
        float wait;
    };
    // A length of -1 marks the case without a clip.
    const Case cases[] = {{"no take-off clip", -1.0f, 1.0f}, {"a take-off clip never played", 0.5f, 0.5f}};
    // Switched on so that the warning counted below is logged; the last line of the test sets it
    // by the kind of build again.
    DebugLogger::set_Enabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        engine::Debug::ClearLogs();
        TwoPaths(3.0f);
        MoveOnSpline* walker = Walker(a, 0.5f);
        walker->switchSpeedRange = {0.4f, 0.4f};
        auto* idle = engine::World::current().Create<engine::AnimatorController>();
        idle->AddState("Idle");
        if (c.takeOffLength > 0.0f) {
            auto* takeOff = engine::World::current().Create<engine::AnimationClip>();
            takeOff->set_length(c.takeOffLength);
            AnimationEvent cue;
            // The cue sits at 0.1 s in a clip of 0.5 s. The expected wait of 0.5 s shows that the
            // clip's length is what counts, not the time of its event.
            cue.time = 0.1f;
            cue.functionName = "SmoothSwitch";
            takeOff->set_events({cue});
            idle->AddState("TakeOff", takeOff);
        }
        auto* animator = walker->gameObject()->AddComponent<Animator>();
        animator->runtimeAnimatorController = Ref(idle);
        walker->animator = Ref(animator);
        Frames(1);
        // The second crossing has to leap after the same wait as the first, but without a second
        // warning, so the walker must remember that it has given one.
        for (int crossing = 0; crossing < 2; ++crossing) {
            SCOPED_TRACE(crossing == 0 ? "first crossing" : "second crossing");
            if (crossing == 1) walker->SetSplineAndParameter(SplineOf(a), 0.4f);
            ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
            const float dt = 0.05f;
            int pending = 0;
            while (walker->IsSwitching() || walker->Spline() == SplineOf(a)) {
                Frames(1, dt);
                // Counts the frames in which the switch has begun and no leap is built yet. The
                // loop ends with the leap or after 100 such frames, which is 5 s and far beyond
                // either wait.
                if (walker->IsSwitching() && !walker->switchSequence) ++pending;
                if (walker->switchSequence || pending > 100) break;
            }
            ASSERT_TRUE(walker->switchSequence) << "the walker leaps without the cue";
            // The wait is counted in whole frames, so it may be off by one and a half of them, or
            // 0.075 s.
            EXPECT_NEAR(pending * dt, c.wait, 1.5f * dt);
            WalkToEnd(walker);
            EXPECT_EQ(walker->Spline(), SplineOf(b));
            EXPECT_NEAR(walker->Parameter(), 0.9f, 1e-6f);
        }
        EXPECT_EQ(CountLogs(LogType::Warning, "did not cue its leap"), 1) << "one warning per walker";
    }
    DebugLogger::set_Enabled(Debug::isDebugBuild());
}

// Unlike a stop, disabling does not wait for the landing: the leap is destroyed and the walker
// stays where it was in the air.
TEST_F(MoveOnSplineSwitchTest, DisablingTheWalkerDuringALeapEndsTheLeap) {
    TwoPaths(3.0f);
    MoveOnSpline* walker = LeapWalker(1.0f);
    Record(walker);
    ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
    Frames(10);
    // Held here because the walker lets go of its sequence when it is disabled, and the status is
    // checked after that.
    auto leap = walker->switchSequence;
    ASSERT_TRUE(leap);
    walker->set_enabled(false);
    EXPECT_FALSE(walker->IsSwitching());
    EXPECT_FALSE(walker->switchSequence);
    EXPECT_EQ(leap->status(), game::TweenStatus::Destroyed);
    EXPECT_EQ(Journal(), (Events{"started", "stopped"}));
    const Vector3 at = walker->transform()->position();
    Frames(60);
    ExpectNear(walker->transform()->position(), at, 1e-6f);
    // No second stopped may follow, as the landing that would have raised it does not take place.
    EXPECT_EQ(Journal(), (Events{"started", "stopped"}));
}

// The walker stands at (0, 0, 0), and its place on B is (0, 1, 0.5). Entering a pose-keeping
// section from an ordinary one leaves it where it stands, so there is no jump. Between two such
// sections it does move to the place on the new spline. Both switches are quick, although none is
// forced.
TEST_F(MoveOnSplineSwitchTest, PoseKeepingSectionsKeepTheWorldPoseAcrossTheHandOver) {
    struct Case {
        const char* name;
        bool fromPoseKeeping;
        bool keepsPosition;
    };
    const Case cases[] = {
        {"entering one keeps position and rotation", false, true},
        {"stepping between two takes the new spline's place", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        TwoPaths(0.5f);
        a->noSteepnessCheck = c.fromPoseKeeping;
        b->noSteepnessCheck = true;
        MoveOnSpline* walker = Walker(a, 0.5f);
        Frames(1);
        ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
        const Vector3 before = walker->transform()->position();
        walker->SwitchSpline(false);
        EXPECT_FALSE(walker->IsSwitching());
        EXPECT_EQ(walker->Spline(), SplineOf(b));
        if (c.keepsPosition)
            ExpectNear(walker->transform()->position(), before, 1e-5f);
        else
            ExpectNear(walker->transform()->position(), {0, 1, 0.5f}, 1e-5f);
        EXPECT_TRUE(walker->IsOnPoseKeepingSection());
    }
}

// While a switch is under way the walker counts as being on its own spline and on the next one.
// Asking for the next only leaves out its own, which is how a caller can tell the two apart.
TEST_F(MoveOnSplineSwitchTest, IsOnSplineWithASwitchAhead) {
    TwoPaths(3.0f);
    MoveOnSpline* walker = LeapWalker(1.0f);
    walker->gameObject()->AddComponent<Animator>();
    walker->animator = Ref(walker->GetComponent<Animator>());
    ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
    Frames(1);
    ASSERT_TRUE(walker->IsSwitching());
    struct Case {
        const char* name;
        Intersector* hill;
        bool nextOnly;
        bool expected;
    };
    const Case cases[] = {
        {"the next spline, next only", b, true, true},
        {"its own spline, next only", a, true, false},
        {"its own spline", a, false, true},
        {"the next spline", b, false, true},
    };
    for (const Case& c : cases) EXPECT_EQ(walker->IsOnSpline(SplineOf(c.hill), c.nextOnly), c.expected) << c.name;
}

// The walker's animation content cues the leap in the real loop: the
// controller starts the take-off when the leap begins, its clip's event calls
// SmoothSwitch, and the walker waits on the landing state.
TEST_F(MoveOnSplineSwitchTest, TheWalkerAnimationCuesTheLeapAndTheLanding) {
    // Here the cue comes from the clip's event and not from the test. The cue at 0.1 s and the
    // leap of 0.35 s put the landing at 0.45 s, which is 0.05 s into the landing state that starts
    // at 0.4 s.
    TwoPaths(3.0f);
    MoveOnSpline* walker = Walker(a, 0.5f);
    // The take-off cue comes 0.1 s into the 0.4 s take-off, the landing state
    // follows it for 0.2 s: a leap of 0.35 s lands during it.
    walker->switchSpeedRange = {0.35f, 0.35f};
    auto* animator = walker->gameObject()->AddComponent<Animator>();
    // This local name hides the fixture's controller, which is the game's and not the animator's.
    auto* controller =
        engine::Assets::Load<engine::RuntimeAnimatorController>("animations/walker/walker.controller.json");
    ASSERT_NE(controller, nullptr);
    animator->runtimeAnimatorController = Ref(controller);
    walker->animator = Ref(animator);
    Frames(1);
    Record(walker);
    ASSERT_TRUE(walker->FollowRoute(Switch(), true, false));
    bool sawPending = false, sawLeap = false, waitedOnLanding = false;
    const int land = Animator::StringToHash("Land");
    for (int i = 0; i < 300 && walker->IsWalking(); ++i) {
        Frames(1);
        // Switching, still on A and without a sequence is the time between the start of the
        // take-off and its cue.
        if (walker->IsSwitching() && !walker->switchSequence && walker->Spline() == SplineOf(a)) sawPending = true;
        if (walker->switchSequence) sawLeap = true;
        // Already on B but still switching: with a landing animation the switch lasts beyond the
        // hand-over, until the walker may go on.
        if (walker->IsSwitching() && walker->Spline() == SplineOf(b) &&
            animator->GetCurrentAnimatorStateInfo(0).shortNameHash == land)
            waitedOnLanding = true;
    }
    EXPECT_TRUE(sawPending) << "the take-off waits for its cue";
    EXPECT_TRUE(sawLeap);
    EXPECT_TRUE(waitedOnLanding);
    EXPECT_EQ(walker->Spline(), SplineOf(b));
    EXPECT_NEAR(walker->Parameter(), 0.9f, 1e-6f);
    EXPECT_EQ(Journal(), (Events{"started", "reached", "stopped"}));
}

}  // namespace
}  // namespace walkers_test

namespace walkers_test {
namespace {

class MoveOnSplineViewTest : public WalkerNetTest {};

// A rise of 5 m over 10 m is atan(0.5), about 26.6 degrees. The size is compared with the table,
// and the sign is checked by turning the walker round, where it must flip.
TEST_F(MoveOnSplineViewTest, ReportsThePathsSlopeSignedByTheWalkingDirection) {
    struct Case {
        const char* name;
        float rise;  // over a run of 10 m
        float to;    // the target parameter from 0.5
        float angle;
    };
    const float slope = Mathf::Atan(0.5f) * Mathf::Rad2Deg;
    const Case cases[] = {
        {"flat, forwards", 0.0f, 0.9f, 0.0f},
        {"flat, backwards", 0.0f, 0.1f, 0.0f},
        {"uphill forwards", 5.0f, 0.9f, slope},
        {"the same path backwards", 5.0f, 0.1f, -slope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Intersector* path = Path("P", {{-5, 0}, {5, c.rise}}, 0);
        Settle();
        MoveOnSpline* walker = Walker(path, 0.5f);
        Frames(1);
        ASSERT_TRUE(walker->MoveToParameter(c.to, false));
        const float facing = walker->GetFacingAngle();
        EXPECT_NEAR(std::fabs(facing), std::fabs(c.angle), 1e-2f);
        walker->Stop();
        // No frame has passed since the first move, so the walker is still at 0.5 and this target
        // lies on its other side.
        ASSERT_TRUE(walker->MoveToParameter(c.to > 0.5f ? 0.1f : 0.9f, false));
        EXPECT_NEAR(walker->GetFacingAngle(), -facing, 1e-3f) << "the other way, the other sign";
    }
}

// The controller outlives the walker and goes on raising its events, so a destroyed walker must
// not be called through them. The walker is destroyed in the middle of a walk, when it would have
// had something to stop or resume.
TEST_F(MoveOnSplineViewTest, AGoneWalkerIsSkippedByTheControllersEvents) {
    Intersector* path = Flat("A", 0, 0);
    Settle();
    MoveOnSpline* walker = Walker(path, 0.2f);
    Frames(1);
    ASSERT_TRUE(walker->MoveToParameter(0.8f, false));
    Object::Destroy(walker->gameObject());
    // A frame passes so that the destruction has taken effect before the events are raised.
    Frames(1);
    EXPECT_NO_THROW({
        controller->LockWalking();
        controller->UnlockWalking();
        controller->onControlsTaken.Invoke();
        controller->onControlsRestored.Invoke();
    });
}

}  // namespace
}  // namespace walkers_test
