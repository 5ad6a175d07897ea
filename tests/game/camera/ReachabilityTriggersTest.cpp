// Reachability triggers on the camera test level: the character stands on
// the ground path (y = 0); the target lies on the upper path (y = 2, deeper),
// which a ramp joins to the ground on screen while the ramp is enabled. An
// occluder box can hide the target from the camera.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/camera/ReachableReveal.h"
#include "game/camera/ReachableTargetWalker.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/walkers/ScalePulse.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::Intersector;
using game::MoveOnSpline;
using game::ReachableReveal;
using game::ReachableTargetWalker;
using game::RevealLink;
using game::ScalePulse;
using game::SplineAttachedObject;

// Builds a small level of three straight paths and checks two components that act once a target is
// in range, in sight and reachable on foot. BuildLevel places the paths, the tagged character and
// the target, lets the scene settle, then sets the ramp on or off. RevealTest adds a hidden object
// beside this, and TargetWalkerTest a second walker. Their tests open or close the route with
// SetRamp and prompt a new check through WalkingComesBack or a camera arrival. The level must be
// built before the component under test, because BuildReveal and BuildWalker read its target.
class ReachabilityTest : public CameraTest {
public:
    // The ramp is made in both cases and only switched after Settle, so a case that starts without
    // a route can open one later. It climbs 4 units over 8, so it meets the ground's height at x =
    // -2 and the upper path's at x = 2. The character at parameter 0.2 stands at x = -3, left of
    // the first crossing, and the target at 0.8 is at x = 3, right of the second.
    void BuildLevel(bool rampOn, bool hidden) {
        ground = Path("Ground", {{-5, 0}, {5, 0}});
        upper = Path("Upper", {{-5, 2}, {5, 2}}, 2);
        ramp = Path("Ramp", {{-4, -1}, {4, 3}}, 1);
        character = Walker(ground, 0.2f, "Character");
        character->gameObject()->set_tag("Player");
        GameObject* targetObject = GameObject::Create("Target");
        target = targetObject->AddComponent<SplineAttachedObject>();
        target->halfHeightOffset = false;
        target->SetSplineAndParameter(SplineOf(upper), 0.8f);
        // The box sits on the line of sight. From the camera at (0, 0, -10) to the target at (3,
        // 2, 2), the plane z = -2 is two thirds of the way, which gives x = 2 and y = 4/3.
        if (hidden) occluder = Ref(MakeOccluder(Vector3(2, 4.0f / 3.0f, -2), Vector3(2, 2, 0.5f)));
        Settle();
        SetRamp(rampOn);
    }
    // The extra frame lets the path change take effect before the caller goes on.
    void SetRamp(bool on) {
        ramp->set_enabled(on);
        Frames(1);
    }
    // Walking is locked and given back, as after a reshaping.
    void WalkingComesBack() {
        // A frame runs while walking is locked, so the lock and its release fall in different
        // frames and the return is a real change of state.
        controller->LockWalking();
        Frames(1);
        controller->UnlockWalking();
        Frames(1);
    }

    Intersector* ground = nullptr;
    Intersector* upper = nullptr;
    Intersector* ramp = nullptr;
    MoveOnSpline* character = nullptr;
    SplineAttachedObject* target = nullptr;
    // Filled only for hidden cases, and tests false once the box has been destroyed, so it can be
    // checked before use.
    Ref<GameObject> occluder;
};

class RevealTest : public ReachabilityTest {
public:
    // The hidden object: a renderer and a pulse, both off, and a linked
    // object that is inactive.
    void BuildReveal(float maxDistance = 30.0f) {
        // The hidden object shares the target's position, so distance and line of sight come out
        // alike for both. The reveal's fields are filled before the closing frame, in which it
        // makes its check at start.
        GameObject* go = GameObject::Create("Hidden");
        go->transform()->set_position(target->transform()->position());
        renderer = go->AddComponent<MeshRenderer>();
        renderer->set_enabled(false);
        pulse = go->AddComponent<ScalePulse>();
        pulse->set_enabled(false);
        // This object has no parent here, so destroying the hidden object does not take it along;
        // the test has to destroy it itself.
        linked = GameObject::Create("Linked");
        linked->SetActive(false);
        go->AddComponent<RevealLink>()->linked = Ref(linked);
        reveal = go->AddComponent<ReachableReveal>();
        reveal->target = Ref(target->transform());
        reveal->maxDistance = maxDistance;
        Frames(1);
    }
    // True when all three parts are on. A false result means that at least one is still off, not
    // that all of them are.
    bool Shown() const { return renderer->enabled() && pulse->enabled() && linked->activeSelf(); }

    MeshRenderer* renderer = nullptr;
    ScalePulse* pulse = nullptr;
    GameObject* linked = nullptr;
    ReachableReveal* reveal = nullptr;
};

TEST_F(RevealTest, TheObjectShowsOnlyWhenInRangeInSightAndReachable) {
    // One row per way of meeting or missing the conditions. An empty later means nothing changes
    // after the start, so the second check shows that the first result holds.
    struct Case {
        const char* name;
        bool rampOn;
        bool hidden;
        // Range in world units. From the character's start to the target it is about the root of
        // 36 + 4 + 4, or 6.6: within 30 but beyond 4. At parameter 0.8 on the ground the character
        // is right below the target, about 2.8 away, so a limit of 4 then lets it through.
        float maxDistance;
        std::function<void(RevealTest&)> later;  // then 1 s of frames
        bool shownAtStart, shownLater;
    } cases[] = {
        {"a route at start", true, false, 30, nullptr, true, true},
        {"no route", false, false, 30, nullptr, false, false},
        {"a route after a reshaping: the first return of walking rechecks", false, false, 30,
         [](RevealTest& t) {
             t.SetRamp(true);
             t.WalkingComesBack();
         },
         false, true},
        {"or the first camera arrival", false, false, 30,
         [](RevealTest& t) {
             t.SetRamp(true);
             t.cameraController->RaiseArrived();
         },
         false, true},
        {"only the first one rechecks", false, false, 30,
         [](RevealTest& t) {
             // Walking returns while there is still no route, which uses up the one recheck. The
             // route that opens next comes too late, even though walking returns again.
             t.WalkingComesBack();
             t.SetRamp(true);
             t.WalkingComesBack();
         },
         false, false},
        {"hidden at start stays hidden however the view clears", true, true, 30,
         [](RevealTest& t) {
             // The box gets a frame to go before walking returns, so a recheck of the view would
             // find it clear. The object must stay hidden all the same.
             Object::Destroy(t.occluder.get());
             t.Frames(1);
             t.WalkingComesBack();
         },
         false, false},
        {"out of range until the character comes near", true, false, 4,
         [](RevealTest& t) { t.character->SetSplineAndParameter(SplineOf(t.ground), 0.8f); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLevel(c.rampOn, c.hidden);
        BuildReveal(c.maxDistance);
        // BuildReveal has already run one frame, so this reads the result of the check at start,
        // before any later step.
        EXPECT_EQ(Shown(), c.shownAtStart);
        if (c.later) c.later(*this);
        Frames(60);
        EXPECT_EQ(Shown(), c.shownLater);
        EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
        // The fixture lives through all rows, so what a row made has to go before the next.
        // Destroying the hidden object also takes its renderer, pulse and reveal.
        Object::Destroy(reveal->gameObject());
        Object::Destroy(linked);
        Object::Destroy(target->gameObject());
        // The row that clears the view has destroyed the box already; the reference is then false
        // and nothing is destroyed twice.
        if (occluder) Object::Destroy(occluder.get());
        occluder = nullptr;
        NextCase();
    }
}

// The reveal asks for a route for the same character that is already walking somewhere else. The
// question must not replace the walk under way, so the end of the route is compared before and
// after a successful check.
TEST_F(RevealTest, TheChecksLeaveTheCharactersOwnRouteAlone) {
    BuildLevel(false, false);
    auto* own = GameObject::Create("Own Target")->AddComponent<SplineAttachedObject>();
    own->halfHeightOffset = false;
    own->SetSplineAndParameter(SplineOf(ground), 0.9f);
    ASSERT_TRUE(character->MoveTo(*own, false));
    const auto end = character->GetRouteEnd();
    ASSERT_TRUE(end);
    BuildReveal();
    // Opening the ramp and reporting an arrival makes the check succeed. Shown is asserted below
    // because a check that found no route would prove nothing about the character's own.
    SetRamp(true);
    cameraController->RaiseArrived();
    Frames(30);
    ASSERT_TRUE(Shown());
    const auto after = character->GetRouteEnd();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Spline(), end->Spline());
    EXPECT_NEAR(after->Parameter(), end->Parameter(), 1e-5f);
    // An unchanged route end could still hide a broken walk, so the character also has to get
    // there, on the ground at 0.9.
    WalkToEnd(character);
    EXPECT_EQ(character->Spline(), SplineOf(ground));
    EXPECT_NEAR(character->Parameter(), 0.9f, 1e-3f);
}

class TargetWalkerTest : public ReachabilityTest {
public:
    // The walker is a second one beside the tagged character, at x = -4 on the ground. Record
    // makes its starts and stops appear in the journal, and also accounts for one listener on its
    // events.
    void BuildWalker() {
        walker = Walker(ground, 0.1f, "Sheep");
        pulse = walker->gameObject()->AddComponent<ScalePulse>();
        targetWalker = walker->gameObject()->AddComponent<ReachableTargetWalker>();
        targetWalker->target = Ref(target->transform());
        Record(walker);
        Frames(1);
    }

    MoveOnSpline* walker = nullptr;
    ScalePulse* pulse = nullptr;
    ReachableTargetWalker* targetWalker = nullptr;
};

// The route is open and all three conditions could hold, yet two seconds pass without a step.
// Walking must be locked and given back first.
TEST_F(TargetWalkerTest, NothingHappensBeforeWalkingFirstComesBack) {
    BuildLevel(true, false);
    BuildWalker();
    Frames(120);
    EXPECT_FALSE(walker->IsWalking());
    EXPECT_TRUE(pulse->enabled());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(TargetWalkerTest, OnceReachableItWalksToTheTargetAndGoes) {
    BuildLevel(true, false);
    BuildWalker();
    WalkingComesBack();
    EXPECT_TRUE(walker->IsWalking());
    EXPECT_FALSE(pulse->enabled());
    // Re-sent at every check on the way, it still listens once.
    for (int i = 0; i < 60 && walker->gameObject()->activeSelf(); ++i) {
        Frames(5);
        EXPECT_LE(walker->reached.listenerCount(), 1u + 1u) << "the journal's and one of its own";
        EXPECT_LE(walker->stopped.listenerCount(), 1u + 1u) << "the journal's and one of its own";
    }
    WalkToEnd(walker);
    Frames(2);
    EXPECT_FALSE(walker->gameObject()->activeSelf());
    EXPECT_EQ(walker->Spline(), SplineOf(upper));
    EXPECT_NEAR(walker->Parameter(), 0.8f, 0.02f);
}

TEST_F(TargetWalkerTest, WithoutARouteItStaysAndItsPulseComesBack) {
    BuildLevel(true, false);
    BuildWalker();
    WalkingComesBack();
    ASSERT_FALSE(pulse->enabled());
    // Stopped by hand before the ramp goes, so the last expectations show what the failed check
    // does and not the rest of an earlier walk.
    walker->Stop();
    SetRamp(false);
    WalkingComesBack();
    Frames(60);
    EXPECT_TRUE(pulse->enabled());
    EXPECT_FALSE(walker->IsWalking());
    EXPECT_TRUE(walker->gameObject()->activeSelf());
}

TEST_F(TargetWalkerTest, OnlyAllThreeConditionsSendTheWalker) {
    BuildLevel(true, false);
    BuildWalker();
    // The bits of mask are the three conditions: 3 is in range and in sight but not reachable, and
    // 7, the last, is the one that sends the walker.
    for (int mask = 0; mask < 8; ++mask) {
        const bool inRange = mask & 1, clearSight = mask & 2, reachable = mask & 4;
        SCOPED_TRACE("inRange " + std::to_string(inRange) + ", clearSight " + std::to_string(clearSight) +
                     ", reachable " + std::to_string(reachable));
        // Apply is called directly and no frame passes in the loop, so the component's own checks
        // cannot overwrite the flags. Stopping first means that any walking seen below was started
        // by this Apply.
        walker->Stop();
        Journal().clear();
        targetWalker->inRange = inRange;
        targetWalker->clearSight = clearSight;
        targetWalker->reachable = reachable;
        targetWalker->Apply();
        const bool sent = inRange && clearSight && reachable;
        EXPECT_EQ(walker->IsWalking(), sent);
        EXPECT_EQ(pulse->enabled(), !sent);
    }
}

TEST_F(TargetWalkerTest, AWalkerInMidLeapIsNotSentAgain) {
    BuildLevel(true, false);
    BuildWalker();
    WalkingComesBack();
    ASSERT_TRUE(walker->IsWalking());
    Journal().clear();
    // The switching flag stands for the leap between paths. With it set Apply leaves the walk
    // alone; once it is cleared the same call sends the walker again, which shows as a stop
    // followed by a start.
    walker->SetSwitching(true);
    targetWalker->Apply();
    walker->SetSwitching(false);
    EXPECT_TRUE(Journal().empty()) << "neither stopped nor started again";
    targetWalker->Apply();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"stopped", "started"}));
}

TEST_F(TargetWalkerTest, DisablingEndsTheChecksForGood) {
    BuildLevel(true, false);
    BuildWalker();
    // Turned off before walking has come back for the first time, then on again a frame later. The
    // return of walking that would otherwise send the walker must now do nothing.
    targetWalker->set_enabled(false);
    Frames(1);
    targetWalker->set_enabled(true);
    WalkingComesBack();
    Frames(60);
    EXPECT_FALSE(walker->IsWalking());
}

}  // namespace
}  // namespace camera_test
