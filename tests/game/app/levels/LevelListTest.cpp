/*
 * Checks how a level list turns scene names, saved progress and the active scene's build index
 * into the next scene to show. Each test runs against a fixture of four scenes, two of them
 * numbered levels, with settings kept in a temporary data folder. Scene changes are then followed
 * along two roads: through the loading scene, which holds the target as pending, or directly,
 * which saves the level at once. The build list, settings, scene flag and pending scene are
 * reached through static calls, so the tests set what they depend on before acting.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LevelList.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/framework/CoroutineHost.h"
#include "game/framework/GameController.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelList;
using game::LoadingScreen;
using game::SavedSettings;

namespace {

class LevelListTest : public testing_support::WorldTest {
protected:
    LevelListTest() {
        // The order matches levelScenes below, so a build index and a position in the list mean
        // the same scene: "02-b" is 3 in both.
        BuildList::set_scenes({"scenes/00-boot.scene.json", "scenes/Loading.scene.json", "scenes/01-a.scene.json",
                               "scenes/02-b.scene.json"});
        list->levelScenes = {"00-boot", "Loading", "01-a", "02-b"};
        // One light and dark pair per level number, not per scene: pair 0 serves both unnumbered
        // scenes, so four scenes need only three pairs.
        list->levelColors = {{Color(0.5f, 0.5f, 0.5f, 1), Color(0, 0, 0, 1)},
                             {Color(1, 0, 0, 1), Color(0.5f, 0, 0, 1)},
                             {Color(0, 1, 0, 1), Color(0, 0.5f, 0, 1)}};
    }
    // The build list outlives the fixture, so it is emptied to keep these scenes out of later
    // tests.
    ~LevelListTest() override { BuildList::set_scenes({}); }

    // Nothing checks that the name and index agree with the build list; the caller must pass a
    // matching pair.
    void Activate(const char* name, int buildIndex) { world.SetActiveScene(world.CreateScene(name, "", buildIndex)); }

    testing_support::TempDataFolder data;
    // Created by the member initialiser, which runs before the constructor's body, so the body can
    // already fill the list.
    LevelList* list = world.Create<LevelList>();
};

// Highest level 0 gives level 1 and 1 gives level 2; from 2 on there is no later scene, so the
// answer stays at the last one, even for 9.
TEST_F(LevelListTest, TheNextUnplayedSceneFollowsTheHighestLevel) {
    struct Case {
        int highest;
        const char* scene;
        int level;
    } cases[] = {{0, "01-a", 1}, {1, "02-b", 2}, {2, "02-b", 2}, {9, "02-b", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        SavedSettings::SetInstance({c.highest, 0, true, true, true});
        EXPECT_EQ(list->NextUnplayedScene(), c.scene);
        EXPECT_EQ(list->NextUnplayedLevel(), c.level);
    }
}

// A level number without a scene gives no scene, while the saved level falls back to the first
// playable one, "01-a". Level 0 finds nothing at first because "00-boot" and "Loading" stand
// before the first level.
TEST_F(LevelListTest, ScenesOfLevelsAndTheSavedLevel) {
    struct Case {
        int level;
        std::optional<std::string> scene;
        const char* saved;
    } cases[] = {{1, "01-a", "01-a"}, {2, "02-b", "02-b"}, {5, std::nullopt, "01-a"}, {0, std::nullopt, "01-a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(list->SceneOfLevel(c.level), c.scene);
        SavedSettings::SetInstance({0, c.level, true, true, true});
        EXPECT_EQ(list->SavedLevelScene(), c.saved);
    }
    list->levelScenes.push_back("Credits");
    EXPECT_EQ(list->SceneOfLevel(0), "Credits") << "an unnumbered scene is level 0 from the first level on";
}

// Names must match exactly: a different case, a trailing space or an empty name gives -1.
TEST_F(LevelListTest, IndicesOfScenesCompareOrdinally) {
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"00-boot", 0}, {"02-b", 3}, {"02-B", -1}, {"02-b ", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(list->IndexOfScene(c.name), c.index) << c.name;
    EXPECT_EQ(list->SceneNames().size(), 4u);
    EXPECT_EQ(list->FirstLevelScene(), "01-a");
    EXPECT_EQ(LevelList::SceneCount(), 4);
}

TEST_F(LevelListTest, ColoursBelongToLevelNumbers) {
    // Build index 3 would lie outside the three colour pairs; the expected green pair is at 2, the
    // number in the name.
    Activate("02-b", 3);
    EXPECT_EQ(list->GetLightColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(list->GetDarkColor(), Color(0, 0.5f, 0, 1));
    EXPECT_EQ(list->GetLightColorOf("01-a"), Color(1, 0, 0, 1));
    EXPECT_EQ(list->GetDarkColorOf("Loading"), Color(0, 0, 0, 1));
    // Number 3 is one past the last pair, and a missing colour throws instead of falling back to
    // another level's.
    EXPECT_THROW(list->GetLightColorOf("03-c"), std::out_of_range);
    EXPECT_THROW(list->GetDarkColorOf("-1"), std::out_of_range);
}

TEST_F(LevelListTest, APlayableIndexOutsideTheListFails) {
    // With four scenes, 4 is the first index past the end. All three lookups depend on the
    // playable index, so each must throw.
    for (int index : {4, 9, -1}) {
        SCOPED_TRACE(index);
        list->firstPlayableIndex = index;
        EXPECT_THROW(list->FirstLevelScene(), std::out_of_range);
        EXPECT_THROW(list->NextUnplayedScene(), std::out_of_range);
        EXPECT_THROW(list->SavedLevelScene(), std::out_of_range);
    }
}

TEST_F(LevelListTest, SceneChangesGoThroughTheLoadingSceneAndClearTheSceneFlag) {
    struct Case {
        const char* name;
        const char* active;
        int buildIndex;
        void (*load)(LevelList&);
        const char* target;
    } cases[] = {
        {"next", "01-a", 2, [](LevelList& l) { l.LoadNextScene(); }, "02-b"},
        {"next after the last wraps to 2", "02-b", 3, [](LevelList& l) { l.LoadNextScene(); }, "01-a"},
        {"next from the start", "00-boot", 0, [](LevelList& l) { l.LoadNextScene(); }, "Loading"},
        {"previous", "02-b", 3, [](LevelList& l) { l.LoadPreviousScene(); }, "01-a"},
        {"reload", "02-b", 3, [](LevelList& l) { l.ReloadScene(false); }, "02-b"},
        {"by index", "01-a", 2, [](LevelList& l) { l.LoadSceneByIndex(0, false); }, "00-boot"},
        {"by name", "01-a", 2, [](LevelList&) { LevelList::LoadSceneByName("Anywhere", false); }, "Anywhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activate(c.active, c.buildIndex);
        // Raised again for every case, since the previous load cleared it and the check below
        // would otherwise pass without a change.
        game::GameController::set_SceneActive(true);
        c.load(*list);
        EXPECT_FALSE(game::GameController::SceneActive());
        ASSERT_TRUE(LoadingScreen::pendingScene());
        EXPECT_EQ(*LoadingScreen::pendingScene(), c.target);
        EXPECT_EQ(SavedSettings::GetCurrentLevel(), 0) << "the loading scene saves the level when it loads it";
    }
}

TEST_F(LevelListTest, ABadIndexStartsNoSceneChange) {
    struct Case {
        const char* name;
        void (*load)(LevelList&);
    } cases[] = {
        {"previous from the start", [](LevelList& l) { l.LoadPreviousScene(); }},
        {"by index past the end", [](LevelList& l) { l.LoadSceneByIndex(4, false); }},
        {"by negative index", [](LevelList& l) { l.LoadSceneByIndex(-1, true); }},
    };
    // From index 0 the previous scene would be -1.
    Activate("00-boot", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::GameController::set_SceneActive(true);
        EXPECT_THROW(c.load(*list), std::out_of_range);
        // The index must be checked before anything changes: a failed load leaves the flag raised
        // and no scene pending.
        EXPECT_TRUE(game::GameController::SceneActive());
        EXPECT_FALSE(LoadingScreen::pendingScene());
    }
    // With one name left, both the following index 3 and the wrapped index 2 are outside the list,
    // so the load throws either way.
    list->levelScenes = {"00-boot"};
    Activate("01-a", 2);
    EXPECT_THROW(list->LoadNextScene(), std::out_of_range);
}

TEST_F(LevelListTest, TheDirectRoadSavesANumberedLevelAndLoadsOnTheSharedHost) {
    struct Case {
        const char* scene;
        int savedLevel;
    } cases[] = {{"02-b", 2}, {"Loading", 5}, {"00-boot", 5}};
    Activate("01-a", 2);
    // 5 is the number of no scene here, so a value still at 5 after a load shows that nothing was
    // saved. "Loading" and "00-boot" both leave it alone.
    SavedSettings::SetCurrentLevel(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        game::GameController::set_SceneActive(true);
        LevelList::LoadSceneByName(c.scene, true);
        EXPECT_FALSE(game::GameController::SceneActive());
        EXPECT_EQ(SavedSettings::GetCurrentLevel(), c.savedLevel);
        // Undoes the 2 saved by "02-b", which would otherwise carry over into the next case.
        SavedSettings::SetCurrentLevel(5);
    }
    EXPECT_FALSE(LoadingScreen::pendingScene()) << "the direct road skips the loading scene";
    game::CoroutineHost* host = game::CoroutineHost::Instance();
    ASSERT_TRUE(host);
    // The host sits in the resident scene, not in the active "01-a" that the load replaces.
    EXPECT_EQ(host->gameObject()->scene(), &world.residentScene());
}

}  // namespace
