/*
 * Checks which scene the level list asks for next, given the active scene's build index. The
 * choice is left as the loading screen's pending scene. The build list is static, so the fixture
 * fills it and empties it again.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/app/LevelList.h"
#include "game/app/LoadingScreen.h"
#include "game/framework/GameController.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelList;
using game::LoadingScreen;

namespace {

class LevelListTest : public testing_support::WorldTest {
protected:
    LevelListTest() {
        BuildList::set_scenes({"scenes/00-boot.scene.json", "scenes/Loading.scene.json", "scenes/01-a.scene.json",
                               "scenes/02-b.scene.json"});
        list->levelScenes = {"00-boot", "Loading", "01-a", "02-b"};
    }
    ~LevelListTest() override { BuildList::set_scenes({}); }

    LevelList* list = world.Create<LevelList>();
};

TEST_F(LevelListTest, LoadsTheNextSceneThroughTheLoadingScene) {
    // After the last scene, index 3, the choice wraps to index 2, past the boot and loading
    // scenes; from index 0 it is simply index 1.
    struct Case {
        const char* active;
        int buildIndex;
        const char* next;
    } cases[] = {{"01-a", 2, "02-b"}, {"02-b", 3, "01-a"}, {"00-boot", 0, "Loading"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        world.SetActiveScene(world.CreateScene(c.active, "", c.buildIndex));
        // Set in every case, so that the check below sees LoadNextScene clear it.
        game::GameController::set_SceneActive(true);
        list->LoadNextScene();
        EXPECT_FALSE(game::GameController::SceneActive());
        ASSERT_TRUE(LoadingScreen::pendingScene());
        EXPECT_EQ(*LoadingScreen::pendingScene(), c.next);
    }
}

TEST_F(LevelListTest, AListWithoutTheEntryFails) {
    // One entry cannot serve build index 2, and the lookup throws instead of picking another
    // scene.
    list->levelScenes = {"00-boot"};
    world.SetActiveScene(world.CreateScene("01-a", "", 2));
    EXPECT_THROW(list->LoadNextScene(), std::out_of_range);
}

}  // namespace
