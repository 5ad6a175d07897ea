/*
 * Builds a menu of eight level buttons in a test world and checks which buttons are open, what
 * they show and how taps lead to a load. The fixture sets a build list and a level list with the
 * same names in the same order, and MakeMenu assembles the objects and runs a frame so that the
 * menu's button arrays can be read. Tests call OnLevelButtonClicked directly and read the outcome
 * from the animators' selection flag, from LoadingScreen::pendingScene() or from the load action's
 * sceneIndex. Frames run between taps because the effect of a tap depends on how far the selection
 * animation has come.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LevelList.h"
#include "game/app/levels/LevelSelectMenu.h"
#include "game/app/levels/LoadLevelAction.h"
#include "game/app/levels/LoadingScreen.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelButton;
using game::LevelList;
using game::LevelSelectMenu;
using game::LoadingScreen;
using game::SavedSettings;

namespace {

// A build whose levels are numbered 02 to 09, as the game's are (their
// numbers do not start at 1), and a menu with one button per level, each with
// the game's selection animation (0.4 s).
class LevelSelectMenuTest : public testing_support::WorldTest {
protected:
    LevelSelectMenuTest() {
        // The two leading scenes take indexes 0 and 1, so "02-level" lands at index 2 and
        // "09-level" at index 9: here a level's number equals its index in both lists.
        std::vector<std::string> names = {"Boot", "Loading"};
        for (int n = 2; n <= 9; ++n) names.push_back("0" + std::to_string(n) + "-level");
        std::vector<std::string> paths;
        for (const auto& name : names) paths.push_back("scenes/" + name + ".scene.json");
        BuildList::set_scenes(paths);
        list->levelScenes = names;
        // Ten entries give levels 2 to 9 an entry at their own number. Only entry 3 gets a colour
        // of its own, which shows that a button looks up its level number and not its place in the
        // menu.
        list->levelColors.resize(10);
        list->levelColors[3].lightColor = Color(0.9f, 0.5f, 0.2f, 1);
        world.SetActiveScene(world.CreateScene("menu", "", -1));
        controller =
            Ref(Assets::Load<RuntimeAnimatorController>("animations/level-button/level-button.controller.json"));
    }
    // The build list is static and outlives the test's world, so it is emptied for the tests that
    // follow.
    ~LevelSelectMenuTest() override { BuildList::set_scenes({}); }

    // The children and the optional load action are in place before the menu component is added,
    // and the level list is assigned before the first frame, so the menu finds them all when it
    // starts.
    LevelSelectMenu* MakeMenu(bool withLoadAction = false) {
        GameObject* menuObject = GameObject::Create("Level Menu");
        if (withLoadAction) menuObject->AddComponent<game::LoadLevelAction>();
        for (int n = 2; n <= 9; ++n) {
            GameObject* b = GameObject::Create("Level " + std::to_string(n));
            b->transform()->SetParent(menuObject->transform());
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            b->AddComponent<Animator>()->runtimeAnimatorController = controller;
            b->AddComponent<LevelButton>()->levelNumber = n;
            GameObject* label = GameObject::Create(LevelSelectMenu::kLabelName);
            label->transform()->SetParent(b->transform());
            label->AddComponent<Text>();
        }
        auto* menu = menuObject->AddComponent<LevelSelectMenu>();
        menu->levelList = Ref(list);
        Frames(1);
        return menu;
    }

    // The index is a place in the menu, not a level number: 0 is level 2 and 2 is level 4.
    bool Selected(LevelSelectMenu* menu, int i) {
        return menu->buttonAnimators[size_t(i)]->GetBool(LevelSelectMenu::kSelectedParameter);
    }

    testing_support::TempDataFolder data;
    LevelList* list = world.Create<LevelList>();
    Ref<RuntimeAnimatorController> controller;
};

TEST_F(LevelSelectMenuTest, ButtonsOpenUpToTheFirstUnfinishedLevel) {
    struct Case {
        int highest;
        // The level after the highest finished one is open too: 4 opens levels 2 to 5. With 0 the
        // first level, 2, is still open, and 9 opens nothing further because level 9 is the last.
        int lastOpen;
    } cases[] = {{0, 2}, {4, 5}, {7, 8}, {9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        SavedSettings settings;
        settings.highestLevel = c.highest;
        SavedSettings::SetInstance(settings);
        LevelSelectMenu* menu = MakeMenu();
        ASSERT_EQ(menu->buttons.size(), 8u);
        for (size_t i = 0; i < menu->buttons.size(); ++i) {
            const int number = menu->levelButtons[i]->levelNumber;
            EXPECT_EQ(menu->buttons[i]->interactable, number <= c.lastOpen) << "level " << number;
        }
        // The menu goes at once, children included, so the next case does not build its buttons
        // beside the old ones.
        Object::DestroyImmediate(menu->gameObject());
    }
}

TEST_F(LevelSelectMenuTest, ButtonsShowTheirLevelsNumberAndColour) {
    LevelSelectMenu* menu = MakeMenu();
    GameObject* second = menu->levelButtons[1]->gameObject();
    EXPECT_EQ(second->transform()->Find(LevelSelectMenu::kLabelName)->GetComponent<Text>()->text, "3");
    EXPECT_EQ(second->GetComponent<Image>()->color, Color(0.9f, 0.5f, 0.2f, 1));
}

TEST_F(LevelSelectMenuTest, TheFirstTapSelectsTheSecondAfterTheAnimationLoads) {
    LevelSelectMenu* menu = MakeMenu();
    menu->OnLevelButtonClicked(menu->levelButtons[0].get());
    Frames(1);
    menu->OnLevelButtonClicked(menu->levelButtons[2].get());
    EXPECT_FALSE(Selected(menu, 0)) << "selecting one clears the others";
    EXPECT_TRUE(Selected(menu, 2));
    // Six frames end inside the 0.4 s animation and the thirty after them go past its end, so the
    // same tap is first ignored and then accepted.
    Frames(6);
    menu->OnLevelButtonClicked(menu->levelButtons[2].get());
    EXPECT_FALSE(LoadingScreen::pendingScene()) << "a tap during the selection animation is ignored";
    Frames(30);
    menu->OnLevelButtonClicked(menu->levelButtons[2].get());
    ASSERT_TRUE(LoadingScreen::pendingScene());
    EXPECT_EQ(*LoadingScreen::pendingScene(), "04-level") << "the scene numbered 4, not the fourth level scene";
}

// With a load action on the menu's object, the second tap stores the level's index there and sets
// no pending scene. The button at place 1 is level 3, hence index 3; the 40 frames let the
// animation finish first.
TEST_F(LevelSelectMenuTest, WithALoadActionTheIndexIsStoredForTheScenesEvents) {
    LevelSelectMenu* menu = MakeMenu(true);
    ASSERT_TRUE(menu->loadAction);
    menu->OnLevelButtonClicked(menu->levelButtons[1].get());
    Frames(40);
    menu->OnLevelButtonClicked(menu->levelButtons[1].get());
    EXPECT_FALSE(LoadingScreen::pendingScene());
    EXPECT_EQ(menu->loadAction->sceneIndex, 3);
}

}  // namespace
