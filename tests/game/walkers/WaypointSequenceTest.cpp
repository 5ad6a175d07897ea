/*
 * Drives a WaypointSequence that commands a walker on a straight path, and checks after a command
 * whether it was accepted, which index comes next, where the walker stops and how many arrivals
 * were raised. Build sets up a fresh path, walker, sequence and targets, and its listener writes
 * arrivals into the journal, which ReachedTargets counts. A test then calls Move, lets the walk
 * run with WalkToEnd and compares the results. Tests that loop over cases call Clear before the
 * next Build, because the target list would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Assets.h"
#include "game/walkers/WaypointSequence.h"
#include "support/TempContent.h"
#include "tests/game/walkers/WalkerNetFixture.h"

namespace walkers_test {
namespace {

using game::SplineAttachedObject;
using game::WaypointSequence;
using testing_support::Journal;
using testing_support::Note;

// The members are public because the interrupt lambdas of a later test reach them through a
// WaypointSequenceTest reference. From the class a TEST_F derives, protected members could not be
// reached through a reference to this base type.
class WaypointSequenceTest : public WalkerNetTest {
public:
    using WalkerNetTest::controller;
    using WalkerNetTest::Frames;

    // A path along x from -5 to 5, a walker at its start and a sequence
    // over targets placed on the path at the given parameters (a negative
    // one is a missing target).
    void Build(const std::vector<float>& places) {
        NextCase();
        path = Flat("Path", 0, 0);
        Settle();
        walker = Walker(path, 0.1f);
        // The sequence shares the walker's object. The animator test relies on this: it adds its
        // Animator to the same object, and the state's behaviour then moves this sequence on.
        sequence = walker->gameObject()->AddComponent<WaypointSequence>();
        sequence->mover = engine::Ref(walker);
        for (float p : places) {
            if (p < 0) {
                // The null entry keeps its slot, so the index still counts it: with {0.3, -1, 0.9}
                // the second command is refused, yet the index goes from 1 to 2 and the third
                // command walks to 0.9.
                sequence->targets.emplace_back(nullptr);
                continue;
            }
            auto* place = GameObject::Create("Target")->AddComponent<SplineAttachedObject>();
            place->SetSplineAndParameter(SplineOf(path), p);
            sequence->targets.emplace_back(place->transform());
            targets.push_back(place->gameObject());
        }
        sequence->reachedTarget.AddListener(Action<>([] { Note("reached target"); }));
        Frames(1);
    }
    // Covers the tests that end without a Clear of their own, and those a failed ASSERT leaves
    // early.
    ~WaypointSequenceTest() override { Clear(); }

    void Clear() {
        // A target may already be gone, so it is checked before it is destroyed. Path, walker and
        // sequence are not destroyed here; the next Build replaces the pointers.
        for (GameObject* go : targets)
            if (IsAlive(go)) Object::DestroyImmediate(go);
        targets.clear();
    }

    // A plain transform at a world point (no place on a path).
    Transform* PointTarget(Vector3 at) {
        Transform* t = GameObject::Create("Point")->transform();
        t->set_position(at);
        targets.push_back(t->gameObject());
        return t;
    }

    // Counts over the whole journal, while the tests expect numbers per case, so they depend on
    // the journal starting empty with each Build.
    int ReachedTargets() const {
        int n = 0;
        for (const auto& e : Journal()) n += e == "reached target";
        return n;
    }

    // Plain pointers to the objects of the latest Build; one copied before the next Build must not
    // be used after it.
    Intersector* path = nullptr;
    MoveOnSpline* walker = nullptr;
    WaypointSequence* sequence = nullptr;
    std::vector<GameObject*> targets;
};

TEST_F(WaypointSequenceTest, EachCommandWalksToTheNextTarget) {
    struct Case {
        const char* name;
        std::vector<float> places;
        bool loop;
        int commands;
        // Where each command leaves the walker, and whether it was accepted.
        std::vector<float> stops;
        std::vector<bool> accepted;
        // The index names the target of the next command. After the third of three targets it is
        // 3, past the end, and a further command is refused; with loop it wraps to 0, so the
        // fourth command goes to 0.3 again.
        std::vector<int> indexAfter;
    } cases[] = {
        {"three targets, one after another",
         {0.3f, 0.6f, 0.9f},
         false,
         4,
         {0.3f, 0.6f, 0.9f, 0.9f},
         {true, true, true, false},
         {1, 2, 3, 3}},
        {"looping: the fourth command goes to the first",
         {0.3f, 0.6f, 0.9f},
         true,
         4,
         {0.3f, 0.6f, 0.9f, 0.3f},
         {true, true, true, true},
         {1, 2, 0, 1}},
        {"a missing target is skipped",
         {0.3f, -1.0f, 0.9f},
         false,
         3,
         {0.3f, 0.3f, 0.9f},
         {true, false, true},
         {1, 2, 3}},
        {"no targets", {}, true, 1, {0.1f}, {false}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.places);
        sequence->loop = c.loop;
        int walks = 0;
        for (int i = 0; i < c.commands; ++i) {
            SCOPED_TRACE("command " + std::to_string(i + 1));
            sequence->Move();
            EXPECT_EQ(sequence->commandAccepted, c.accepted[i]);
            // Checked before the walk runs: the index moves on with the command, not with the
            // arrival.
            EXPECT_EQ(sequence->currentIndex, c.indexAfter[i]);
            walks += c.accepted[i];
            WalkToEnd(walker);
            EXPECT_NEAR(walker->Parameter(), c.stops[i], 1e-5f);
        }
        // One arrival per accepted command. Refused ones add nothing, so the case with the missing
        // target expects 2 from 3 commands.
        EXPECT_EQ(ReachedTargets(), walks);
        Clear();
    }
}

TEST_F(WaypointSequenceTest, ACommandWhileWalkingIsIgnoredUnlessAsked) {
    struct Case {
        const char* name;
        bool ignoreWhileMoving;
        bool restartIfStopped;
        int indexAfterSecond;
        float end;
        // One arrival in all three cases: if the second command is taken, the walk to 0.3 is cut
        // short and raises nothing, and the arrival at 0.6 counts.
        int reached;
    } cases[] = {
        {"ignored and not remembered", true, false, 1, 0.3f, 1},
        {"taken: the walker turns to the next target", false, false, 2, 0.6f, 1},
        {"taken with restart on: the sequence's own stop restarts nothing", false, true, 2, 0.6f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({0.3f, 0.6f, 0.9f});
        sequence->ignoreWhileMoving = c.ignoreWhileMoving;
        sequence->restartIfStopped = c.restartIfStopped;
        sequence->Move();
        Frames(10);
        // Without this check a walker that had already arrived would make the second command an
        // ordinary one, and the case would prove nothing.
        ASSERT_TRUE(walker->IsWalking());
        sequence->Move();
        EXPECT_EQ(sequence->commandAccepted, !c.ignoreWhileMoving);
        EXPECT_EQ(sequence->currentIndex, c.indexAfterSecond);
        WalkToEnd(walker);
        EXPECT_NEAR(walker->Parameter(), c.end, 1e-5f);
        EXPECT_EQ(ReachedTargets(), c.reached);
        Clear();
    }
}

TEST_F(WaypointSequenceTest, StopsRestartsAndPauses) {
    struct Case {
        const char* name;
        bool loop;
        bool restartIfStopped;
        // What happens on the way to the third target.
        std::function<void(WaypointSequenceTest&)> interrupt;
        // A negative end means that the walker must stay short of the third target at 0.9.
        float end;
        // Includes the two arrivals before the interrupt, so 3 means that the third walk was
        // completed for the sequence and 2 that it was not.
        int reached;
        int indexAfter;
    } cases[] = {
        {"a stop with restart and loop sends the walker to the third target again", true, true,
         [](WaypointSequenceTest& t) { t.walker->Stop(); }, 0.9f, 3, 0},
        {"a stop without restart ends the walk", false, false, [](WaypointSequenceTest& t) { t.walker->Stop(); }, -1.0f,
         2, 3},
        {"a stop, then a walk of its own to the target: no reached target", false, false,
         [](WaypointSequenceTest& t) {
             t.walker->Stop();
             t.Frames(1);
             // A failed ASSERT leaves just this lambda; the checks after the interrupt still run.
             ASSERT_TRUE(t.walker->MoveToParameter(0.9f, false));
         },
         0.9f, 2, 3},
        {"a pause for the walking lock does not resend", false, true,
         [](WaypointSequenceTest& t) {
             t.controller->LockWalking();
             t.Frames(5);
             EXPECT_FALSE(t.walker->IsWalking()) << "the sequence sent nothing during the pause";
             t.controller->UnlockWalking();
         },
         0.9f, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({0.3f, 0.6f, 0.9f});
        sequence->loop = c.loop;
        sequence->restartIfStopped = c.restartIfStopped;
        // Two full walks, to 0.3 and 0.6, put the sequence before its third target. With loop on,
        // the third command already wraps the index to 0, so a restart that used the index would
        // head for 0.3 instead of 0.9.
        for (int i = 0; i < 2; ++i) {
            sequence->Move();
            WalkToEnd(walker);
        }
        sequence->Move();
        Frames(10);
        ASSERT_TRUE(walker->IsWalking());
        c.interrupt(*this);
        WalkToEnd(walker);
        if (c.end >= 0)
            EXPECT_NEAR(walker->Parameter(), c.end, 1e-5f);
        else
            EXPECT_LT(walker->Parameter(), 0.9f - 1e-3f);
        EXPECT_EQ(ReachedTargets(), c.reached);
        EXPECT_EQ(sequence->currentIndex, c.indexAfter);
        // A later walk of the walker's own raises nothing for the sequence.
        ASSERT_TRUE(walker->MoveToParameter(0.2f, false));
        WalkToEnd(walker);
        EXPECT_EQ(ReachedTargets(), c.reached);
        Clear();
    }
}

TEST_F(WaypointSequenceTest, PlainTargetsAreReachedByScreenPointOrOnTheSameSpline) {
    struct Case {
        const char* name;
        bool sameSplineOnly;
        Vector3 target;
        // The path runs from x = -5 to 5, so a parameter is (x + 5) / 10: x = 2 gives 0.7. The
        // second target lies 3 above the path, and its closest point at x = -1 gives 0.4.
        float end;
    } cases[] = {
        {"through the screen point", false, Vector3(2, 0, 0), 0.7f},
        {"the closest parameter on the mover's spline", true, Vector3(-1, 3, 0), 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({});
        sequence->sameSplineOnly = c.sameSplineOnly;
        sequence->targets.emplace_back(PointTarget(c.target));
        sequence->Move();
        EXPECT_TRUE(sequence->commandAccepted);
        WalkToEnd(walker);
        EXPECT_NEAR(walker->Parameter(), c.end, 1e-3f);
        EXPECT_EQ(ReachedTargets(), 1);
        Clear();
    }
}

TEST_F(WaypointSequenceTest, ASequenceWithoutAMoverWarnsAndSendsNothing) {
    Build({0.3f});
    sequence->mover = nullptr;
    sequence->Move();
    EXPECT_FALSE(sequence->commandAccepted);
    // Unlike a missing target, a missing mover does not use up the index, so the first target is
    // still next once the mover is set.
    EXPECT_EQ(sequence->currentIndex, 0);
    EXPECT_EQ(CountLogs(LogType::Warning, "no mover"), 1);
    sequence->mover = engine::Ref(walker);
    sequence->Move();
    EXPECT_TRUE(sequence->commandAccepted);
    // Called while the walk to 0.3 is still under way: the index goes from 1 back to 0 without
    // waiting for the arrival.
    sequence->ResetSequence();
    EXPECT_EQ(sequence->currentIndex, 0);
}

// An animator state on the sequence's object sends the walker on each time
// the state is entered.
TEST_F(WaypointSequenceTest, AnAnimatorStateSendsTheSequenceOn) {
    testing_support::TempContent content;
    // The Go state leaves for Wait at once, with exit time 0, so that a second trigger enters it
    // anew. The behaviour acts on entering; staying in Go would send no second command.
    content.Write("go.controller.json", R"({
        "parameters": [{"name": "Go", "type": "Trigger"}],
        "layers": [{"name": "Base Layer", "defaultState": "Wait", "states": [
            {"name": "Wait"},
            {"name": "Go", "behaviours": [{"type": "WaypointSequenceState"}]}],
            "transitions": [
                {"from": "any", "to": "Go", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0},
                {"from": "Go", "to": "Wait", "hasExitTime": true, "exitTime": 0, "duration": 0}]}]})");
    Build({0.3f, 0.6f});
    auto* animator = walker->gameObject()->AddComponent<Animator>();
    animator->runtimeAnimatorController = engine::Ref(Assets::Load<AnimatorController>("go.controller.json"));
    ASSERT_TRUE(animator->runtimeAnimatorController);
    Frames(2);
    EXPECT_EQ(sequence->currentIndex, 0) << "the first state sends nothing";
    for (float end : {0.3f, 0.6f}) {
        SCOPED_TRACE(end);
        animator->SetTrigger("Go");
        // Gives the animator time to take the trigger and enter the state before the walk is
        // followed.
        Frames(2);
        WalkToEnd(walker);
        EXPECT_NEAR(walker->Parameter(), end, 1e-5f);
    }
    EXPECT_EQ(ReachedTargets(), 2);
}

// Scenes chain the sequence: each reached target sends the next command.
// The walker's stop of the end just reached comes after that command and
// belongs to the walk before it.
TEST_F(WaypointSequenceTest, ACommandFromTheReachedTargetEventChainsTheWalk) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart on" : "restart off");
        Build({0.3f, 0.6f, 0.9f});
        sequence->restartIfStopped = restart;
        // The listener also runs at the last arrival. That fourth command finds no target left, so
        // the index stays at 3 and the arrivals at 3, with restart on or off.
        sequence->reachedTarget.AddListener(Action<>(sequence, [this] { sequence->Move(); }));
        sequence->Move();
        for (int i = 0; i < 3; ++i) WalkToEnd(walker);
        EXPECT_NEAR(walker->Parameter(), 0.9f, 1e-5f);
        EXPECT_EQ(ReachedTargets(), 3);
        EXPECT_EQ(sequence->currentIndex, 3);
        Clear();
    }
}

}  // namespace
}  // namespace walkers_test
