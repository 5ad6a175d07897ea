// Several objects moved to their targets together: one tween per slot, one
// arrival for all once the move's time has passed; a stop ends every slot and
// the arrival still to come.
#include <gtest/gtest.h>

#include <vector>

#include "game/walkers/TweenedTargetMover.h"
#include "tests/game/tween/TweenFixture.h"

namespace game {
namespace {

using testing_support::Journal;
using testing_support::Note;

class TweenedTargetMoverTest : public TweenWorldTest {
protected:
    // A mover of `n` objects in a row at y = 0 to targets at y = 3.
    TweenedTargetMover* Mover(int n, int targetCount = -1) {
        // A negative targetCount means one target for each object. Another count makes lists of
        // unequal length, as Mover(3, 2) does with three objects and two targets.
        auto* mover = GameObject::Create("Mover")->AddComponent<TweenedTargetMover>();
        for (int i = 0; i < n; ++i) mover->movedObjects.push_back(Ref(MakeTransform("Moved", {float(i), 0, 0})));
        for (int i = 0; i < (targetCount < 0 ? n : targetCount); ++i)
            mover->targets.push_back(Ref(MakeTransform("Target", {float(i), 3, 0})));
        mover->started.AddListener(Action<>([] { Note("started"); }));
        mover->arrived.AddListener(Action<>([] { Note("arrived"); }));
        // The frame runs once both lists are filled, so what the mover does on starting sees the
        // complete setup. The length warning is expected by the time this returns.
        Frames(1);
        return mover;
    }
};

TEST_F(TweenedTargetMoverTest, EveryObjectReachesItsTargetAndTheMoveArrivesOnce) {
    TweenedTargetMover* mover = Mover(3);
    ASSERT_TRUE(mover->MoveToTarget());
    EXPECT_TRUE(mover->IsMoving());
    // Thirty frames fall inside the move: the height must have left 0 and not yet come to 3. Slots
    // moved one after another would leave some object outside these bounds.
    Frames(30);
    for (size_t i = 0; i < 3; ++i) {
        const float y = mover->movedObjects[i]->position().y;
        EXPECT_GT(y, 0.1f);
        EXPECT_LT(y, 2.9f) << "all move at once";
    }
    Frames(40);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Vector3::Distance(mover->movedObjects[i]->position(), mover->targets[i]->position()), 0.0f, 1e-4f);
    // Mover listens to both events, so a started event would show up here as an extra entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"arrived"})) << "no started event, one arrival";
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(TweenedTargetMoverTest, AMoveStartedAgainArrivesOnceAfterItsOwnTime) {
    TweenedTargetMover* mover = Mover(2);
    mover->MoveToTarget();
    Frames(30);
    mover->targets[0]->set_position({0, -3, 0});
    mover->MoveToTarget();
    // By now 75 frames have passed since the first call, more than the 70 in which a whole move
    // ends in the first test. A leftover arrival would already be in the journal, while the second
    // move is only 45 frames old.
    Frames(45);
    EXPECT_TRUE(Journal().empty()) << "the first move's arrival was replaced";
    Frames(30);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"arrived"}));
    // The first call was heading for y = 3, so ending at -3 shows that the second call read the
    // target's new position.
    EXPECT_NEAR(mover->movedObjects[0]->position().y, -3.0f, 1e-4f);
}

TEST_F(TweenedTargetMoverTest, StopEndsEverySlotAndTheArrival) {
    TweenedTargetMover* mover = Mover(2);
    mover->MoveToTarget();
    Frames(20);
    mover->Stop();
    // The height is read after the stop, and the 90 frames that follow are longer than a whole
    // move, so a tween or arrival left running would show.
    const float held = mover->movedObjects[1]->position().y;
    Frames(90);
    EXPECT_FLOAT_EQ(mover->movedObjects[1]->position().y, held);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(TweenedTargetMoverTest, ArraysOfDifferentLengthsRefuseTheMove) {
    TweenedTargetMover* mover = Mover(3, 2);
    EXPECT_GE(CountLogs(LogType::Warning, "3 moved objects but 2 targets"), 1);
    EXPECT_FALSE(mover->MoveToTarget());
    Frames(90);
    EXPECT_FLOAT_EQ(mover->movedObjects[0]->position().y, 0.0f);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(TweenedTargetMoverTest, ASlotAlreadyAtItsTargetIsNamedAndTheOthersMove) {
    TweenedTargetMover* mover = Mover(2);
    // With no distance to cover, slot 0 gets a warning but does not make the call fail; the
    // arrival still comes once for the whole move.
    mover->movedObjects[0]->set_position(mover->targets[0]->position());
    EXPECT_TRUE(mover->MoveToTarget());
    EXPECT_EQ(CountLogs(LogType::Warning, "slot 0"), 1);
    Frames(70);
    EXPECT_NEAR(mover->movedObjects[1]->position().y, 3.0f, 1e-4f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"arrived"}));
}

}  // namespace
}  // namespace game
