/*
 * Builds a scene menu by hand in a test world, lets one frame fill it, then reads its labels,
 * colours and active flags and presses its buttons. The fixture sets up the build list, the level
 * list, the open scene and the shots before that frame, since the tests read the result without
 * running another first. Pressing a scene button is judged by the name LoadingScreen holds as
 * pending, so no level is really loaded. Pressing a shot button is judged by the menu being gone
 * one frame later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/levels/LevelList.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/app/levels/SceneSelectMenu.h"
#include "game/camera/CameraSetting.h"
#include "game/splines/Spline.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SceneSelectMenu;

namespace {

// A build of three levels with the second one open, two shots in the scene
// (the second places the character) and a menu with four buttons a column.
class SceneSelectMenuTest : public testing_support::WorldTest {
protected:
    SceneSelectMenuTest() {
        // Both lists have the same five entries in the same order. The first two get no button, so
        // button 0 stands for entry 2, "02-a".
        BuildList::set_scenes({"scenes/Boot.scene.json", "scenes/Loading.scene.json", "scenes/02-a.scene.json",
                               "scenes/03-b.scene.json", "scenes/04-c.scene.json"});
        list->levelScenes = {"Boot", "Loading", "02-a", "03-b", "04-c"};
        // The 3 matches the position of "03-b" in the lists, which makes button 3 - 2 = 1 the one
        // to be marked as open.
        world.SetActiveScene(world.CreateScene("03-b", "", 3));
        GameObject::Create("Shot 1")->AddComponent<game::CameraSetting>();
        auto* second = GameObject::Create("Shot 2")->AddComponent<game::CameraSetting>();
        // A shot with a character spline is the one whose label gets the character marker.
        second->characterSpline = Ref(GameObject::Create("Path")->AddComponent<game::Spline>());

        menu = GameObject::Create("Scene Menu")->AddComponent<SceneSelectMenu>();
        menu->levelList = Ref(list);
        for (const char* column : {SceneSelectMenu::kScenesName, SceneSelectMenu::kShotsName}) {
            GameObject* container = GameObject::Create(column);
            container->transform()->SetParent(menu->transform());
            // Four buttons are more than the three levels and the two shots need, so both columns
            // have surplus buttons that must be hidden.
            for (int i = 0; i < 4; ++i) {
                GameObject* b = GameObject::Create("Button");
                b->transform()->SetParent(container->transform());
                // Black is neither of the colours the test expects, so white or green can only
                // come from the menu.
                b->AddComponent<Image>()->color = Color::black();
                b->AddComponent<Button>();
                GameObject* label = GameObject::Create(SceneSelectMenu::kLabelName);
                label->transform()->SetParent(b->transform());
                label->AddComponent<Text>();
            }
        }
        // The menu was added before its level list and buttons existed, so it has to pick them up
        // during this frame.
        Frames(1);
    }
    ~SceneSelectMenuTest() override { BuildList::set_scenes({}); }

    // The index follows the order in which the constructor attached the buttons to the column.
    Transform* ButtonOf(const char* column, int i) { return menu->transform()->Find(column)->GetChild(i); }
    std::string LabelOf(const char* column, int i) {
        return ButtonOf(column, i)->Find(SceneSelectMenu::kLabelName)->GetComponent<Text>()->text;
    }

    testing_support::TempDataFolder data;
    // The base class's world is built before this initialiser runs, so the list is ready when the
    // constructor body fills it.
    game::LevelList* list = world.Create<game::LevelList>();
    SceneSelectMenu* menu = nullptr;
};

TEST_F(SceneSelectMenuTest, SceneButtonsNameTheLevelsMarkTheOpenOneAndLoad) {
    const char* column = SceneSelectMenu::kScenesName;
    const std::vector<std::string> names = {"02-a", "03-b", "04-c"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ButtonOf(column, i)->gameObject()->activeSelf());
        EXPECT_EQ(LabelOf(column, i), names[size_t(i)]);
        EXPECT_EQ(ButtonOf(column, i)->GetComponent<Image>()->color, i == 1 ? Color::green() : Color::white());
    }
    EXPECT_FALSE(ButtonOf(column, 3)->gameObject()->activeSelf()) << "past the end of the scene list";
    ButtonOf(column, 2)->GetComponent<Button>()->Press();
    // The pending scene is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(game::LoadingScreen::pendingScene());
    EXPECT_EQ(*game::LoadingScreen::pendingScene(), "04-c");
}

TEST_F(SceneSelectMenuTest, ShotButtonsNumberTheShotsAndCloseTheMenu) {
    const char* column = SceneSelectMenu::kShotsName;
    EXPECT_EQ(LabelOf(column, 0), "1");
    EXPECT_EQ(LabelOf(column, 1), std::string("2") + SceneSelectMenu::kCharacterMarker);
    EXPECT_FALSE(ButtonOf(column, 2)->gameObject()->activeSelf());
    EXPECT_FALSE(ButtonOf(column, 3)->gameObject()->activeSelf());
    ButtonOf(column, 0)->GetComponent<Button>()->Press();
    // The menu is looked up after a further frame, which gives its removal time to take effect.
    Frames(1);
    EXPECT_FALSE(FindObjectOfType<SceneSelectMenu>()) << "choosing a shot closes the menu";
}

}  // namespace
