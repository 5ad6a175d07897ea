/*
 * Checks which level list a LoadLevelAction loads from and what progress it records on the way.
 * The fixture makes two lists that differ only at index 3, "03-b" in the controller's and "03-own"
 * in the action's, so the pending scene's name tells which list was used. Tests combine a
 * controller and lists, call a load method and read back the pending scene, the saved highest
 * level or the logged warnings. Cases of one test share a world and its logs, so each controller
 * made in a loop is destroyed before the next case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LevelList.h"
#include "game/app/levels/LoadLevelAction.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/framework/GameController.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameController;
using game::LevelList;
using game::LoadingScreen;
using game::LoadLevelAction;
using game::SavedSettings;

namespace {

// A four-scene build (start, loading, 02, 03) with the level 02 scene open.
// No frame runs: a load takes effect at the end of the frame, so the target
// is read back as the loading screen's pending scene.
class LoadLevelActionTest : public testing_support::WorldTest {
protected:
    // The active scene has build index 2, so the next scene is index 3, the one place where the
    // two lists disagree.
    LoadLevelActionTest() {
        BuildList::set_scenes({"scenes/Boot.scene.json", "scenes/Loading.scene.json", "scenes/02-a.scene.json",
                               "scenes/03-b.scene.json"});
        for (LevelList* list : {controllerList, ownList}) list->levelScenes = {"Boot", "Loading", "02-a", "03-b"};
        ownList->levelScenes[3] = "03-own";
        world.SetActiveScene(world.CreateScene("02-a", "", 2));
        action = GameObject::Create("Action")->AddComponent<LoadLevelAction>();
    }
    // The scene-active flag and the build list are static; without this reset they would carry
    // over into the next test.
    ~LoadLevelActionTest() override {
        GameController::set_SceneActive(false);
        BuildList::set_scenes({});
    }

    // The controller gets its list here, and a test that wants one without a list clears it
    // afterwards. The caller destroys the object before adding another controller.
    GameController* AddController() {
        auto* controller = GameObject::Create("Game Controller")->AddComponent<GameController>();
        controller->levelList = Ref(controllerList);
        return controller;
    }

    testing_support::TempDataFolder data;
    // The base class is constructed first, so world is ready when these initialisers use it, and
    // both lists exist before the constructor's body fills them.
    LevelList* controllerList = world.Create<LevelList>();
    LevelList* ownList = world.Create<LevelList>();
    LoadLevelAction* action = nullptr;
};

TEST_F(LoadLevelActionTest, LoadNextFinishesTheLevelOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool finishLevel;
        int highest;
        // Finishing level 02 raises the event once and saves 2 as the highest level. Without
        // finishLevel neither happens, yet both cases go on to the same next scene.
        int finishedEvents;
    } cases[] = {{"finishing", true, 2, 1}, {"only loading", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings start afresh for each case; otherwise the 2 saved by the first would still be
        // there when the second expects 0.
        SavedSettings::SetInstance({});
        GameController* controller = AddController();
        int finished = 0;
        controller->onLevelFinished.AddListener([&] { ++finished; });
        action->finishLevel = c.finishLevel;
        action->LoadNext();
        EXPECT_EQ(finished, c.finishedEvents);
        EXPECT_EQ(SavedSettings::GetHighestLevel(), c.highest);
        ASSERT_TRUE(LoadingScreen::pendingScene());
        EXPECT_EQ(*LoadingScreen::pendingScene(), "03-b") << "the next scene of the controller's list";
        EXPECT_FALSE(GameController::SceneActive());
        Object::DestroyImmediate(controller->gameObject());
    }
}

TEST_F(LoadLevelActionTest, LoadNextPicksItsLevelListAsLoadAtDoes) {
    struct Case {
        const char* name;
        bool controller;
        bool controllerHasList;
        bool ownList;
        const char* target;  // none: a warning and no load
        int highest;
    } cases[] = {
        // The ones that load nothing first: a pending scene stays once set.
        {"neither", false, false, false, nullptr, 0},
        {"controller without a list only", true, false, false, nullptr, 0},
        {"controller and own list", true, true, true, "03-b", 2},
        {"own list only", false, false, true, "03-own", 0},
        {"controller without a list, own list", true, false, true, "03-own", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedSettings::SetInstance({});
        GameController* controller = c.controller ? AddController() : nullptr;
        if (controller && !c.controllerHasList) controller->levelList = nullptr;
        action->levelList = Ref(c.ownList ? ownList : nullptr);
        action->finishLevel = true;
        // Logs add up over the cases, and the first two both warn, so each compares with the count
        // taken just before its call.
        const int warningsBefore = CountLogs(LogType::Warning, "no level list to load the next scene");
        EXPECT_NO_THROW(action->LoadNext());
        if (c.target) {
            ASSERT_TRUE(LoadingScreen::pendingScene());
            EXPECT_EQ(*LoadingScreen::pendingScene(), c.target);
        } else {
            EXPECT_FALSE(LoadingScreen::pendingScene());
            EXPECT_EQ(CountLogs(LogType::Warning, "no level list to load the next scene"), warningsBefore + 1);
        }
        EXPECT_EQ(SavedSettings::GetHighestLevel(), c.highest) << "progress is recorded only with a controller";
        if (controller) Object::DestroyImmediate(controller->gameObject());
    }
}

// The controller's list wins whenever it is there, and the action's own list serves only without
// it. Load() passes on the stored sceneIndex, so this covers the choice of list for a load by
// index.
TEST_F(LoadLevelActionTest, LoadAtPrefersTheControllersList) {
    struct Case {
        const char* name;
        bool controller;
        bool ownList;
        const char* target;
    } cases[] = {
        {"controller and own list", true, true, "03-b"},
        {"controller only", true, false, "03-b"},
        {"own list only", false, true, "03-own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController* controller = c.controller ? AddController() : nullptr;
        action->levelList = Ref(c.ownList ? ownList : nullptr);
        action->sceneIndex = 3;
        action->Load();
        ASSERT_TRUE(LoadingScreen::pendingScene());
        EXPECT_EQ(*LoadingScreen::pendingScene(), c.target);
        if (controller) Object::DestroyImmediate(controller->gameObject());
    }
}

// Neither side has a list here: the controller's is cleared and the action is never given one. The
// index appears in the warning, which tells it apart from the one LoadNext logs.
TEST_F(LoadLevelActionTest, LoadAtWithoutAnyLevelListWarnsAndLoadsNothing) {
    AddController()->levelList = nullptr;
    action->LoadAt(3);
    EXPECT_FALSE(LoadingScreen::pendingScene());
    EXPECT_EQ(CountLogs(LogType::Warning, "no level list to load build index 3"), 1);
}

// Both methods take no argument and use sceneIndex. Index 2 is the scene already open, so
// reloading the current level by its index is allowed.
TEST_F(LoadLevelActionTest, LoadAndLoadSelectedLoadTheStoredIndex) {
    action->levelList = Ref(ownList);
    const struct {
        const char* name;
        std::function<void(LoadLevelAction&)> load;
    } cases[] = {{"Load", [](LoadLevelAction& a) { a.Load(); }},
                 {"LoadSelected", [](LoadLevelAction& a) { a.LoadSelected(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        action->sceneIndex = 2;
        c.load(*action);
        ASSERT_TRUE(LoadingScreen::pendingScene());
        EXPECT_EQ(*LoadingScreen::pendingScene(), "02-a");
    }
}

}  // namespace
