// The developer's scene menu played headless: its buttons name the build's
// levels, and a scripted tap on one loads that level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/app/levels/LevelList.h"
#include "game/app/levels/SceneSelectMenu.h"
#include "game/app/screens/AutoHideCursor.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

// Each test runs a whole Player in this process on the shipped menu scene, then inspects the
// objects that are left once its run has ended.
class SceneMenuSceneTest : public ::testing::Test {
protected:
    SceneMenuSceneTest() {
        Debug::ClearLogs();
        // The build list is shared static state, so it is loaded afresh here and emptied in the
        // destructor to keep it from reaching other tests.
        BuildList::Reload();
    }
    ~SceneMenuSceneTest() override { BuildList::set_scenes({}); }

    // Parse returns a value that tests false on success, hence EXPECT_FALSE. The caller must hold
    // on to the returned player while it looks at the scene.
    std::unique_ptr<Player> Run(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {
            "--scene",    (Assets::contentRoot() / "scenes" / "scene-menu.scene.json").string(),
            "--headless", "--no-render",
            "--data-dir", data.root().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        auto player = std::make_unique<Player>(options);
        EXPECT_EQ(player->Run(), 0);
        return player;
    }

    testing_support::TempDataFolder data;
};

TEST_F(SceneMenuSceneTest, ItsButtonsNameTheLevelsAndItTellsTheCursorAMenuIsOpen) {
    auto player = Run({"--frames", "3"});
    auto* menu = FindObjectOfType<game::SceneSelectMenu>();
    ASSERT_NE(menu, nullptr);
    Transform* scenes = menu->transform()->Find(game::SceneSelectMenu::kScenesName);
    ASSERT_NE(scenes, nullptr);
    const std::vector<std::string>& names = menu->levelList->SceneNames();
    for (int i = 0; i < scenes->childCount(); ++i) {
        Transform* button = scenes->GetChild(i);
        // Buttons are offset into the level list: were firstPlayableIndex 2, button 0 would stand
        // for names[2].
        const size_t index = size_t(i + menu->levelList->firstPlayableIndex);
        // A button whose index runs past the names must be hidden. Its label is then not compared,
        // because names[index] would read out of bounds.
        EXPECT_EQ(button->gameObject()->activeSelf(), index < names.size()) << i;
        if (index < names.size()) {
            EXPECT_EQ(button->Find(game::SceneSelectMenu::kLabelName)->GetComponent<Text>()->text, names[index]);
        }
    }
    EXPECT_TRUE(game::AutoHideCursor::IsMenuOpen());
}

TEST_F(SceneMenuSceneTest, ATapOnTheThirdSceneLoadsIt) {
    auto player =
        Run({"--input", (Assets::contentRoot() / "input" / "scene-menu.input.json").string(), "--seconds", "2"});
    // The active scene is read after the two seconds have run, so the tap and the load it starts
    // must both fit in that time.
    EXPECT_EQ(player->world().activeScene().name(), "03-rest-height");
}

}  // namespace
