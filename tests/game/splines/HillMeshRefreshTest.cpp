/*
 * Checks the components that rebuild a hill's mesh: on a timer, on an event named in a trigger,
 * when the game controller enables walking again, and on a press. A typical case adds one
 * refresher to the fixture's hill, calls Started so that its listeners are in place, then causes
 * the trigger and asks Rebuilds how often the mesh was made again.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "engine/input/InputInjector.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/HillMeshRefresh.h"
#include "game/splines/HillTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace hills_test;
using game::HillMeshControllerRefresh;
using game::HillMeshDebugRefresh;
using game::HillMeshEventRefresh;
using game::HillMeshTimedRefresh;

namespace {

class RefreshSignal : public MonoBehaviour {
    ENGINE_OBJECT(RefreshSignal, MonoBehaviour)
public:
    Event<> fired;
};

// The trigger in the event cases looks the event up by this registered name, so both strings must
// match.
ENGINE_REGISTER(RefreshSignal) { type.Field("fired", &RefreshSignal::fired); }

class HillMeshRefreshTest : public testing_support::WorldTest {
protected:
    HillMeshRefreshTest() {
        // One case counts log lines, which the logger must be allowed to write.
        game::DebugLogger::set_Enabled(true);
        game::DebugLogger::set_Level(game::DebugLogger::kMessageLevel);
    }

    SplineMeshHillSettings* settings = MakeSettings();
    game::Spline* ridge = splines_test::MakeSpline(splines_test::PointsAlongX(3));
    // The initialisers run in declaration order, and this one needs `ridge` to exist.
    SplineMeshHill* hill = MakeHill(ridge, {TwoLayers()});

    // Rebuilds since the last call, read from the mesh's edit count: every
    // rebuild of the same hill makes the same edits.
    int Rebuilds() {
        // The first call makes one rebuild itself to learn how many edits it costs, then starts
        // counting after it and returns 0. The mesh must exist by then, and the hill's shape must
        // stay the same, or the division gives a wrong count.
        if (perRebuild_ == 0) {
            const uint64_t before = hill->Mesh()->version();
            hill->UpdateMesh();
            perRebuild_ = hill->Mesh()->version() - before;
            seen_ = hill->Mesh()->version();
        }
        const uint64_t now = hill->Mesh()->version();
        const int n = int((now - seen_) / perRebuild_);
        seen_ = now;
        return n;
    }

    // Starts the hill and its trigger, and forgets the rebuilds so far.
    void Started() {
        Frames(1);
        // The first call may still have to measure; the second leaves nothing pending for the
        // test's own count.
        Rebuilds();
        Rebuilds();
    }

private:
    uint64_t perRebuild_ = 0;
    uint64_t seen_ = 0;
};

TEST_F(HillMeshRefreshTest, ATimedRefreshRebuildsEachIntervalWhileArmed) {
    auto* timed = hill->gameObject()->AddComponent<HillMeshTimedRefresh>();
    timed->interval = 0.04f;
    Started();
    EXPECT_EQ(timed->hill.get(), hill);
    Frames(6);
    EXPECT_EQ(Rebuilds(), 0) << "not armed";
    timed->Arm();
    // Two frames are 0.033 s, short of the 0.04 s interval, and three are 0.05 s, so nine frames
    // give three rebuilds.
    Frames(9);
    EXPECT_EQ(Rebuilds(), 3) << "every third frame of 1/60 s";
    timed->RefreshNow();
    // RefreshNow rebuilds twice and disarms, so the frames after it add nothing.
    EXPECT_EQ(Rebuilds(), 2);
    EXPECT_FALSE(timed->armed);
    Frames(6);
    EXPECT_EQ(Rebuilds(), 0);
}

TEST_F(HillMeshRefreshTest, ANegativeIntervalIsNeverArmed) {
    auto* timed = hill->gameObject()->AddComponent<HillMeshTimedRefresh>();
    timed->interval = -1.0f;
    timed->elapsed = 5.0f;
    // Arm clears the 5 seconds already elapsed but leaves the timer off.
    timed->Arm();
    EXPECT_FALSE(timed->armed);
    EXPECT_EQ(timed->elapsed, 0.0f);
}

TEST_F(HillMeshRefreshTest, AnEventRefreshRebuildsOnItsEvent) {
    struct Case {
        const char* name;
        bool rebuildTwice;
        int rebuilds;
    };
    const Case cases[] = {{"twice", true, 2}, {"once", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* signal = GameObject::Create("Signal")->AddComponent<RefreshSignal>();
        auto* refresh = hill->gameObject()->AddComponent<HillMeshEventRefresh>();
        refresh->trigger.target = Ref(signal);
        refresh->trigger.memberName = "fired";
        refresh->rebuildTwice = c.rebuildTwice;
        // The trigger is filled in before the frame in which the refresher attaches its listener.
        Started();
        signal->fired.Invoke();
        EXPECT_EQ(Rebuilds(), c.rebuilds);
        Object::DestroyImmediate(refresh);
    }
}

TEST_F(HillMeshRefreshTest, AnEventRefreshWithoutAHillIgnoresTheEvent) {
    GameObject* other = GameObject::Create("No hill");
    auto* signal = other->AddComponent<RefreshSignal>();
    auto* refresh = other->AddComponent<HillMeshEventRefresh>();
    refresh->trigger.target = Ref(signal);
    refresh->trigger.memberName = "fired";
    Frames(1);
    EXPECT_TRUE(refresh->trigger.HasListener());
    EXPECT_NO_THROW(signal->fired.Invoke());
}

TEST_F(HillMeshRefreshTest, AControllerRefreshRebuildsWhenWalkingIsEnabledAgain) {
    auto* controller = GameObject::Create("Game Controller")->AddComponent<game::GameController>();
    auto* refresh = hill->gameObject()->AddComponent<HillMeshControllerRefresh>();
    Started();
    controller->LockWalking();
    // Locks are counted: after two locks the first unlock changes nothing, and the second raises
    // the event.
    controller->LockWalking();
    controller->UnlockWalking();
    EXPECT_EQ(Rebuilds(), 0) << "a lock is still held";
    controller->UnlockWalking();
    EXPECT_EQ(Rebuilds(), 2);
    const size_t listeners = controller->onWalkingEnabled.listenerCount();
    Object::DestroyImmediate(refresh);
    EXPECT_EQ(controller->onWalkingEnabled.listenerCount(), listeners - 1) << "the handler goes with the refresher";
    controller->LockWalking();
    controller->UnlockWalking();
    EXPECT_EQ(Rebuilds(), 0);
}

TEST_F(HillMeshRefreshTest, ADebugRefreshLogsAndRebuildsOnEveryPress) {
    GameObject* parent = GameObject::Create("Hills");
    hill->transform()->SetParent(parent->transform());
    hill->gameObject()->AddComponent<HillMeshDebugRefresh>();
    Started();
    Frames(2);
    EXPECT_EQ(Rebuilds(), 0);
    // In a desktop build a mouse press is also the first touch, Began.
    InputInjector::MouseButton(0, true);
    Frames(1);
    // The mouse press and the touch are both handled, with one log line and two rebuilds apiece;
    // the log names the parent, Hills.
    EXPECT_EQ(Rebuilds(), 4);
    EXPECT_EQ(CountLogs(LogType::Log, "Hills"), 2);
    Frames(1);
    EXPECT_EQ(Rebuilds(), 0) << "held, not pressed";
    InputInjector::MouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Rebuilds(), 0);
}

}  // namespace
