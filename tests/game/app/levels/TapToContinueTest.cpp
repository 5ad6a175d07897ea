/*
 * Drives two ways of going on to the next level with scripted touches and reads the outcome from
 * LoadingScreen's pending scene. Both tests open the level at index 2 of a four-entry list, so
 * going on means index 3, "02-second". The level list has to be on the controller before the
 * touches arrive. One component waits for an overlay to be enabled, while the other reacts to a
 * release with no overlay at all.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/scene/SceneManager.h"
#include "game/app/levels/ClickToContinue.h"
#include "game/app/levels/LevelList.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/app/levels/TapToContinue.h"
#include "game/framework/GameController.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Stands for the canvas of the level-end overlay.
class TapOverlay : public MonoBehaviour {
    ENGINE_OBJECT(TapOverlay, MonoBehaviour)
};
ENGINE_REGISTER(TapOverlay) {}

class TapToContinueTest : public testing_support::WorldTest {
protected:
    TapToContinueTest() {
        Input::set_touchBuild(true);
        controller = GameObject::Create("Game Controller")->AddComponent<game::GameController>();
    }

    // Nothing is placed at this point by the tests, so the reaction cannot depend on hitting a
    // button.
    const Vector2 aside{50, 50};
    game::GameController* controller;
    // Level start reads the saved haptics switch.
    testing_support::TempDataFolder data;
    InputDriver input{world, 1.0f / 60.0f};
};

TEST_F(TapToContinueTest, LoadsTheNextSceneWhileTheOverlayIsShown) {
    GameObject* overlay = GameObject::Create(game::TapToContinue::kOverlayName);
    auto* canvas = overlay->AddComponent<TapOverlay>();
    // The overlay exists from the start but its canvas is disabled, as during play.
    canvas->set_enabled(false);
    auto* list = world.Create<game::LevelList>();
    list->levelScenes = {"00-boot", "Loading", "01-first", "02-second"};
    controller->levelList = Ref(list);
    // The build list needs as many entries as there are level names, so that index 3 exists to go
    // on to.
    BuildList::set_scenes({"a", "b", "c", "d"});
    world.SetActiveScene(world.CreateScene("01-first", "", 2));
    GameObject::Create("Continue")->AddComponent<game::TapToContinue>();
    // One frame lets the new component start before the first tap.
    input.Frames(1);

    input.Tap(0, aside);
    // This rules out just the next level: nothing pending, or another scene pending, passes.
    EXPECT_FALSE(game::LoadingScreen::pendingScene() && *game::LoadingScreen::pendingScene() == "02-second");
    // Enabling the canvas is the one change between the two taps, so it must be what lets the
    // second one through.
    canvas->set_enabled(true);
    input.Down(0, aside);
    input.Up(0, aside);
    ASSERT_TRUE(game::LoadingScreen::pendingScene());
    EXPECT_EQ(*game::LoadingScreen::pendingScene(), "02-second");
    BuildList::set_scenes({});
}

TEST_F(TapToContinueTest, ClickToContinueLoadsTheNextSceneOnAnyRelease) {
    auto* list = world.Create<game::LevelList>();
    list->levelScenes = {"00-boot", "Loading", "01-first", "02-second"};
    controller->levelList = Ref(list);
    BuildList::set_scenes({"a", "b", "c", "d"});
    world.SetActiveScene(world.CreateScene("01-first", "", 2));
    GameObject::Create("Continue")->AddComponent<game::ClickToContinue>();
    input.Down(0, aside);
    // Press and release are sent separately to pin down which of them triggers the load.
    EXPECT_FALSE(game::LoadingScreen::pendingScene()) << "a press alone does not go on";
    input.Up(0, aside);
    ASSERT_TRUE(game::LoadingScreen::pendingScene());
    EXPECT_EQ(*game::LoadingScreen::pendingScene(), "02-second");
    BuildList::set_scenes({});
}

}  // namespace
