// Trains on the walker tests' path network: where a train plans its stop,
// how it brakes into it (standing still on the first braking frame), which
// hills it holds as the player, and, in the shaping level, how it takes a
// hill out of the player's hand as it starts braking.
#include <gtest/gtest.h>

#include <string>

#include "WalkerNetFixture.h"
#include "engine/input/InputInjector.h"
#include "game/framework/GameController.h"
#include "game/pathnet/RouteFinder.h"
#include "game/shaping/ShapeableHill.h"
#include "game/shaping/ShapingScene.h"
#include "game/walkers/SplineTrain.h"

namespace walkers_test {
namespace {

using game::SplineTrain;

// Distances in metres; the flat paths are 10 m long, x = -5 at parameter 0.
constexpr float kWait = 2.0f;
// Measured back from the end of the path the train is on, while kBrake counts back from the
// planned stop. On a 10 m path with a stop at 10 - 2 = 8 m, braking starts at 8 - 3 = 5 m and the
// lock point lies at 10 - 3 = 7 m.
constexpr float kLock = 3.0f;
constexpr float kBrake = 3.0f;

// Gives each train the same distances and a speed of 3 m/s. A test that needs another speed has to
// set it after this call, or the value is overwritten.
void Configure(SplineTrain* train) {
    train->waitDistance = kWait;
    train->lockDistance = kLock;
    train->decelerationDistance = kBrake;
    train->speed = 3.0f;
    // Shaping must not stop the train: it drives on while the player shapes.
    train->shapingReaction = game::WalkerReaction::None;
    train->cameraReaction = game::WalkerReaction::None;
}

class SplineTrainTest : public WalkerNetTest {
protected:
    // Builds the train and its route finder in one batch and links them both ways: the finder gets
    // the train as its walker, the train gets the finder. The spline is set only once the batch is
    // closed. A parameter of 0.05 puts the train 0.5 m along a 10 m path.
    SplineTrain* Train(Intersector* on, float parameter) {
        World& w = World::current();
        w.BeginBatch();
        GameObject* go = GameObject::Create("Train");
        auto* train = go->AddComponent<SplineTrain>();
        auto* finder = go->AddComponent<game::RouteFinder>();
        finder->raycastVisibility = false;
        finder->SetWalker(train);
        train->routeFinder = Ref(finder);
        train->halfHeightOffset = false;
        Configure(train);
        w.EndBatch();
        train->SetSplineAndParameter(SplineOf(on), parameter);
        trains_.push_back(go);
        return train;
    }
    // Ends a case inside a test: the trains go first, then the fixture moves on to the next case.
    // The list is emptied so that a later call does not look at old pointers again.
    void Clear() {
        for (GameObject* go : trains_)
            if (IsAlive(go)) Object::Destroy(go);
        trains_.clear();
        NextCase();
    }
    std::vector<GameObject*> trains_;
};

// Runs one train per case from 0.5 m to its stop and checks the plan first, then the place where
// it really stands.
TEST_F(SplineTrainTest, StopsWaitDistanceBeforeTheFarEndOfTheHillBeyondTheLastCrossingInTheFarHalf) {
    struct Case {
        const char* name;
        // x of an upright path crossing the flat one; none when NaN.
        float crossingX;
        const char* endSpline;
        Vector2 end;
    };
    // Both paths are 10 m long, so the stop is at 8 m on either. On the flat path that is x = -5 +
    // 8 = 3; on the upright one it is y = -5 + 8 = 3. A crossing at x = 1 lies 6 m along and is in
    // the far half, one at x = -1 lies 4 m along and is not.
    const Case cases[] = {
        {"no crossing: the end of its own path", NAN, "Flat", {3.0f, 0.0f}},
        {"a crossing at exactly the middle is not taken", 0.0f, "Flat", {3.0f, 0.0f}},
        {"a crossing in the far half: the top of the path beyond it", 1.0f, "Up", {1.0f, 3.0f}},
        {"a crossing in the near half is not taken", -1.0f, "Flat", {3.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Intersector* flat = Flat("Flat", 0.0f, 0.0f);
        // NaN stands for no upright path. It has to be tested with isnan, as NaN compares unequal
        // even to itself.
        if (!std::isnan(c.crossingX)) Path("Up", {{c.crossingX, -5.0f}, {c.crossingX, 5.0f}});
        Frames(2);
        SplineTrain* train = Train(flat, 0.05f);
        Frames(2);
        ASSERT_NE(train->end.Spline(), nullptr);
        EXPECT_EQ(train->end.Spline()->gameObject()->name(), c.endSpline);
        EXPECT_NEAR(train->end.Distance(), 8.0f, 1e-3f);
        EXPECT_NEAR(train->decelerationStart, 8.0f - kBrake, 1e-3f);
        EXPECT_NEAR(train->lockPoint, 10.0f - kLock, 1e-3f);
        int decelerations = 0;
        // The listener writes to a counter that lives only for this pass of the loop, so the train
        // has to be cleared away before the pass ends.
        train->decelerationStarted.AddListener(Action<>([&decelerations] { ++decelerations; }));
        WalkToEnd(train, 3000);
        EXPECT_FALSE(train->IsWalking());
        const Vector3 at = train->transform()->position();
        EXPECT_NEAR(at.x, c.end.x, 0.02f);
        EXPECT_NEAR(at.y, c.end.y, 0.02f);
        // Braking is announced once per run and not on each braking frame.
        EXPECT_EQ(decelerations, 1);
        Clear();
    }
}

// Starts at 3 m, so the train drives 2 m at full speed before it brakes at 5 m. The loop measures
// the way made in each frame and compares it with the braking state before and after that frame.
TEST_F(SplineTrainTest, StandsStillOnTheFirstBrakingFrameThenCreepsInWithoutCatchingUp) {
    Intersector* flat = Flat("Flat", 0.0f, 0.0f);
    Frames(2);
    SplineTrain* train = Train(flat, 0.3f);
    Frames(2);
    float last = train->Distance();
    float lastStep = 0.0f;
    int standing = 0;
    bool brakingSeen = false;
    for (int i = 0; i < 3000 && train->IsWalking(); ++i) {
        // Read before the frame, so that the one frame in which braking begins can be told from
        // those that follow it.
        const bool wasBraking = train->decelerating;
        Frames(1);
        const float step = train->Distance() - last;
        last = train->Distance();
        if (!wasBraking && train->decelerating) {
            brakingSeen = true;
            EXPECT_EQ(step, 0.0f) << "the train stands on the frame braking begins";
            ++standing;
        } else if (brakingSeen && train->IsWalking()) {
            // The frame of arrival is left out by the IsWalking test in the branch above, since
            // the rule of always moving on holds only while the train is under way.
            EXPECT_GT(step, 0.0f) << "it never stops before the end";
            // At 3 m/s and 60 frames a second a full step is 0.05 m. A train that made up for the
            // frame it stood still would move about 0.1 m in the next one and fail here.
            EXPECT_LE(step, std::max(lastStep, 3.0f / 60.0f) + 1e-5f) << "no double step after standing";
            // The throttle has a lower bound; without one the train could slow down so far that it
            // never reached its stop.
            EXPECT_GE(train->throttleLimit, SplineTrain::kMinimumBrakeFactor);
        }
        if (brakingSeen) lastStep = step;
    }
    EXPECT_TRUE(brakingSeen);
    EXPECT_EQ(standing, 1);
    EXPECT_NEAR(train->Distance(), 8.0f, 1e-3f);
}

// The upright path crosses at x = 3, which is 8 m along and thus in the far half, so the plan ends
// on it. The lock point at 7 m comes before that crossing: the next hill is held before the train
// drives onto it.
TEST_F(SplineTrainTest, AsThePlayerItHoldsItsOwnHillAndTheNextOnceItPassedTheLockPoint) {
    Intersector* flat = Flat("Flat", 0.0f, 0.0f);
    Intersector* up = Path("Up", {{3.0f, -5.0f}, {3.0f, 5.0f}});
    Intersector* other = Flat("Other", 3.0f, 0.0f);
    Frames(2);
    SplineTrain* train = Train(flat, 0.05f);
    Frames(2);
    ASSERT_EQ(train->end.Spline(), SplineOf(up));
    EXPECT_TRUE(train->IsOnSpline(SplineOf(flat), false));
    EXPECT_FALSE(train->IsOnSpline(SplineOf(up), false)) << "before the lock point the next hill is free";
    EXPECT_FALSE(train->IsOnSpline(SplineOf(other), false));
    // The frame limit keeps a train that never gets there from hanging the test; the assertion
    // after the loop then reports it.
    for (int i = 0; i < 600 && !train->lockPointReached; ++i) Frames(1);
    ASSERT_TRUE(train->lockPointReached);
    EXPECT_GE(train->Distance(), 10.0f - kLock);
    EXPECT_TRUE(train->IsOnSpline(SplineOf(up), false));
    EXPECT_FALSE(train->IsOnSpline(SplineOf(other), false));
    for (int i = 0; i < 600 && train->Spline() != SplineOf(up); ++i) Frames(1);
    // Gives the train some frames on the new path to make its next plan before the lock is looked
    // at again.
    Frames(12);
    EXPECT_FALSE(train->lockPointReached) << "every plan starts the lock afresh";
    EXPECT_TRUE(train->IsOnSpline(SplineOf(up), false));
    EXPECT_FALSE(train->IsOnSpline(SplineOf(flat), false));
}

// The target stands at 7 m, which is x = 2. The crossing at x = 1 would be taken by a train
// without a target, so staying on the flat path shows that the target decides the route.
TEST_F(SplineTrainTest, WithAFixedTargetItSetsOffATenthOfASecondLaterAndBrakesIntoIt) {
    Intersector* flat = Flat("Flat", 0.0f, 0.0f);
    Path("Up", {{1.0f, -5.0f}, {1.0f, 5.0f}});
    GameObject* marker = GameObject::Create("Target");
    auto* target = marker->AddComponent<game::SplineAttachedObject>();
    target->halfHeightOffset = false;
    target->SetSplineAndParameter(SplineOf(flat), 0.7f);
    Frames(2);
    World& w = World::current();
    // An outer batch around the one in Train, so that the target is set before the batch closes.
    w.BeginBatch();
    SplineTrain* train = Train(flat, 0.05f);
    train->target = Ref(target);
    train->targetDecelerationDistance = 3.0f;
    w.EndBatch();
    // Three frames are 0.05 seconds, still inside the wait. The five after them bring it to about
    // 0.13 seconds, past the tenth.
    Frames(3);
    EXPECT_FALSE(train->IsWalking()) << "the drive waits a tenth of a second";
    Frames(5);
    ASSERT_TRUE(train->IsWalking());
    EXPECT_NEAR(train->decelerationStart, 7.0f - 3.0f, 1e-3f);
    WalkToEnd(train, 3000);
    EXPECT_NEAR(train->transform()->position().x, 2.0f, 0.02f) << "the crossing beyond the middle is not taken";
    EXPECT_EQ(train->Spline(), SplineOf(flat));
    // Clear knows only the trains, so the marker has to be destroyed here.
    Object::Destroy(marker);
    Clear();
}

// The role moves with the tag: the train is found under it afterwards, while the former player is
// both switched off and given another tag.
TEST_F(SplineTrainTest, BecomingThePlayerPutsTheFormerPlayerAwayAndTellsWhoListens) {
    Intersector* flat = Flat("Flat", 0.0f, 0.0f);
    MoveOnSpline* former = Walker(flat, 0.9f, "Character");
    former->gameObject()->set_tag("Player");
    Frames(1);
    SplineTrain* train = Train(flat, 0.05f);
    Frames(2);
    int changes = 0;
    // Added after the setup frames, so that the count covers only what BecomePlayer raises.
    controller->onPlayerChanged.AddListener(Action<>([&changes] { ++changes; }));
    train->BecomePlayer();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GameObject::FindWithTag("Player"), train->gameObject());
    EXPECT_FALSE(former->gameObject()->activeSelf());
    EXPECT_EQ(former->gameObject()->tag(), SplineTrain::kFormerPlayerTag);
    Clear();
}

// In the shaping level: the road runs behind a hill that does not reach it.
class SplineTrainTakeOverTest : public shaping_test::ShapingTest {
protected:
    // How far the finger moves up the screen. Grab and LetGo share it, so the finger is lifted
    // exactly where the drag left it.
    static constexpr float kDragPixels = 30.0f;

    // Press and movement are sent in separate frames, so the press is handled before the finger
    // moves. The finger stays down until LetGo ends the same touch.
    void Grab(Vector2 at) {
        InputInjector::Touch(1, TouchPhase::Began, at);
        input.Frames(1);
        InputInjector::Touch(1, TouchPhase::Moved, at + Vector2(0, kDragPixels));
        input.Frames(1);
    }
    void LetGo(Vector2 at) {
        InputInjector::Touch(1, TouchPhase::Ended, at + Vector2(0, kDragPixels));
        input.Frames(1);
    }
};

// Needs two drags: the end of the first arms the take-over, and the second is still held when the
// train starts to brake.
TEST_F(SplineTrainTakeOverTest, BrakingWithTheTakeOverArmedTakesTheHillFromTheFinger) {
    Load({shaping_test::Hill("Hill"), shaping_test::Road()});
    World& w = World::current();
    w.BeginBatch();
    GameObject* go = GameObject::Create("Train");
    auto* train = go->AddComponent<SplineTrain>();
    go->AddComponent<game::RouteFinder>()->raycastVisibility = false;
    train->halfHeightOffset = false;
    Configure(train);
    // Half the speed set by Configure. The 4 m from the start to the braking point then take about
    // 2.7 seconds, which leaves room for the first drag, 40 frames of driving and the second grab.
    train->speed = 1.5f;
    w.EndBatch();
    // The road is 13 m long: the train stops at 11 m and brakes from 8 m.
    train->SetSplineAndParameter(Get<game::Spline>("Road"), 4.0f / 13.0f);
    input.Frames(3);
    ASSERT_TRUE(train->IsWalking());
    ASSERT_NEAR(train->decelerationStart, 8.0f, 1e-3f);
    auto* hill = Get<game::ShapeableHill>("Hill");
    const Vector2 handle = shaping_test::ScreenOf(Handle("Hill")->transform()->position());

    // A first drag, let go: walking comes back and arms the take-over.
    Grab(handle);
    ASSERT_TRUE(hill->dragging);
    LetGo(handle);
    EXPECT_TRUE(train->takeOverArmed);
    input.Frames(40);

    // The second drag is held while the train reaches its braking point.
    Grab(handle);
    ASSERT_TRUE(hill->dragging);
    // The second grab must come before the braking point, or the loop below would not show the
    // hill being taken at that moment.
    ASSERT_LT(train->Distance(), train->decelerationStart);
    for (int i = 0; i < 600 && !train->decelerating; ++i) input.Frames(1);
    ASSERT_TRUE(train->decelerating);
    EXPECT_FALSE(hill->dragging) << "the hill was taken from the finger";
    // The lock on walking is given back although the finger is still down; if it stayed, the
    // walkers would remain held.
    EXPECT_EQ(controller->walkingLockCount, 0);
    // The take-over is used up when it happens.
    EXPECT_FALSE(train->takeOverArmed);
    EXPECT_EQ(selector->GetFirstGrabbed(), nullptr);
    // The finger is lifted after it has already lost the hill, and that late release must not
    // disturb the drive.
    LetGo(handle);
    for (int i = 0; i < 2000 && train->IsWalking(); ++i) input.Frames(1);
    EXPECT_NEAR(train->Distance(), 11.0f, 1e-3f) << "and it still stops where it planned";
}

}  // namespace
}  // namespace walkers_test
