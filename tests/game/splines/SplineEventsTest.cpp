/*
 * Drives the SplineEvents component through its add, remove and raise methods and watches what
 * reaches the listeners and the GameController. The fixture puts the component on a three-point
 * spline. Tests that raise shaping or hard-snap events make a controller first, save the one that
 * expects the error without it. Controller and shaping listeners write into one journal string, so
 * its text shows the order in which they ran. The last tests run frames to see how the component
 * follows spline rebuilds.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

class SplineEventsTest : public testing_support::WorldTest {
protected:
    SplineEventsTest() {
        spline = MakeSpline(PointsAlongX(3));
        events = spline->gameObject()->AddComponent<SplineEvents>();
    }

    // Kept out of the constructor because one test needs a world without a controller. The
    // trailing spaces separate the entries that the tests compare as one string.
    GameController* MakeController() {
        auto* controller = GameObject::Create("Game Controller")->AddComponent<GameController>();
        controller->onWalkingDisabled.AddListener(Action<>([this] { journal += "disabled "; }));
        controller->onWalkingEnabled.AddListener(Action<>([this] { journal += "enabled "; }));
        return controller;
    }

    testing_support::TempDataFolder data;
    Spline* spline = nullptr;
    SplineEvents* events = nullptr;
    std::string journal;
};

TEST_F(SplineEventsTest, ShapingHoldsTheWalkingLockEvenWhenAListenerThrows) {
    struct Case {
        const char* name;
        bool throwing;
    };
    for (const Case& c : {Case{"quiet listeners", false}, Case{"throwing listeners", true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so the spline, the component and the controller are made
        // again and the lock count starts at 0.
        engine::World fresh;
        spline = MakeSpline(PointsAlongX(3));
        events = spline->gameObject()->AddComponent<SplineEvents>();
        GameController* controller = MakeController();
        journal.clear();
        events->AddShapingStartedListener(Action<>([&] {
            // The entry is written before the throw, so both cases must give the same journal.
            journal += controller->walkingEnabled ? "started(walking) " : "started(locked) ";
            if (c.throwing) throw std::runtime_error("listener failure");
        }));
        events->AddShapingFinishedListener(Action<>([&] {
            journal += controller->walkingEnabled ? "finished(walking) " : "finished(locked) ";
            if (c.throwing) throw std::runtime_error("listener failure");
        }));
        events->RaiseShapingStarted();
        EXPECT_EQ(controller->walkingLockCount, 1);
        events->RaiseShapingFinished();
        EXPECT_EQ(controller->walkingLockCount, 0);
        EXPECT_TRUE(controller->walkingEnabled);
        // The lock brackets the listeners: it is taken before the started ones run and released
        // after the finished ones, also when they throw.
        EXPECT_EQ(journal, "disabled started(locked) finished(locked) enabled ");
        // One log per raise: a listener's exception is logged and does not leave the raiser.
        EXPECT_EQ(CountLogs(LogType::Exception, "listener failure"), c.throwing ? 2 : 0);
        Debug::ClearLogs();
    }
}

TEST_F(SplineEventsTest, TwoShapingStartsNeedTwoFinishes) {
    GameController* controller = MakeController();
    events->RaiseShapingStarted();
    events->RaiseShapingStarted();
    events->RaiseShapingFinished();
    // The count runs 1, 2, 1, 0. Walking switches only on the steps from 0 to 1 and from 1 to 0,
    // hence one word of each kind in the journal.
    EXPECT_EQ(controller->walkingLockCount, 1);
    EXPECT_FALSE(controller->walkingEnabled);
    events->RaiseShapingFinished();
    EXPECT_TRUE(controller->walkingEnabled);
    EXPECT_EQ(journal, "disabled enabled ");
}

TEST_F(SplineEventsTest, EachRaiserReachesItsOwnListeners) {
    GameController* controller = MakeController();
    int snappedAway = 0;
    controller->onSplineSnappedAway.AddListener(Action<>([&] { ++snappedAway; }));
    std::string heard;
    events->AddShapingStartedListener(Action<>([&] { heard += "S"; }));
    events->AddSplineChangedListener(Action<>([&] { heard += "C"; }));
    events->AddTouchReleasedListener(Action<>([&] { heard += "T"; }));
    events->AddExtraListener(Action<>([&] { heard += "X"; }));
    events->AddShapingFinishedListener(Action<>([&] { heard += "F"; }));
    events->AddHardSnappedListener(Action<>([&] { heard += "H"; }));
    events->AddIntersectionsUpdatedListener(Action<>([&] { heard += "I"; }));
    events->RaiseShapingStarted();
    events->RaiseSplineChanged();
    events->RaiseTouchReleased();
    events->RaiseExtra();
    events->RaiseShapingFinished();
    events->RaiseHardSnapped();
    events->RaiseIntersectionsUpdated();
    // One letter per raise, in the order of the raises; a raiser wired to another list would show
    // the wrong letter.
    EXPECT_EQ(heard, "SCTXFHI");
    EXPECT_EQ(snappedAway, 1);
}

TEST_F(SplineEventsTest, RemovedListenersAreNotCalled) {
    auto* other = GameObject::Create("Other")->AddComponent<SplineEvents>();
    int calls = 0;
    const Action<> listener([&] { ++calls; });
    events->AddTouchReleasedListener(listener);
    events->RemoveTouchReleasedListener(listener);
    events->RaiseTouchReleased();
    EXPECT_EQ(calls, 0);
    int extras = 0;
    other->AddExtraListener(Action<>([&] { ++extras; }));
    // Two separately built actions stand for the same listener. If the removal failed, the raise
    // would call RaiseExtra on the other component and extras would be 1.
    events->AddIntersectionsUpdatedListener(Action<>(other, &SplineEvents::RaiseExtra));
    events->RemoveIntersectionsUpdatedListener(Action<>(other, &SplineEvents::RaiseExtra));
    events->RaiseIntersectionsUpdated();
    EXPECT_EQ(extras, 0) << "removal compares target and method";
}

TEST_F(SplineEventsTest, RaisersThatTakeTheLockNeedAController) {
    EXPECT_THROW(events->RaiseShapingStarted(), NullReferenceError);
    EXPECT_THROW(events->RaiseShapingFinished(), NullReferenceError);
    EXPECT_THROW(events->RaiseHardSnapped(), NullReferenceError);
}

TEST_F(SplineEventsTest, TellsOfRebuildsButNotInItsStartFrame) {
    int changed = 0;
    events->AddSplineChangedListener(Action<>([&] { ++changed; }));
    // Set before the first frame so that the spline does rebuild in the start frame; otherwise the
    // 0 would prove nothing.
    spline->updateMode = Spline::UpdateMode::EveryFrame;
    Frames(1);
    EXPECT_EQ(events->startFrame, 1);
    EXPECT_EQ(changed, 0) << "a rebuild in the start frame is not told";
    Frames(3);
    EXPECT_EQ(changed, 3);
    spline->updateMode = Spline::UpdateMode::Never;
    Frames(2);
    EXPECT_EQ(changed, 3);
}

TEST_F(SplineEventsTest, NeedsASplineOnItsObject) {
    auto* lonely = GameObject::Create("Lonely")->AddComponent<SplineEvents>();
    Frames(1);
    EXPECT_EQ(lonely->spline, nullptr);
    // The failure is logged under the object's name and the frame runs to its end.
    EXPECT_EQ(CountLogs(LogType::Exception, "Lonely"), 1);
}

}  // namespace
