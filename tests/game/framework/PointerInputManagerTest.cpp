/*
 * Tracks touches and mouse buttons as pointer records and checks the events, flags and positions
 * that result. Each frame the manager updates a record per pointer and raises down, held or up,
 * passing the record to its handlers. The fixture's handlers copy every record into a list and
 * also query the manager while the event runs, so the tests can compare its state during and after
 * an event. Simulated input comes through a driver that advances the world frame by frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Screen.h"
#include "game/framework/PointerInputManager.h"
#include "support/TestWorld.h"

using namespace engine;
using game::PointerInputManager;
using game::PointerRecord;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Holds the record by value, so later frames cannot alter what was captured during the event.
struct Seen {
    std::string event;
    PointerRecord record;
};

class PointerInputManagerTest : public testing_support::WorldTest {
protected:
    PointerInputManagerTest() {
        // Choosing touch input comes before the manager is created, and the tests that build their
        // own manager keep the same order.
        Input::set_touchBuild(true);
        manager = GameObject::Create("EventSystem")->AddComponent<PointerInputManager>();
        manager->PointerUp += Recorder("up");
        manager->PointerDown += Recorder("down");
        manager->PointerHeld += Recorder("held");
    }

    game::PointerEventHandler Recorder(std::string event) {
        return game::PointerEventHandler([this, event](PointerRecord r) {
            seen.push_back({event, r});
            // Asks the manager for the flags in the middle of the event, because for a released
            // pointer they are gone once the frame ends.
            flagsDuringEvent.push_back(manager->GetFlags(r.PointerId));
        });
    }

    // Returns the events so far and empties both lists. Checks on seen or flagsDuringEvent must
    // therefore come before this call, and each call reports only what happened since the last
    // one.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.event + " " + std::to_string(s.record.PointerId) + " flags " +
                          std::to_string(s.record.Flags));
        seen.clear();
        flagsDuringEvent.clear();
        return out;
    }

    PointerInputManager* manager;
    std::vector<Seen> seen;
    std::vector<int> flagsDuringEvent;
    InputDriver input{world, kDt};
};

using Lines = std::vector<std::string>;

// The expected values fit dpi / 20, rounded, with 10 as the lower limit: 96 would give 4.8 and is
// raised to 10. Exact halves go to the even number, so 330 gives 16.5 and becomes 16, while 350
// gives 17.5 and becomes 18.
TEST_F(PointerInputManagerTest, SetsTheDragThresholdFromTheScreenDensity) {
    struct Case {
        float dpi;
        int threshold;
    } cases[] = {{0, 10}, {96, 10}, {326, 16}, {330, 16}, {350, 18}, {401, 20}, {410, 20}, {460, 23}};
    for (const Case& c : cases) {
        World fresh;
        // The density must be set before the component is added, because the threshold is worked
        // out as it is created.
        Screen::set_dpi(c.dpi);
        auto* made = GameObject::Create("EventSystem")->AddComponent<PointerInputManager>();
        EXPECT_EQ(made->GetComponent<EventSystem>()->pixelDragThreshold, c.threshold) << c.dpi << " dpi";
    }
}

// Flags are bits: 1 for down, 2 for held, 4 for up. The first frame is both down and held, so it
// reads 3 and raises two events; the release carries 4 alone, with no held event.
TEST_F(PointerInputManagerTest, ATapOfThreeFramesIsDownHeldThenUp) {
    input.Down(3, {100, 100});
    EXPECT_EQ(Events(), (Lines{"down 3 flags 3", "held 3 flags 3"}));
    input.MoveTo(3, {110, 105});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].record.Delta, Vector2(10, 5));
    EXPECT_EQ(Events(), (Lines{"held 3 flags 2"}));
    input.Up(3, {112, 106});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].record.Active) << "the record is active while the up event runs";
    // The total runs from the start, (112 - 100, 106 - 100) = (12, 6), while the previous position
    // is that of the frame before.
    EXPECT_EQ(seen[0].record.TotalDelta(), Vector2(12, 6));
    EXPECT_EQ(seen[0].record.PreviousPosition(), Vector2(110, 105));
    EXPECT_EQ(flagsDuringEvent, std::vector<int>{4});
    EXPECT_EQ(Events(), (Lines{"up 3 flags 4"}));

    // Once the up event is over, the record is inactive. Flag and position queries then answer
    // zero, but GetRecord still returns the last data.
    EXPECT_EQ(manager->GetFlags(3), 0);
    EXPECT_FALSE(manager->IsPointerUp(3));
    EXPECT_EQ(manager->GetPosition(3), Vector2(0, 0));
    PointerRecord last = manager->GetRecord(3);
    EXPECT_FALSE(last.Active);
    EXPECT_EQ(last.Position, Vector2(112, 106));
}

TEST_F(PointerInputManagerTest, TwoTouchesRaiseTheirEventsInTouchOrder) {
    // Both touches are injected before one frame runs, with finger 1 first. The events follow that
    // order and not the ids, and one finger's events finish before the next one's begin.
    InputInjector::Touch(1, TouchPhase::Began, {10, 10});
    InputInjector::Touch(0, TouchPhase::Began, {50, 50});
    Frames(1, kDt);
    EXPECT_EQ(Events(), (Lines{"down 1 flags 3", "held 1 flags 3", "down 0 flags 3", "held 0 flags 3"}));
    EXPECT_TRUE(manager->IsPointerDown(0));
    EXPECT_TRUE(manager->IsPointerHeld(1));
    EXPECT_EQ(manager->GetPosition(0), Vector2(50, 50));
    EXPECT_EQ(manager->GetPosition(1), Vector2(10, 10));
}

TEST_F(PointerInputManagerTest, AReusedFingerBeginsAgain) {
    input.Tap(0, {10, 10});
    float firstStart = manager->GetRecord(0).StartTime;
    input.Frames(3);
    // Discards the events of the first tap so that the last check sees only the second press.
    Events();
    input.Down(0, {40, 40});
    PointerRecord again = manager->GetRecord(0);
    EXPECT_TRUE(again.Active);
    // The new press must not measure its movement from where the finger was last lifted, (10, 10),
    // so its delta starts at zero.
    EXPECT_EQ(again.Delta, Vector2(0, 0));
    EXPECT_EQ(again.StartPosition, Vector2(40, 40));
    EXPECT_GT(again.StartTime, firstStart);
    EXPECT_FLOAT_EQ(again.StartTime, Time::realtimeSinceStartup());
    EXPECT_EQ(Events(), (Lines{"down 0 flags 3", "held 0 flags 3"}));
}

TEST_F(PointerInputManagerTest, ATouchFirstSeenMovingIsNotActive) {
    // While disabled, the manager misses the frame in which the touch begins, so no down event
    // ever sets up the record.
    manager->set_enabled(false);
    input.Down(2, {30, 40});
    manager->set_enabled(true);
    input.MoveTo(2, {35, 45});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, "held");
    EXPECT_FALSE(seen[0].record.Active);
    EXPECT_EQ(seen[0].record.Delta, Vector2(35, 45)) << "measured from zero";
    EXPECT_EQ(seen[0].record.StartTime, 0.0f);
    // The held event is still raised, but the flags read 0 because the record was never made
    // active.
    EXPECT_EQ(manager->GetFlags(2), 0);
}

// Looking up an unknown id returns defaults without inserting a record, so polling cannot make the
// collection grow.
TEST_F(PointerInputManagerTest, QueriesForUnseenPointersAddNothing) {
    EXPECT_EQ(manager->GetFlags(9), 0);
    EXPECT_EQ(manager->GetPosition(9), Vector2(0, 0));
    EXPECT_FALSE(manager->GetRecord(9).Active);
    EXPECT_TRUE(manager->records.empty());
}

TEST_F(PointerInputManagerTest, TheMousePathUpdatesEveryButtonAndNeverClears) {
    World desktop;
    Input::set_touchBuild(false);
    auto* mouse = GameObject::Create("EventSystem")->AddComponent<PointerInputManager>();
    InputDriver drive(desktop, kDt);
    drive.Down(0, {200, 150});
    // The left button is pointer -1. A single press creates records for all three buttons, yet the
    // untouched ones stay inactive and report no flags.
    EXPECT_EQ(mouse->GetFlags(-1), 3);
    EXPECT_TRUE(mouse->IsMouseButtonHeld(0));
    EXPECT_EQ(mouse->records.size(), 3u);
    EXPECT_EQ(mouse->GetFlags(-2), 0) << "a button never pressed has no active record";
    drive.Up(0, {210, 150});
    EXPECT_EQ(mouse->GetFlags(-1), 4);
    drive.Frames(1);
    EXPECT_EQ(mouse->GetFlags(-1), 0);
    // Unlike a touch, the released mouse button stays active with its flags back at 0, so its
    // position can still be queried.
    EXPECT_TRUE(mouse->GetRecord(-1).Active) << "the mouse path keeps its records";
    EXPECT_EQ(mouse->GetPosition(-1), Vector2(210, 150));
}

// The engine simulates the mouse from the first touch and the first touch
// from the mouse: a build with both passes must feed each press to one only.
TEST_F(PointerInputManagerTest, APressReachesOnePassOnly) {
    for (bool touchInput : {true, false}) {
        SCOPED_TRACE(touchInput ? "touch input" : "mouse input");
        World fresh;
        Input::set_touchBuild(touchInput);
        auto* made = GameObject::Create("EventSystem")->AddComponent<PointerInputManager>();
        InputDriver drive(fresh, kDt);
        drive.Down(0, {120, 80});
        const bool touch = made->GetRecord(0).Active;
        const bool mouse = made->GetRecord(PointerInputManager::MousePointerId(0)).Active;
        // Requires exactly one of the two records to be active; both or neither would fail.
        EXPECT_NE(touch, mouse) << "one record for the press, not two";
    }
}

// A button's id is -1 - button, and the same formula turns it back: -1 - (-2) = 1. Mouse ids are
// thus negative and touch ids start at 0, so both kinds can share one set of records without
// clashing.
TEST_F(PointerInputManagerTest, PointerIdsOfMouseButtons) {
    EXPECT_EQ(PointerInputManager::MousePointerId(0), -1);
    EXPECT_EQ(PointerInputManager::MousePointerId(2), -3);
    EXPECT_EQ(PointerInputManager::MouseButtonOf(-2), 1);
    EXPECT_TRUE(PointerInputManager::IsMousePointer(-1));
    EXPECT_TRUE(PointerInputManager::IsTouchPointer(0));
    EXPECT_EQ(PointerRecord::MakeFlags(true, true, false), 3);
    EXPECT_EQ(PointerRecord::MakeFlags(false, false, true), 4);
}

}  // namespace
