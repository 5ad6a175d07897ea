/*
 * Drives a game controller through its walking lock, control hand-over, start, quit, level end and
 * screen tests. Walking rests on a flag and a count of locks: the count decides when the walking
 * events fire, the hand-over calls also change the flag, and blocked input overrides what the
 * queries answer without touching either. The sequence tests replay strings of one-letter steps,
 * then compare flags, count and events. The screen tests add a tagged camera and boxes on named
 * layers, and cast rays through the view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "game/app/HapticFeedback.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LevelList.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameController;

namespace {

class GameControllerTest : public testing_support::WorldTest {
protected:
    // The log level is set through a static call and one test sets it to 2, so each test ends by
    // putting it back to 4, the level that Start applies.
    ~GameControllerTest() override { game::DebugLogger::set_Level(4); }

    GameController* MakeController() { return GameObject::Create("Game Controller")->AddComponent<GameController>(); }

    // Plays a step string on the controller: L lock, U unlock, E
    // SetWalkingEnabled(true), D DisableControls, T raise controls-taken,
    // R RestoreControls, I InvokeControlsRestored, B / b block / unblock input.
    static void RunSteps(GameController* gc, const char* steps) {
        // An unknown letter ends only this helper: FAIL returns from RunSteps, the remaining steps
        // are not played, and the calling test goes on to its own checks.
        for (const char* s = steps; *s; ++s) {
            switch (*s) {
                case 'L':
                    gc->LockWalking();
                    break;
                case 'U':
                    gc->UnlockWalking();
                    break;
                case 'E':
                    gc->SetWalkingEnabled(true);
                    break;
                case 'D':
                    gc->DisableControls();
                    break;
                case 'T':
                    gc->onControlsTaken.Invoke();
                    break;
                case 'R':
                    gc->RestoreControls();
                    break;
                case 'I':
                    gc->InvokeControlsRestored();
                    break;
                case 'B':
                    gc->SetInputBlocked(true);
                    break;
                case 'b':
                    gc->SetInputBlocked(false);
                    break;
                default:
                    FAIL() << "unknown step " << *s;
            }
        }
    }

    testing_support::TempDataFolder data;
};

TEST_F(GameControllerTest, WalkingLockSequences) {
    // In these cases the events fire only where the count crosses between 0 and 1. LLUU runs 1, 2,
    // 1, 0, so walking is disabled at the first lock and enabled at the last unlock, once each. UL
    // runs -1, 0 and fires nothing, leaving a single warning.
    struct Case {
        const char* name;
        const char* steps;  // L lock, U unlock, E SetWalkingEnabled(true), D DisableControls, R RestoreControls
        int count;
        bool walking;
        int disabledEvents, enabledEvents, warnings;
    } cases[] = {
        {"two locks, two unlocks", "LLUU", 0, true, 1, 1, 0},
        {"an unlock at zero goes negative", "U", -1, true, 0, 0, 1},
        {"a lock from -1 reaches zero silently", "UL", 0, true, 0, 0, 1},
        {"enabling while locked does nothing", "LE", 1, false, 1, 0, 0},
        {"the last unlock after DisableControls enables", "LDU", 0, true, 1, 1, 0},
        {"restoring while locked keeps walking off", "LDR", 1, false, 1, 0, 0},
        {"restoring unlocked enables walking", "DR", 0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log gathers over the whole test. Without the clearing, the UL case would also count
        // the warning of the U case before it, 2 instead of 1.
        Debug::ClearLogs();
        GameController* gc = MakeController();
        int disabled = 0, enabled = 0;
        gc->onWalkingDisabled.AddListener(Action<>([&] { ++disabled; }));
        gc->onWalkingEnabled.AddListener(Action<>([&] { ++enabled; }));
        RunSteps(gc, c.steps);
        EXPECT_EQ(gc->walkingLockCount, c.count);
        EXPECT_EQ(gc->walkingEnabled, c.walking);
        EXPECT_EQ(disabled, c.disabledEvents);
        EXPECT_EQ(enabled, c.enabledEvents);
        EXPECT_EQ(CountLogs(LogType::Warning, "lock count -1"), c.warnings);
        // The listeners hold references to locals of this pass, and the next case makes a
        // controller of its own, so this one goes at once instead of at the end of a frame.
        Object::DestroyImmediate(gc->gameObject());
    }
}

TEST_F(GameControllerTest, ListenersReadTheFlagsInTheirOrder) {
    GameController* gc = MakeController();
    std::vector<std::string> seen;
    // Locking raises the count before the event and drops the flag after it, so this listener
    // reads the lock as taken while walking is still 1.
    gc->onWalkingDisabled.AddListener(Action<>([&] {
        seen.push_back("disabled: walking " + std::to_string(gc->walkingEnabled) + " locked " +
                       std::to_string(gc->IsWalkingLocked()));
    }));
    // Unlocking settles both first: the count is back at 0 and the flag is 1 by the time this
    // event fires.
    gc->onWalkingEnabled.AddListener(Action<>([&] {
        seen.push_back("enabled: walking " + std::to_string(gc->walkingEnabled) + " count " +
                       std::to_string(gc->walkingLockCount));
    }));
    gc->LockWalking();
    gc->UnlockWalking();
    EXPECT_EQ(seen, (std::vector<std::string>{"disabled: walking 1 locked 1", "enabled: walking 1 count 0"}));
}

TEST_F(GameControllerTest, BlockedInputOverridesTheQueriesOnly) {
    GameController* gc = MakeController();
    // Control is switched off before the block, so lifting the block must bring back walking alone
    // and leave control as it was.
    gc->SetControlEnabled(false);
    gc->SetInputBlocked(true);
    EXPECT_FALSE(gc->IsWalkingAllowed());
    EXPECT_FALSE(gc->IsControlAllowed());
    EXPECT_TRUE(gc->walkingEnabled);
    gc->SetInputBlocked(false);
    EXPECT_TRUE(gc->IsWalkingAllowed());
    EXPECT_FALSE(gc->IsControlAllowed());
    EXPECT_TRUE(gc->IsInputBlocked() == false);
}

TEST_F(GameControllerTest, ControlHandOverRaisesOnlyWhatIsAskedFor) {
    GameController* gc = MakeController();
    int restored = 0;
    gc->onControlsRestored.AddListener(Action<>([&] { ++restored; }));
    gc->DisableControls();
    EXPECT_FALSE(gc->walkingEnabled);
    EXPECT_FALSE(gc->controlEnabled);
    // RestoreControls puts the flags back silently; the event waits for InvokeControlsRestored, so
    // the counter must still be 0 here.
    gc->RestoreControls();
    EXPECT_EQ(restored, 0);
    gc->InvokeControlsRestored();
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(gc->walkingEnabled && gc->controlEnabled);
}

// A camera move runs DisableControls and raises onControlsTaken itself; at
// its end RestoreControls, then InvokeControlsRestored. The hand-over calls
// act on the flags only; the lock and its events stay the lock's.
TEST_F(GameControllerTest, ControlHandOverSequences) {
    struct Case {
        const char* name;
        // D DisableControls, T raise onControlsTaken, R RestoreControls,
        // I InvokeControlsRestored, L lock, U unlock, B / b block / unblock input
        const char* steps;
        std::vector<std::string> events;
        // walking is the stored flag, walkingAllowed the answer of the query. In these cases they
        // part only under blocked input: DRB ends with the flag true and the query false.
        bool walking, control, walkingAllowed;
        int count;
    } cases[] = {
        {"a camera move takes and restores", "DTRI", {"taken w0 c0", "restored w1 c1"}, true, true, true, 0},
        {"InvokeControlsRestored alone leaves both flags false",
         "DTI",
         {"taken w0 c0", "restored w0 c0"},
         false,
         false,
         false,
         0},
        {"disabling raises nothing and keeps the lock count", "LD", {"walking disabled w1"}, false, false, false, 1},
        {"the last unlock enables walking under disabled controls",
         "LDU",
         {"walking disabled w1", "walking enabled w1 c0"},
         true,
         false,
         true,
         0},
        {"restoring under a lock keeps walking off",
         "LDTRI",
         {"walking disabled w1", "taken w0 c0", "restored w0 c1"},
         false,
         true,
         false,
         1},
        {"restoring without a move raises only what is asked for", "RI", {"restored w1 c1"}, true, true, true, 0},
        {"blocked input hides the restored flags", "DRB", {}, true, true, false, 0},
        {"unblocked input shows them again", "DBRb", {}, true, true, true, 0},
        {"blocking input leaves disabled controls off", "DBb", {}, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController* gc = MakeController();
        std::vector<std::string> events;
        // Evaluated when an event fires, not when the listener is added, so an entry such as taken
        // w0 c0 means that both flags were already down for the listeners.
        auto flags = [gc] {
            return std::string(" w") + (gc->walkingEnabled ? "1" : "0") + " c" + (gc->controlEnabled ? "1" : "0");
        };
        gc->onControlsTaken.AddListener(Action<>([&] { events.push_back("taken" + flags()); }));
        gc->onControlsRestored.AddListener(Action<>([&] { events.push_back("restored" + flags()); }));
        gc->onWalkingDisabled.AddListener(
            Action<>([&] { events.push_back(std::string("walking disabled w") + (gc->walkingEnabled ? "1" : "0")); }));
        // In LDU the last unlock brings walking back by itself: the entry reads w1 c0, as the
        // control flag stays down without RestoreControls.
        gc->onWalkingEnabled.AddListener(Action<>([&] { events.push_back("walking enabled" + flags()); }));
        RunSteps(gc, c.steps);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(gc->walkingEnabled, c.walking);
        EXPECT_EQ(gc->controlEnabled, c.control);
        EXPECT_EQ(gc->IsWalkingAllowed(), c.walkingAllowed);
        EXPECT_EQ(gc->walkingLockCount, c.count);
        Object::DestroyImmediate(gc->gameObject());
    }
}

TEST_F(GameControllerTest, SceneActiveFollowsTheControllersLife) {
    // Cleared first, so the true below has to come from adding the controller and not from an
    // earlier value.
    GameController::set_SceneActive(false);
    GameController* gc = MakeController();
    EXPECT_TRUE(GameController::SceneActive());
    // Destroy waits for the end of the frame, so a frame has to pass before the flag can drop.
    Object::Destroy(gc->gameObject());
    Frames(1);
    EXPECT_FALSE(GameController::SceneActive());
}

TEST_F(GameControllerTest, QuittingTheApplicationClearsSceneActiveLikeASceneLoad) {
    GameController* gc = MakeController();
    ASSERT_TRUE(GameController::SceneActive());
    // The handler is called directly instead of quitting. It drops the flag but leaves the
    // controller registered, so Instance still returns it.
    gc->OnApplicationQuit();
    EXPECT_FALSE(GameController::SceneActive()) << "the scene's components skip their clean-up as it goes";
    EXPECT_EQ(GameController::Instance(), gc);
}

TEST_F(GameControllerTest, StaticQueriesNeedARegisteredController) {
    // Without a controller there is nothing to read the level list from, and the query throws
    // instead of returning null.
    EXPECT_THROW(GameController::GetLevelList(), game::NullReferenceError);
    GameController* gc = MakeController();
    auto* list = world.Create<game::LevelList>();
    gc->levelList = Ref(list);
    EXPECT_EQ(GameController::GetLevelList(), list);
    EXPECT_FALSE(GameController::HasWalkerComponent(gc));
    EXPECT_TRUE(GameController::IsPlaying());
}

TEST_F(GameControllerTest, StartAppliesTheApplicationSettings) {
    // Start applies these settings, so the file has to exist before the frame runs. The log level
    // of 2 below differs from the 4 that Start sets, so the check on it cannot pass on a leftover
    // value.
    data.Write("settings.json", R"({"hapticsOn": false})");
    game::DebugLogger::set_Level(2);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->set_tag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    MakeController();
    Frames(1);
    EXPECT_EQ(game::DebugLogger::Level(), 4);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(camera->transparencySortMode, TransparencySortMode::Orthographic);
    ASSERT_NE(FindObjectOfType<game::HapticFeedback>(), nullptr);
    EXPECT_FALSE(game::HapticFeedback::Instance()->feedbackEnabled);
}

TEST_F(GameControllerTest, LevelFinishedRaisesTheSavedHighestLevel) {
    struct Case {
        const char* name;
        // The level played counts as 5. A saved 7 stays and the file keeps its text; a saved 3
        // becomes 5 and the file is written again.
        int saved;
        int expected;
        bool rewritten;
    } cases[] = {
        {"a higher saved level stays", 7, 7, false},
        {"a lower saved level is raised", 3, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case gives each one its own scene and controller. It has to come before
        // MakeController, which creates its object in the current world.
        World levelWorld;
        levelWorld.SetActiveScene(levelWorld.CreateScene("05-hills", "", 6));
        // Kept to compare with the file afterwards: an unchanged text shows that nothing was
        // saved.
        std::string written = "{\"highestLevel\": " + std::to_string(c.saved) + "}";
        data.Write("settings.json", written);
        GameController* gc = MakeController();
        int finished = 0;
        gc->onLevelFinished.AddListener(Action<>([&] { ++finished; }));
        gc->LevelFinished();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(game::SavedSettings::Instance().highestLevel, c.expected);
        EXPECT_EQ(data.Read("settings.json") != written, c.rewritten);
    }
}

// Boxes one behind another along the view of a camera at z = -10.
class GameControllerScreenTest : public GameControllerTest {
protected:
    // Names slots 20 to 24 before any box is made, since Box looks its layer up by name. The
    // camera carries the main camera tag and looks along +z through the origin, where the boxes
    // are lined up.
    GameControllerScreenTest() {
        const char* names[] = {"Occluder", "TapBlocker", "Draggable", "Walkable", "Shaping"};
        for (int i = 0; i < 5; ++i) LayerMask::SetLayerName(20 + i, names[i]);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // This body runs before the base class takes the world down. It covers the same five slots as
    // the constructor, so a sixth name means changing both loops.
    ~GameControllerScreenTest() override {
        for (int i = 0; i < 5; ++i) LayerMask::SetLayerName(20 + i, "");
    }

    void Box(float z, const char* layer) {
        GameObject* go = GameObject::Create(layer);
        go->transform()->set_position({0, 0, z});
        go->set_layer(LayerMask::NameToLayer(layer));
        go->AddComponent<BoxCollider>();
        // Hands the new collider's position to physics now, because the tests cast their rays
        // without letting a frame or physics step run first.
        Physics::SyncTransforms();
    }

    // The middle of a 1024 by 768 screen, so the ray through it runs along the z axis and meets
    // the boxes in order of their z.
    const Vector2 centre{512, 384};
};

TEST_F(GameControllerScreenTest, AnOccluderHidesWhatLiesBehindIt) {
    Box(5, "Shaping");
    EXPECT_TRUE(GameController::ScreenRaycastHitsLayers({"Shaping"}, centre));
    EXPECT_TRUE(GameController::IsScreenPointOnLayersB(centre));
    EXPECT_FALSE(GameController::ScreenRaycastHitsLayers({"Shaping"}, Vector2(5, 5)));
    // Only Shaping is asked for, yet the Occluder box changes the answer: at z 0 it is 10 units
    // from the camera, against 15 for the Shaping box, and the ray meets it first.
    Box(0, "Occluder");
    EXPECT_FALSE(GameController::ScreenRaycastHitsLayers({"Shaping"}, centre));
    EXPECT_FALSE(GameController::IsScreenPointOnLayersB(centre));
}

TEST_F(GameControllerScreenTest, TheWalkTapTestExcludesItsLayer) {
    Box(5, "Draggable");
    EXPECT_TRUE(GameController::IsScreenPointOnLayersA(centre));
    EXPECT_TRUE(GameController::IsScreenPointOnLayersB(centre)) << "the layer both tests share";
    // This box stands in front of the Draggable one, so test A now meets Walkable first and turns
    // false, although the Draggable box is still there.
    Box(0, "Walkable");
    EXPECT_FALSE(GameController::IsScreenPointOnLayersA(centre));
}

TEST_F(GameControllerScreenTest, TheTestsNeedAMainCamera) {
    // The fixture made this camera, so the test has to remove it. A missing main camera throws
    // instead of counting as no hit.
    Object::DestroyImmediate(GameObject::Find("Main Camera"));
    EXPECT_THROW(GameController::IsScreenPointOnLayersA(centre), game::NullReferenceError);
}

}  // namespace
