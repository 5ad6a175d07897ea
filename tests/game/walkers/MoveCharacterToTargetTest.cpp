/*
 * Sends the player's walker to a place by command and checks what the command borrows for the walk
 * and gives back. Build() makes a path, a player at parameter 0.1 and the command on the player's
 * own object, and sets up a journal of what happens. A test then sets options, orders a walk,
 * reads the controller or the route finder while it runs and again once it is over, and counts the
 * journal's entries. Options have to be set before the order, since the command acts on them when
 * it is given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/pathnet/RouteFinder.h"
#include "game/walkers/MoveCharacterToTarget.h"
#include "game/walkers/PlayerWalker.h"
#include "tests/game/walkers/WalkerNetFixture.h"

namespace walkers_test {
namespace {

using game::MoveCharacterToTarget;
using game::WalkerReaction;
using testing_support::Journal;
using testing_support::Note;

// The members are public, and controller and Frames are made public too, because the cases' setup
// functions reach them through a reference to the test object.
class MoveCharacterToTargetTest : public WalkerNetTest {
public:
    using WalkerNetTest::controller;
    using WalkerNetTest::Frames;

    void Build() {
        NextCase();
        path = Flat("Path", 0, 0);
        Settle();
        player = Walker(path, 0.1f, "Character");
        player->gameObject()->set_tag(std::string(game::kPlayerTag));
        command = player->gameObject()->AddComponent<MoveCharacterToTarget>();
        command->arrived.AddListener(Action<>([] { Note("arrived"); }));
        Frames(1);
        // Recording begins after the first frame, so the journal covers what the test itself sets
        // off. The counts are per case and rely on every Build() starting afresh.
        Record(player);
    }

    static int Count(const std::string& entry) {
        int n = 0;
        for (const auto& e : Journal()) n += e == entry;
        return n;
    }

    Intersector* path = nullptr;
    MoveOnSpline* player = nullptr;
    MoveCharacterToTarget* command = nullptr;
};

TEST_F(MoveCharacterToTargetTest, ACommandedWalkTakesWalkingAndControlsUntilItStops) {
    struct Case {
        const char* name;
        std::function<void(MoveCharacterToTargetTest&)> setUp;
        // During the walk, and after it.
        bool walkingDuring, controlDuring;
        // Read one frame after the walk has ended, which leaves the command time to give back what
        // it took.
        bool walkingAfter, controlAfter;
        int arrived;
        // The parameter at which the player must end: the target x = 2 lies at (2 + 5) / 10 = 0.7,
        // and 0.1 means it never left. A negative value skips the check.
        float end;
    } cases[] = {
        {"both taken and given back", [](MoveCharacterToTargetTest&) {}, false, false, true, true, 1, 0.7f},
        {"walking only", [](MoveCharacterToTargetTest& t) { t.command->disableControls = false; }, false, true, true,
         true, 1, 0.7f},
        {"nothing taken: nothing to wait for",
         [](MoveCharacterToTargetTest& t) {
             // With neither taken, the command does not follow the walk to its end: the player
             // still reaches 0.7, but arrived is not raised.
             t.command->disableControls = false;
             t.command->disableWalking = false;
         },
         true, true, true, true, 0, 0.7f},
        {"not given back on stop", [](MoveCharacterToTargetTest& t) { t.command->restoreControlsOnStop = false; },
         false, false, false, false, 1, 0.7f},
        {"a walk that ends inside the command arrives at once and takes nothing",
         [](MoveCharacterToTargetTest& t) {
             MoveOnSpline* walker = t.player;
             // The walk is stopped from within its own start, so it is over before the order
             // returns. The command must notice this, or walking and controls would stay taken
             // with no later stop to release them.
             walker->started.AddListener(Action<>(walker, [walker] { walker->Stop(); }));
         },
         true, true, true, true, 1, -1.0f},
        {"ignored while walking is not allowed",
         [](MoveCharacterToTargetTest& t) {
             t.command->onlyWhenWalkingAllowed = true;
             t.controller->SetInputBlocked(true);
         },
         true, true, true, true, 0, 0.1f},
        {"without a player nothing happens", [](MoveCharacterToTargetTest& t) { t.command->player = nullptr; }, true,
         true, true, true, 0, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.setUp(*this);
        command->MoveToWorldPoint(Vector3(2, 0, 0));
        Frames(10);
        EXPECT_EQ(controller->walkingEnabled, c.walkingDuring);
        EXPECT_EQ(controller->controlEnabled, c.controlDuring);
        WalkToEnd(player);
        Frames(1);
        EXPECT_EQ(controller->walkingEnabled, c.walkingAfter);
        EXPECT_EQ(controller->controlEnabled, c.controlAfter);
        EXPECT_EQ(Count("arrived"), c.arrived);
        if (c.end >= 0) {
            EXPECT_NEAR(player->Parameter(), c.end, 1e-3f);
        }
        // Some cases leave the input blocked or the controls taken, so both are put back before
        // the next case.
        controller->SetInputBlocked(false);
        controller->RestoreControls();
    }
}

// A camera move pauses the walk (the walker remembers its target): that
// stop is not the end of the commanded walk, which goes on afterwards.
TEST_F(MoveCharacterToTargetTest, APauseForACameraMoveIsNotTheEnd) {
    Build();
    player->cameraReaction = WalkerReaction::PauseAndReplan;
    command->MoveToWorldPoint(Vector3(2, 0, 0));
    Frames(10);
    // These two calls play the part of a camera move: the controls are taken and the listeners
    // told, upon which the walker pauses.
    controller->DisableControls();
    controller->onControlsTaken.Invoke();
    EXPECT_EQ(Count("stopped"), 1);
    EXPECT_EQ(Count("arrived"), 0);
    EXPECT_FALSE(controller->controlEnabled);
    Frames(5);
    controller->RestoreControls();
    controller->InvokeControlsRestored();
    // The second start belongs to the same commanded walk, resumed towards the target it
    // remembered. The command has to keep listening across the pause for arrived to come once, at
    // the real end.
    EXPECT_EQ(Count("started"), 2);
    WalkToEnd(player);
    EXPECT_NEAR(player->Parameter(), 0.7f, 1e-3f);
    EXPECT_EQ(Count("arrived"), 1);
    // A later walk of the player's own is none of the command's business.
    ASSERT_TRUE(player->MoveToParameter(0.2f, false));
    WalkToEnd(player);
    EXPECT_EQ(Count("arrived"), 1);
}

TEST_F(MoveCharacterToTargetTest, TheRouteFinderOptionsAreLentForOneCommand) {
    struct Case {
        const char* name;
        bool allowOffScreen;
        bool unlimited;
        bool keepOnScreenDuring;
        bool unlimitedDuring;
    } cases[] = {
        {"off-screen points allowed", true, false, false, false},
        {"on-screen points only", false, false, true, false},
        {"unlimited tap distance", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        game::RouteFinder* finder = player->routeFinder.get();
        finder->keepOnScreen = true;
        const float distance = finder->GetMaxTapDistance();
        command->allowOffScreenPoints = c.allowOffScreen;
        command->unlimitedTapDistance = c.unlimited;
        bool keptOnScreen = false, unlimited = false;
        // The options are looked at from within the start of the walk, the moment at which they
        // are lent: once the order has returned they already have their old values. The listener
        // refers to variables of this round, so the walk is finished before the round ends.
        player->started.AddListener(Action<>(player, [&] {
            keptOnScreen = finder->keepOnScreen;
            // Unlimited means an infinite tap distance during the order; afterwards the finder
            // must have exactly the distance it had before.
            unlimited = std::isinf(finder->GetMaxTapDistance());
        }));
        command->MoveToWorldPoint(Vector3(2, 0, 0));
        EXPECT_EQ(keptOnScreen, c.keepOnScreenDuring);
        EXPECT_EQ(unlimited, c.unlimitedDuring);
        EXPECT_TRUE(finder->keepOnScreen);
        EXPECT_EQ(finder->GetMaxTapDistance(), distance);
        WalkToEnd(player);
    }
}

TEST_F(MoveCharacterToTargetTest, KeepGoingHoldsTheWalkOpenUntilTheTarget) {
    Build();
    command->keepGoing = true;
    const game::SplinePosition place(SplineOf(path), 0.8f);
    // The command takes the place by pointer, and place stays alive until the end of the test.
    command->MoveToSplinePosition(&place);
    Frames(10);
    EXPECT_TRUE(player->keepGoingUntilReached);
    player->Stop();
    EXPECT_TRUE(player->IsWalking()) << "a stop cannot end it before the target";
    WalkToEnd(player);
    EXPECT_NEAR(player->Parameter(), 0.8f, 1e-3f);
    // The flag is cleared on arrival; left set, it would keep later walks of the player from being
    // stopped as well.
    EXPECT_FALSE(player->keepGoingUntilReached);
    EXPECT_EQ(Count("arrived"), 1);
}

}  // namespace
}  // namespace walkers_test
