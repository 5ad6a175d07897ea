// The path walker on crossing paths: route following, its events, the
// section speeds, the slope limit, the overshoot carry and the reactions to
// the walking lock and to camera moves. (Switching between paths is in
// MoveOnSplineSwitchTest.)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "WalkerNetFixture.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"

namespace walkers_test {
namespace {

using game::GameController;
using game::SplinePosition;
using game::WalkerReaction;
using testing_support::Journal;
using Events = std::vector<std::string>;

class MoveOnSplineRouteTest : public WalkerNetTest {};

// B stands at depth 3 between A at depth 0 and C at depth 6, so a walk to C has to change spline
// twice. The test names just the final position; MoveTo plans the way over the crossings.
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
        // The counter is attached after the first frame, so a change raised while the walker is
        // being placed would not count. What remains is one change per crossing.
        walker->splineChanged.AddListener(Action<>([&] { ++changes; }));
        const float goal = 0.9f;
        ASSERT_TRUE(walker->MoveTo(SplinePosition(SplineOf(target), goal), true));
        WalkToEnd(walker);
        EXPECT_EQ(walker->Spline()->gameObject()->name(), c.endsOn);
        EXPECT_NEAR(walker->Parameter(), goal, 1e-6f);
        EXPECT_EQ(changes, c.changes);
        // The three events come once for the whole walk: changing splines on the way neither ends
        // the walk nor starts a new one.
        EXPECT_EQ(Journal(), (Events{"started", "reached", "stopped"}));
        Journal().clear();
    }
}

// Each case runs its own action on a fresh walker at 0.1 of A and then compares the whole journal,
// so an extra event fails the case just as a missing one does. The last argument of FollowRoute
// and MoveTo says whether the walk was asked for; without it a failure raises no cantReach.
TEST_F(MoveOnSplineRouteTest, RaisesItsEventsInOrder) {
    struct Case {
        const char* name;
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
             Frames(5);
         },
         {"started", "stopped"}},
        {"one waypoint, asked for: cantReach only",
         [](MoveOnSpline* w, Intersector* a, Intersector*) {
             // A route needs a second waypoint to walk towards, so a single one is refused even
             // though the walker stands elsewhere, at 0.1.
             EXPECT_FALSE(w->FollowRoute(Line({{a, 0.7f}}), true, true));
         },
         {"cantReach"}},
        {"one waypoint, not asked for: nothing",
         [](MoveOnSpline* w, Intersector* a, Intersector*) {
             EXPECT_FALSE(w->FollowRoute(Line({{a, 0.7f}}), true, false));
         },
         {}},
        {"an empty route: nothing", [](MoveOnSpline* w, Intersector*,
                                        Intersector*) { EXPECT_FALSE(w->FollowRoute(Route(), true, true)); },
         {}},
        {"MoveTo a lone target while walking: stopped, then cantReach",
         [this](MoveOnSpline* w, Intersector* a, Intersector* island) {
             // The running walk is ended before the failure is reported, and the walker does not
             // go back to its old route to 0.9 afterwards.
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
             // Finding nothing under the tap still ends the running walk. Unlike an unreachable
             // target it raises no cantReach, although the walk was asked for.
             EXPECT_FALSE(w->MoveToScreenPoint({5, 760}, true));
         },
         {"started", "stopped"}},
        {"keepGoingUntilReached outlasts a stop",
         [this](MoveOnSpline* w, Intersector* a, Intersector*) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.2f}}), true, true);
             w->keepGoingUntilReached = true;
             Frames(2);
             // With the flag set, Stop leaves the walk alone: no stopped event comes before
             // reached, and the walker is still walking right after the call.
             w->Stop();
             EXPECT_TRUE(w->IsWalking());
             WalkToEnd(w);
             // The flag lasts for one walk. Reaching the end clears it, so it does not carry over
             // to the next route.
             EXPECT_FALSE(w->keepGoingUntilReached);
         },
         {"started", "reached", "stopped"}},
        {"disabling the walker ends the walk",
         [this](MoveOnSpline* w, Intersector* a, Intersector*) {
             w->FollowRoute(Line({{a, 0.1f}, {a, 0.9f}}), true, true);
             Frames(2);
             w->set_enabled(false);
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
        Record(walker);
        c.act(walker, a, island);
        EXPECT_EQ(Journal(), c.expected);
        Journal().clear();
    }
}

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
    EXPECT_NEAR(walker->Distance() - before, 10 * 0.02f * 3.0f * 0.5f, 1e-4f);
    WalkToEnd(walker);
    // The new factor starts again from the base speed, 2 * 3 = 6. Multiplying the speed left over
    // from A would give 3 * 3 = 9.
    EXPECT_FLOAT_EQ(walker->speed, 6.0f) << "the factor of the section entered at the switch";
}

// A frame that runs past a waypoint spends the rest of its distance on the next leg. From 4.8 m
// the walker would get to 5.3 m: it stands there when it walks on, at 4.7 m when it turns back,
// and at 5.3 m of B after the switch.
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
        // The paths are just 0.05 apart in depth, so the switch is a quick one and completes
        // within the frame that overshoots.
        Intersector* b = Flat("B", 1, 0.05f);
        // This flag is what makes B pose-keeping. The rest of the step is then dropped, and the
        // walker stays at the 0.5 where the switch put it.
        b->noSteepnessCheck = c.poseKeepingB;
        Settle();
        MoveOnSpline* walker = Walker(a, 0.48f);
        walker->speed = 5.0f;
        Frames(1);
        Route route = c.viaB ? Line({{a, 0.48f}, {a, c.second}, {b, c.second}, {b, c.third}})
                             : Line({{a, 0.48f}, {a, c.second}, {a, c.third}});
        ASSERT_TRUE(walker->FollowRoute(route, true, false));
        Frames(1, 0.1f);
        Spline* on = walker->Spline();
        EXPECT_EQ(on, c.viaB ? SplineOf(b) : SplineOf(a));
        // The distance is taken without its sign so that one check serves both walking ways; the
        // way itself is checked below for the cases that stay on A.
        const float past = std::fabs(walker->Distance() - on->Length() * c.second);
        EXPECT_NEAR(past, c.carried, 1e-4f);
        if (!c.viaB) {
            const float sign = c.third > c.second ? 1.0f : -1.0f;
            EXPECT_GT(sign * (walker->Parameter() - c.second), 0.0f) << "carried towards the next waypoint";
        }
    }
}

// Two waypoints at one parameter give no way to go, so the route direction is 0 while GetDirection
// keeps its last value. The next frame passes the second waypoint without needing a step, and the
// route then points on to 0.6. The 0 can therefore be seen only before that frame.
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

// The climb of 60 degrees is over the limit of 45, so an ordinary walk ends there with stopped and
// without reached. The path is 9 m long; at 0.05 m a frame the walk from 0.9 m to 8.55 m takes
// about 153 frames, well inside the loop's 500.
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
        hill->ignoreTaps = c.quickSwitchOnly;
        Settle();
        MoveOnSpline* walker = Walker(hill, 0.1f);
        walker->steepnessLimit = 45.0f;
        walker->speed = 1.0f;
        Frames(1);
        Record(walker);
        ASSERT_TRUE(walker->FollowRoute(Line({{hill, 0.1f}, {hill, 0.95f}}), true, false));
        // The flag outweighs the slope limit as well as a call to Stop, so the walker climbs on to
        // the end of the route.
        walker->keepGoingUntilReached = c.keepGoing;
        // Up to the foot of the climb, then some frames on it.
        float lastStep = 0.0f;
        for (int i = 0; i < 500 && walker->IsWalking(); ++i) {
            const float before = walker->Distance();
            Frames(1, 0.05f);
            // The foot lies at 5 of 9 m, about 0.56 of the length, so above 0.6 the whole step is
            // on the climb. The final step may be cut short by the route's end; it is left out
            // because the walker no longer walks after it.
            if (walker->IsWalking() && walker->Parameter() > 0.6f) lastStep = walker->Distance() - before;
        }
        if (c.reachesTheEnd) {
            EXPECT_EQ(Journal(), (Events{"started", "reached", "stopped"}));
            EXPECT_NEAR(walker->Parameter(), 0.95f, 1e-5f);
            SCOPED_TRACE("on the climb, each step is speed times frame time");
            EXPECT_NEAR(lastStep, 0.05f, 1e-4f);
        } else {
            EXPECT_EQ(Journal(), (Events{"started", "stopped"}));
            // The walk ends when the walker is already on the climb, so the tolerance is a little
            // more than one step of 0.05 m.
            EXPECT_NEAR(walker->Distance(), 5.0f, 0.06f) << "stopped just past the foot";
        }
    }
}

TEST_F(MoveOnSplineRouteTest, MovesAlongItsOwnSplineWithoutTheRouteFinder) {
    Intersector* a = Flat("A", 0, 0);
    Intersector* b = Flat("B", 2, 0);
    Settle();
    MoveOnSpline* walker = Walker(a, 0.2f);
    Frames(1);
    EXPECT_FALSE(walker->MoveToParameter(walker->Parameter(), true)) << "already there";
    EXPECT_FALSE(walker->MoveAlongSplineTo(SplinePosition(SplineOf(b), 0.5f), true)) << "another spline";
    // The point is 1 m above A, and the nearest place on A is x = 3, which is (3 + 5) / 10 = 0.8.
    // The place is searched for, hence the wider tolerance below.
    ASSERT_TRUE(walker->MoveToWorldPoint({3, 1, 0}, true));
    WalkToEnd(walker);
    EXPECT_NEAR(walker->Parameter(), 0.8f, 1e-3f);
    ASSERT_TRUE(walker->MoveAlongSplineTo(SplinePosition(SplineOf(a), 0.3f), true));
    WalkToEnd(walker);
    EXPECT_NEAR(walker->Parameter(), 0.3f, 1e-6f);
    EXPECT_EQ(walker->GetDirection(), -1);
    // The direction follows from the route being walked and cannot be set by a caller.
    EXPECT_THROW(walker->SetDirection(1), game::NotSupportedError);
}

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
        // The halt comes after the route is set, so the walker has somewhere to go and stands
        // still only because it is halted.
        walker->SetHalted(c.halted);
        EXPECT_EQ(walker->IsHalted(), c.halted);
        // The physics step runs only when a fixed step fits in a frame.
        Frames(10, 0.05f);
        EXPECT_EQ(walker->Parameter() > 0.2f + 1e-4f, c.moves);
        // Update never steps a walker that moves in the physics step:
        // its step from the frame loop returns at once.
        const float at = walker->Parameter();
        walker->UpdateMotion(!c.fixedUpdate ? false : true);
        EXPECT_FLOAT_EQ(walker->Parameter(), at);
    }
}

// --- reactions --------------------------------------------------------------------

enum class Trigger { Shaping, Camera };
enum class Situation { Idle, Walking, KeepGoing };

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

// The nine rows run once for each trigger, because a reaction has to work the same way for both.
// PauseAndReplan ends the walk at once and starts a new one on release. Pause keeps the walk but
// stands still, and ReplanOnResume keeps moving; both replace the walk on release, hence stopped
// followed by started.
TEST_F(MoveOnSplineRouteTest, ReactsToTheWalkingLockAndToCameraMoves) {
    const ReactionCase cases[] = {
        {"None while walking", WalkerReaction::None, Situation::Walking, {}, {}, true, true},
        {"PauseAndReplan while walking", WalkerReaction::PauseAndReplan, Situation::Walking, {"stopped"},
         {"started"}, false, true},
        {"PauseAndReplan while idle", WalkerReaction::PauseAndReplan, Situation::Idle, {}, {}, false, false},
        {"PauseAndReplan with keepGoingUntilReached", WalkerReaction::PauseAndReplan, Situation::KeepGoing, {}, {},
         true, true},
        {"Stop while walking", WalkerReaction::Stop, Situation::Walking, {"stopped"}, {}, false, false},
        {"Stop while idle", WalkerReaction::Stop, Situation::Idle, {}, {}, false, false},
        {"Pause while walking", WalkerReaction::Pause, Situation::Walking, {}, {"stopped", "started"}, false, true},
        {"Pause while idle", WalkerReaction::Pause, Situation::Idle, {}, {}, false, false},
        {"ReplanOnResume while walking", WalkerReaction::ReplanOnResume, Situation::Walking, {},
         {"stopped", "started"}, true, true},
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
                // This route does not come from the finder, whose latest plan ends at 0.05. A
                // resume that used the finder's plan would turn the walker round and miss the 0.6
                // checked at the end.
                ASSERT_TRUE(walker->MoveToParameter(0.6f, false));
                walker->keepGoingUntilReached = c.situation == Situation::KeepGoing;
            }
            Frames(2);
            Record(walker);
            const float before = walker->Parameter();
            if (trigger == Trigger::Shaping) {
                controller->LockWalking();
            } else {
                // The lock needs one call, but for the camera the test takes the controls and then
                // raises the event itself.
                controller->DisableControls();
                controller->onControlsTaken.Invoke();
            }
            EXPECT_EQ(Journal(), c.onTaken);
            Journal().clear();
            Frames(5);
            EXPECT_EQ(walker->Parameter() > before + 1e-4f, c.movesWhileTaken);
            if (trigger == Trigger::Shaping) {
                controller->UnlockWalking();
            } else {
                controller->RestoreControls();
                controller->InvokeControlsRestored();
            }
            EXPECT_EQ(Journal(), c.onGiven);
            WalkToEnd(walker);
            if (c.endsAtTarget)
                EXPECT_NEAR(walker->Parameter(), 0.6f, 1e-5f) << "the walked route's end, not the finder's";
            else
                EXPECT_LT(walker->Parameter(), 0.6f - 1e-3f);
            // The walk to the end adds events of its own, which would otherwise turn up in the
            // next case's comparison.
            Journal().clear();
        }
    }
}

// Pausing halts the walker and sets its animator's speed to 0, so that it does not step on the
// spot; resuming brings the speed back to 1.
TEST_F(MoveOnSplineRouteTest, PauseFreezesTheAnimatorToo) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    MoveOnSpline* walker = Walker(a, 0.1f);
    auto* animator = walker->gameObject()->AddComponent<Animator>();
    walker->animator = animator;
    Frames(1);
    walker->PauseWalking();
    EXPECT_TRUE(walker->IsHalted());
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    walker->ResumeWalking();
    EXPECT_FALSE(walker->IsHalted());
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
}

}  // namespace
}  // namespace walkers_test
