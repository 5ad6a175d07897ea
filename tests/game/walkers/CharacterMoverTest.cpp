// The tap-driven character: the tap filter and its tolerance, refused taps,
// the one-frame wait for the walking lock, the target marker, the error
// pulse, the obstacle in front of a new route, routes queued during a leap,
// the leap stand-in and the hill test against the spline's object list.
#include <gtest/gtest.h>

#include <functional>

#include "CharacterFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/animation/ObjectList.h"
#include "game/framework/GameController.h"
#include "game/walkers/MoveCharacterToTarget.h"

namespace walkers_test {

// Counts how often its object became active.
class EnableCounter : public MonoBehaviour {
    ENGINE_OBJECT(EnableCounter, MonoBehaviour)
public:
    // Tests compare this with an earlier reading, because adding the component to an active object
    // already counts once.
    int count = 0;
    void OnEnable() override { ++count; }
};
ENGINE_REGISTER(EnableCounter) {}

namespace {

using game::GameController;
using game::SplinePosition;
using testing_support::Journal;
using Events = std::vector<std::string>;

// Box puts objects on these layer numbers, and the fixture's constructor gives the numbers their
// names.
constexpr int kTapBlockerLayer = 22;
constexpr int kDraggableLayer = 23;
constexpr int kWalkableLayer = 24;

// Runs the character through taps, direct move commands and ready-made routes, then checks its
// state, the target marker and the journal of walk events. Most tables rebuild the paths and the
// character for every case through NextCharacterCase, so a case can't inherit a walk or a lock
// from the one before. On path A a parameter p stands for x = -5 + 10p, which is how the
// parameters and world positions in these tests fit together. Layer names are global, so the
// constructor sets them and the destructor blanks them.
class CharacterMoverTest : public CharacterTest {
protected:
    CharacterMoverTest() {
        LayerMask::SetLayerName(kTapBlockerLayer, "TapBlocker");
        LayerMask::SetLayerName(kDraggableLayer, "Draggable");
        LayerMask::SetLayerName(kWalkableLayer, "Walkable");
    }
    ~CharacterMoverTest() override {
        for (int layer : {kTapBlockerLayer, kDraggableLayer, kWalkableLayer}) LayerMask::SetLayerName(layer, "");
    }

    // A box on a layer between the camera and the path at (x, y).
    GameObject* Box(int layer, Vector2 at, float z) {
        // Tracked, so that NextCharacterCase removes it and it can't block the tap of a later
        // case.
        GameObject* go = Track(GameObject::Create("Box"));
        go->set_layer(layer);
        go->transform()->set_position({at.x, at.y, z});
        go->AddComponent<BoxCollider>()->set_size({1.0f, 1.0f, 0.2f});
        return go;
    }

    // A path A from x = -5 to 5 and a deeper upright path B crossing it at
    // x = 0; the character leaps between them (switch depth 3).
    CharacterMover* LeapingCharacter(Intersector*& a, Intersector*& b, float parameter = 0.2f) {
        a = Flat("A", 0, 0);
        b = Upright("B", 3);
        Settle();
        CharacterMover* c = Character(a, parameter, true);
        c->switchSpeedRange = Vector2(0.5f, 1.0f);
        return c;
    }
};

// The limit on movement shrinks as the press gets longer. With a drag threshold of 20 pixels, a
// press of 0.25 s may move 1.333 * 20 = 26.7 pixels, so 26 is a tap and 27.2 is not.
TEST_F(CharacterMoverTest, TheTapToleranceFollowsThePressDuration) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    CharacterMover* c = Character(a, 0.5f);
    EXPECT_NEAR(c->tapTolerance.Map(0.5f), 4.0f / 3.0f, 1e-6f);
    struct Case {
        const char* name;
        float duration;
        // Movement in drag thresholds.
        float moved;
        bool tap;
    };
    const Case cases[] = {
        {"0.1 s, 1.9 thresholds: a tap", 0.1f, 1.9f, true},
        {"0.1 s, 2 thresholds: too far", 0.1f, 2.0f, false},
        {"0.25 s, 1.3 thresholds: inside 1.333", 0.25f, 1.3f, true},
        {"0.25 s, 1.36 thresholds: outside 1.333", 0.25f, 1.36f, false},
        {"0.4 s, 0.9 thresholds: inside 1", 0.4f, 0.9f, true},
        {"0.4 s, 1.1 thresholds: outside 1", 0.4f, 1.1f, false},
        {"0.5 s, not moved: never a tap", 0.5f, 0.0f, false},
        {"0.8 s, not moved: never a tap", 0.8f, 0.0f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Vector2 start(100.0f, 100.0f);
        // A point no case taps, so a match with the start afterwards can only come from this
        // case's press being accepted.
        c->tapPoint = Vector2(-1.0f, -1.0f);
        c->HandleTap(Press(start, Vector2(k.moved * float(kDragThreshold), 0.0f), k.duration));
        // The accepted point is where the press went down, not where it was released.
        EXPECT_EQ(c->tapPoint == start, k.tap);
    }
}

TEST_F(CharacterMoverTest, RefusesTapsOnBlockingLayersOnQuickSwitchSectionsAndWhileLocked) {
    struct Case {
        const char* name;
        // Runs once the character stands on the path and just before the tap, so it can add boxes,
        // change the path or take the lock.
        std::function<void(Intersector* a)> before;
        bool walks;
    };
    const Case cases[] = {
        {"a plain tap walks", [](Intersector*) {}, true},
        {"on a tap blocker",
         [this](Intersector*) {
             Box(kTapBlockerLayer, {3, 0}, -1);
         },
         false},
        {"on a draggable object",
         [this](Intersector*) {
             Box(kDraggableLayer, {3, 0}, -1);
         },
         false},
        {"on a blocker behind a walkable object",
         [this](Intersector*) {
             Box(kTapBlockerLayer, {3, 0}, -1);
             // At z = -2 this box is nearer to the camera than the blocker at z = -1, so the tap
             // meets the walkable object first and is let through.
             Box(kWalkableLayer, {2.4f, 0}, -2);
         },
         true},
        {"standing on a quick-switch-only section", [](Intersector* a) { a->ignoreTaps = true; }, false},
        {"a lock held past the next frame", [this](Intersector*) { controller->LockWalking(); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        CharacterMover* c = Character(a, 0.2f);
        Record(c);
        k.before(a);
        c->HandleTap(TapAt({3, 0, 0}));
        // Two frames outlast the one-frame wait for the lock, so the locked case has already been
        // dropped when this returns.
        Frames(2);
        EXPECT_EQ(c->IsWalking(), k.walks);
        // Only the locked case gets here. The release and the extra frame show that a dropped tap
        // does not come back to life later.
        if (controller->IsWalkingLocked()) controller->UnlockWalking();
        Frames(1);
        // Walking from x = -3 to x = 3 takes longer than these three frames, so a good case has
        // started but not yet reached anything.
        EXPECT_EQ(Journal() == Events{"started"}, k.walks);
    }
}

TEST_F(CharacterMoverTest, ATapWhileLockedWaitsOneFrame) {
    struct Case {
        const char* name;
        // Frames run before the lock is released.
        int framesLocked;
        bool walks;
    };
    const Case cases[] = {
        {"released before the next frame: walks", 0, true},
        {"released one frame later: dropped", 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        CharacterMover* c = Character(a, 0.2f);
        controller->LockWalking();
        c->HandleTap(TapAt({3, 0, 0}));
        // The tap is neither refused nor carried out yet: a coroutine holds it until the next
        // frame and looks at the lock again there.
        EXPECT_TRUE(c->walkCoroutineRunning);
        EXPECT_FALSE(c->IsWalking());
        // With 0 no frame runs, so the waiting tap finds the lock released. With 1 the wait ends
        // while the lock is still held, and the release comes too late.
        Frames(k.framesLocked);
        controller->UnlockWalking();
        Frames(1);
        EXPECT_EQ(c->IsWalking(), k.walks);
        // The flag has to clear on both outcomes, or the next tap would be taken for one that
        // arrives during a wait.
        EXPECT_FALSE(c->walkCoroutineRunning);
    }
}

TEST_F(CharacterMoverTest, ASecondTapWhileWaitingOnlyMovesTheTarget) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    CharacterMover* c = Character(a, 0.2f);
    Record(c);
    controller->LockWalking();
    c->HandleTap(TapAt({3, 0, 0}));
    // This tap joins the wait already running instead of starting a second one. It replaces the
    // target x = 3 with x = -3, the place where the character stands at parameter 0.2.
    c->HandleTap(TapAt({-3, 0, 0}));
    controller->UnlockWalking();
    Frames(1);
    ASSERT_TRUE(c->IsWalking());
    WalkToEnd(c);
    EXPECT_NEAR(c->transform()->position().x, -3.0f, 0.1f);
    // A single start shows that the two taps led to one walk.
    EXPECT_EQ(Journal(), (Events{"started", "reached", "stopped"}));
}

TEST_F(CharacterMoverTest, TheMarkerShowsWhereTheRouteEndsAndWhetherItIsReachable) {
    struct Case {
        const char* name;
        // Parameter of the marker's place; negative hides it.
        float at;
        bool reachable;
        bool active;
        bool reachableSign;
        bool notReachableSign;
    };
    const Case cases[] = {
        {"reachable", 0.7f, true, true, true, false},
        {"not reachable", 0.7f, false, true, false, true},
        {"none: hidden", -1.0f, true, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        GameObject* marker = Marker();
        CharacterMover* c = Character(a, 0.2f);
        // The character found the marker by its tag at its start, which is why Marker() has to
        // come before Character().
        ASSERT_EQ(c->targetMarker.get(), marker->GetComponent<game::SplineAttachedObject>());
        EXPECT_FALSE(marker->activeSelf()) << "hidden at start";
        const SplinePosition place(SplineOf(a), 0.7f);
        // A null place hides the marker whatever the reachable flag says; the last case passes
        // true and still expects it hidden.
        c->UpdateTargetMarker(k.at < 0.0f ? nullptr : &place, k.reachable);
        EXPECT_EQ(marker->activeSelf(), k.active);
        // The signs and the position mean nothing while the marker is hidden.
        if (!k.active) continue;
        EXPECT_EQ(SignOn(marker, 0), k.reachableSign);
        EXPECT_EQ(SignOn(marker, 1), k.notReachableSign);
        // Parameter 0.7 on A is x = -5 + 7 = 2.
        EXPECT_NEAR(marker->transform()->position().x, 2.0f, 1e-4f);
    }
}

TEST_F(CharacterMoverTest, TheMarkerAppearsAgainOnlyWhenItMoves) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    GameObject* marker = Marker();
    auto* counter = marker->AddComponent<EnableCounter>();
    CharacterMover* c = Character(a, 0.2f);
    const SplinePosition here(SplineOf(a), 0.7f), there(SplineOf(a), 0.3f);
    c->UpdateTargetMarker(&here, true);
    // The count so far depends on how often setup enabled the marker, so only the growth from here
    // on is compared.
    const int shown = counter->count;
    // The place is unchanged and only reachability differs, so the signs may switch but the marker
    // object must not be turned off and on.
    c->UpdateTargetMarker(&here, false);
    EXPECT_EQ(counter->count, shown) << "the same place: it stays up";
    c->UpdateTargetMarker(&there, true);
    // Exactly one more enabling: the marker is switched off and on once so that whatever plays on
    // its activation begins again.
    EXPECT_EQ(counter->count, shown + 1) << "a new place: its appearance restarts";
}

TEST_F(CharacterMoverTest, ATappedWalkShowsTheMarkerAndAnEndedWalkHidesIt) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    GameObject* marker = Marker();
    CharacterMover* c = Character(a, 0.4f);
    // From x = -1 at parameter 0.4 this is a walk of 2 units to the right.
    c->HandleTap(TapAt({1, 0, 0}));
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_TRUE(SignOn(marker, 0));
    WalkToEnd(c);
    EXPECT_FALSE(marker->activeSelf());
    // A command that does not ask for the marker hides it.
    EXPECT_TRUE(c->MoveTo(SplinePosition(SplineOf(a), 0.9f), true));
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(CharacterMoverTest, CantReachPulsesTheErrorOnlyWithAHapticManager) {
    struct Case {
        const char* name;
        bool manager;
        std::vector<int> pulses;
    };
    const Case cases[] = {
        {"with a manager: one error pulse", true, {6}},
        {"without: nothing, and no manager made", false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        CharacterMover* c = Character(a, 0.2f);
        // The level's controller makes a manager when it starts.
        if (!k.manager) Object::DestroyImmediate(game::HapticFeedback::Existing()->gameObject());
        // Pulses recorded before this point are left out of the comparison, so earlier cases don't
        // count towards this one.
        const size_t before = game::HapticStandIn::Pulses().size();
        // A route with a single waypoint leads nowhere, so the call returns false and takes the
        // can't-reach path that pulses.
        EXPECT_FALSE(c->FollowRoute(Line({{a, 0.8f}}), true, true));
        const std::vector<int> all = PulseTypes();
        EXPECT_EQ(std::vector<int>(all.begin() + long(before), all.end()), k.pulses);
        // Looking for the manager must not create one as a side effect, so the case without it
        // still has none afterwards.
        EXPECT_EQ(game::HapticFeedback::Existing() != nullptr, k.manager);
    }
}

TEST_F(CharacterMoverTest, AnotherCharacterRightInFrontStopsTheWalkAtOnce) {
    struct Case {
        const char* name;
        // Where the other character stands on A, and its tag.
        float x;
        const char* tag;
        bool blocked;
    };
    const Case cases[] = {
        {"1 m ahead", -2.0f, "Character", true},
        {"2 m ahead: beyond the ray", -1.0f, "Character", false},
        {"1 m behind", -4.0f, "Character", false},
        {"1 m ahead, not a character", -2.0f, "Untagged", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        GameObject* marker = Marker();
        CharacterMover* c = Character(a, 0.2f, true);
        Record(c);
        GameObject* other = Track(GameObject::Create("Other"));
        other->set_tag(k.tag);
        other->transform()->set_position({k.x, 0.0f, 0.0f});
        other->AddComponent<BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
        auto* otherWalker = other->AddComponent<MoveOnSpline>();
        otherWalker->halfHeightOffset = false;
        // The inverse of x = -5 + 10p, so the walker's parameter agrees with the position set
        // above: x = -2 gives 0.3.
        otherWalker->SetSplineAndParameter(SplineOf(a), (k.x + 5.0f) / 10.0f);
        Collider* told = nullptr;
        // Catches what the character in the way is told, which should be the collider of the one
        // that walked up to it.
        otherWalker->onObstacle = Action<Collider*>([&](Collider* hit) { told = hit; });
        // Lets the other walker start before the move command looks for obstacles.
        Frames(1);
        c->showTargetMarker = true;
        EXPECT_EQ(c->MoveTo(SplinePosition(SplineOf(a), 0.9f), true), !k.blocked);
        EXPECT_EQ(c->IsWalking(), !k.blocked);
        EXPECT_EQ(told != nullptr, k.blocked);
        if (k.blocked) {
            EXPECT_EQ(told, c->characterCollider.get());
            // The walk does begin and is then cut off within the same call, so listeners get a
            // matching pair of events and no "reached".
            EXPECT_EQ(Journal(), (Events{"started", "stopped"}));
        }
        // A blocked walk leaves the marker up with the other sign, unlike a walk that ends
        // normally, which hides it.
        EXPECT_TRUE(marker->activeSelf());
        EXPECT_EQ(SignOn(marker, 1), k.blocked) << "the not-reachable sign";
    }
}

TEST_F(CharacterMoverTest, ARouteQueuedDuringALeapIsWalkedFromTheLandingPoint) {
    struct Case {
        const char* name;
        bool keepGoing;
    };
    const Case cases[] = {
        {"a plain command", false},
        {"a command that keeps going until reached", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector *a, *b;
        CharacterMover* c = LeapingCharacter(a, b);
        Record(c);
        ASSERT_TRUE(c->MoveTo(SplinePosition(SplineOf(b), 0.9f), true));
        // One budget of 600 frames covers both waits below, so a leap that never begins or never
        // ends fails the test instead of hanging it.
        int frames = 0;
        while (!c->IsSwitching() && frames++ < 600) Frames(1);
        ASSERT_TRUE(c->IsSwitching());
        // Set only once the leap is under way, so it affects the queued command and not the walk
        // that led here.
        c->keepGoingUntilReached = k.keepGoing;
        EXPECT_TRUE(c->MoveTo(SplinePosition(SplineOf(b), 0.2f), true)) << "a usable route queued";
        // The queue holds the route the finder has just planned. It serves as the request only,
        // because its start is out of date once the character lands.
        EXPECT_EQ(c->queuedRoute.size(), c->routeFinder->GetRoute()->size());
        EXPECT_TRUE(c->IsSwitching()) << "the leap goes on";
        // It lands on B, then plans from there.
        while (c->IsSwitching() && frames++ < 600) Frames(1);
        // Gives the character time after the landing to plan again and set off.
        Frames(2);
        EXPECT_EQ(c->Spline(), SplineOf(b));
        EXPECT_TRUE(c->queuedRoute.empty());
        ASSERT_TRUE(c->IsWalking());
        EXPECT_EQ(c->route.front()->Spline(), SplineOf(b)) << "planned from the landing point";
        WalkToEnd(c);
        EXPECT_EQ(c->Spline(), SplineOf(b));
        EXPECT_NEAR(c->Parameter(), 0.2f, 1e-5f);
        // A walk held open ends nothing at the landing: no stop between.
        const Events expected = k.keepGoing ? Events{"started", "started", "reached", "stopped"}
                                            : Events{"started", "stopped", "started", "reached", "stopped"};
        EXPECT_EQ(Journal(), expected);
        // Reaching the target clears the flag, so a later plain stop works again.
        EXPECT_FALSE(c->keepGoingUntilReached);
    }
}

TEST_F(CharacterMoverTest, AQueuedRouteWhosePlanFailsIsNeverWalkedLater) {
    Intersector *a, *b;
    CharacterMover* c = LeapingCharacter(a, b);
    ASSERT_TRUE(c->MoveTo(SplinePosition(SplineOf(b), 0.9f), true));
    for (int i = 0; i < 600 && !c->IsSwitching(); ++i) Frames(1);
    ASSERT_TRUE(c->IsSwitching());
    ASSERT_TRUE(c->MoveTo(SplinePosition(SplineOf(b), 0.2f), true));
    // The plan after the landing fails: the walker has no planner then.
    game::RouteFinder* finder = c->routeFinder.get();
    // Without a finder the plan made at the landing can't succeed, although the queued route
    // itself was accepted.
    c->routeFinder = nullptr;
    for (int i = 0; i < 600 && c->IsSwitching(); ++i) Frames(1);
    Frames(2);
    EXPECT_FALSE(c->IsWalking());
    // The queue has to be emptied even when planning fails, or its old target would be picked up
    // by a later walk.
    EXPECT_TRUE(c->queuedRoute.empty());
    c->routeFinder = engine::Ref(finder);
    // Read after the landing, so the short walk below is measured from where the character really
    // stands.
    const float landed = c->Parameter();
    // A later walk ends where it was sent, not at the old queued target.
    ASSERT_TRUE(c->MoveToParameter(landed + 0.05f, false));
    WalkToEnd(c);
    EXPECT_NEAR(c->Parameter(), landed + 0.05f, 1e-5f);
}

TEST_F(CharacterMoverTest, AStopOrADisableDuringALeapDropsTheQueuedRoute) {
    struct Case {
        const char* name;
        std::function<void(CharacterMover*)> act;
    };
    const Case cases[] = {
        {"a forced stop", [](CharacterMover* c) { c->ForceStop(); }},
        {"disabled and enabled again",
         [](CharacterMover* c) {
             // Both calls happen within one frame, so disabling itself has to drop the queue;
             // enabling must not bring it back.
             c->set_enabled(false);
             c->set_enabled(true);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector *a, *b;
        CharacterMover* c = LeapingCharacter(a, b);
        ASSERT_TRUE(c->MoveTo(SplinePosition(SplineOf(b), 0.9f), true));
        for (int i = 0; i < 600 && !c->IsSwitching(); ++i) Frames(1);
        ASSERT_TRUE(c->IsSwitching());
        ASSERT_TRUE(c->MoveTo(SplinePosition(SplineOf(b), 0.2f), true));
        ASSERT_FALSE(c->queuedRoute.empty());
        k.act(c);
        // Checked before another frame runs: the queue is dropped by the action itself and not at
        // the landing.
        EXPECT_TRUE(c->queuedRoute.empty());
        for (int i = 0; i < 600 && c->IsSwitching(); ++i) Frames(1);
        // Extra frames after the leap, in case a walk would begin late.
        Frames(5);
        EXPECT_FALSE(c->IsWalking());
    }
}

TEST_F(CharacterMoverTest, AOneWaypointRouteDuringALeapRaisesCantReachAtOnce) {
    Intersector *a, *b;
    CharacterMover* c = LeapingCharacter(a, b);
    ASSERT_TRUE(c->MoveTo(SplinePosition(SplineOf(b), 0.9f), true));
    for (int i = 0; i < 600 && !c->IsSwitching(); ++i) Frames(1);
    ASSERT_TRUE(c->IsSwitching());
    int cantReach = 0;
    c->cantReach.AddListener(Action<>([&] { ++cantReach; }));
    // One waypoint is no route to walk, so the call fails during the leap and nothing is queued
    // for the landing.
    EXPECT_FALSE(c->FollowRoute(Line({{b, 0.2f}}), true, true));
    EXPECT_EQ(cantReach, 1);
    EXPECT_TRUE(c->queuedRoute.empty());
    // The leap can't be broken off in mid-air, so the character is marked to stop once it has
    // landed.
    EXPECT_TRUE(c->stopAfterSwitch);
}

TEST_F(CharacterMoverTest, ALeapSwapsTheColliderForItsStandInAtTheLandingPoint) {
    Intersector *a, *b;
    CharacterMover* c = LeapingCharacter(a, b);
    // The cast holds because the fixture gives the character a sphere as its collider.
    auto* own = static_cast<SphereCollider*>(c->characterCollider.get());
    ASSERT_NE(own, nullptr);
    game::SplineAttachedObject* proxy = c->leapProxy.get();
    ASSERT_NE(proxy, nullptr);
    GameObject* stand = proxy->gameObject();
    EXPECT_EQ(stand->name(), "Leap Proxy");
    EXPECT_EQ(stand->tag(), "Character");
    EXPECT_FALSE(stand->activeSelf());
    auto* copy = stand->GetComponent<SphereCollider>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->radius(), own->radius());
    auto* body = stand->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());

    int leaps = 0;
    c->leapStarted.AddListener(Action<>([&] { ++leaps; }));
    ASSERT_TRUE(c->MoveTo(SplinePosition(SplineOf(b), 0.9f), true));
    for (int i = 0; i < 600 && !c->IsSwitching(); ++i) Frames(1);
    ASSERT_TRUE(c->IsSwitching());
    EXPECT_EQ(leaps, 1);
    EXPECT_FALSE(own->enabled());
    EXPECT_TRUE(stand->activeSelf());
    EXPECT_EQ(proxy->Spline(), SplineOf(b));
    // During a leap the current node is still the take-off, so the node after it is the landing
    // point.
    const auto& landing = *c->currentNode->Next();
    EXPECT_NEAR(proxy->Parameter(), landing.Parameter(), 1e-3f);
    for (int i = 0; i < 600 && c->IsSwitching(); ++i) Frames(1);
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(stand->activeSelf());
    c->HideLeapProxy();
    EXPECT_FALSE(stand->activeSelf());
}

TEST_F(CharacterMoverTest, TheHillUnderfootIncludesTheSplinesObjectList) {
    Intersector* a = Flat("A", 0, 0);
    Intersector* b = Flat("B", 2, 1);
    GameObject* rock = Track(GameObject::Create("Rock"));
    auto* list = a->gameObject()->AddComponent<game::ObjectList>();
    list->objects.emplace_back(rock->transform());
    Settle();
    CharacterMover* c = Character(a, 0.2f);
    EXPECT_EQ(c->splineObjects.get(), list);
    struct Case {
        const char* name;
        // The base type lets one table hold both splines and transforms.
        const Component* component;
        bool on;
    };
    const Case cases[] = {
        {"its own spline", SplineOf(a), true},
        {"an object of its spline's list", rock->transform(), true},
        {"another hill", SplineOf(b), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c->IsOnSpline(k.component, false), k.on);
    }
    // B carries no object list, so the reference has to become null; keeping A's list would still
    // count the rock as ground underfoot.
    c->SetSplineAndParameter(SplineOf(b), 0.5f);
    EXPECT_EQ(c->splineObjects.get(), nullptr) << "refreshed on a spline change";
    EXPECT_FALSE(c->IsOnSpline(rock->transform(), false));
}

TEST_F(CharacterMoverTest, ForceStopEndsAWalkThatKeepsGoing) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    CharacterMover* c = Character(a, 0.2f);
    Record(c);
    c->keepGoingUntilReached = true;
    ASSERT_TRUE(c->MoveToParameter(0.9f, false));
    Frames(3);
    // While keepGoingUntilReached is set, Stop leaves the walk running and raises no event.
    c->Stop();
    EXPECT_TRUE(c->IsWalking()) << "a plain stop is held off";
    c->ForceStop();
    EXPECT_FALSE(c->IsWalking());
    // ForceStop also clears the flag, so the next walk can be stopped in the ordinary way.
    EXPECT_FALSE(c->keepGoingUntilReached);
    EXPECT_EQ(Journal(), (Events{"started", "stopped"}));
}

TEST_F(CharacterMoverTest, EnablingGoesThroughTheLockReactions) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    int disabled = 0, enabled = 0;
    // The listeners go on before the character exists, because the events under test are raised
    // while it is created and started.
    controller->onWalkingDisabled.AddListener(Action<>([&] { ++disabled; }));
    controller->onWalkingEnabled.AddListener(Action<>([&] { ++enabled; }));
    Character(a, 0.2f);
    // One of each shows that the lock taken on enabling is also given back, which the final check
    // confirms.
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(enabled, 1);
    EXPECT_FALSE(controller->IsWalkingLocked());
}

TEST_F(CharacterMoverTest, ScreenToViewportDividesByTheScreenSize) {
    // 512 / 1024 = 0.5 and 192 / 768 = 0.25; y keeps its direction.
    EXPECT_EQ(CharacterMover::ScreenToViewport(512.0f, 192.0f), Vector2(0.5f, 0.25f));
}

TEST_F(CharacterMoverTest, AMoveCommandShowsTheMarkerOnlyWhenItAsksForIt) {
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "asks for the marker" : "does not");
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        GameObject* marker = Marker();
        CharacterMover* c = Character(a, 0.2f);
        auto* command = c->gameObject()->AddComponent<game::MoveCharacterToTarget>();
        command->showTargetMarker = show;
        // Both switches are off so that the command takes no lock of its own and the walk can be
        // checked straight after the call.
        command->disableWalking = command->disableControls = false;
        // The command was added after the character had started, so it needs a frame of its own to
        // start.
        Frames(1);
        SplinePosition target(SplineOf(a), 0.8f);
        command->MoveToSplinePosition(&target);
        EXPECT_TRUE(c->IsWalking());
        EXPECT_EQ(marker->activeSelf(), show);
    }
}

}  // namespace
}  // namespace walkers_test
