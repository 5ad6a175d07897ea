// The level menu scene played headless: a first tap chooses a level, a second
// one after the selection animation loads it behind the loading screen;
// levels past the first unfinished one stay shut.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/app/levels/LevelSelectMenu.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

class LevelMenuSceneTest : public ::testing::Test {
protected:
    LevelMenuSceneTest() {
        Debug::ClearLogs();
        BuildList::Reload();
    }
    ~LevelMenuSceneTest() override { BuildList::set_scenes({}); }

    std::string Menu() const { return (root / "scenes" / "level-menu.scene.json").string(); }

    // Three taps on one place: select, one during the animation, one after it.
    std::string TapScript(int x, int y) const {
        const std::string path = data.Path("taps.input.json").string();
        std::ofstream out(path);
        out << "{\"events\": [";
        const double times[] = {0.5, 0.7, 1.5};
        for (double t : times) {
            if (t != times[0]) out << ",";
            out << "{\"t\": " << t << ", \"pointer\": 0, \"phase\": \"down\", \"x\": " << x << ", \"y\": " << y
                << "}, {\"t\": " << t + 0.05 << ", \"pointer\": 0, \"phase\": \"up\", \"x\": " << x << ", \"y\": " << y
                << "}";
        }
        out << "]}";
        return path;
    }

    std::string Run(const std::string& script) { return Run(Menu(), script, 4); }
    std::string Run(const std::string& scene, const std::string& script, int seconds) {
        std::vector<std::string> args = {"--scene",    scene,
                                         "--input",    script,
                                         "--headless", "--no-render",
                                         "--seconds",  std::to_string(seconds),
                                         "--data-dir", data.root().string()};
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        Player player(options);
        EXPECT_EQ(player.Run(), 0);
        return player.world().activeScene().name();
    }

    std::filesystem::path root = Assets::contentRoot();
    testing_support::TempDataFolder data;
};

TEST_F(LevelMenuSceneTest, TheMenusScriptLoadsTheFirstLevel) {
    EXPECT_EQ(Run((root / "input" / "level-menu.input.json").string()), "01-first-steps");
}

TEST_F(LevelMenuSceneTest, OnlyOpenLevelsLoad) {
    struct Case {
        const char* name;
        int highestLevel;
        const char* scene;
    } cases[] = {{"no progress: level 05 is shut", 0, "level-menu"}, {"04 finished: 05 is open", 4, "05-crank-bridge"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(data.Path("settings.json")) << "{\"highestLevel\": " << c.highestLevel << "}";
        // The button of level 05: first column, second row.
        EXPECT_EQ(Run(TapScript(212, 344)), c.scene);
    }
}

// The level-end overlay's corner button opens the menu with the level just
// played counted as finished, so the next level's button is open; the
// script then chooses level 02 again.
TEST_F(LevelMenuSceneTest, TheLevelEndOverlayOpensTheMenu) {
    std::vector<std::string> args = {
        "--scene",    "02-first-hill",     "--input",   (root / "input" / "02-first-hill-to-menu.input.json").string(),
        "--headless", "--no-render",       "--seconds", "16.5",
        "--data-dir", data.root().string()};
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse(args, options));
    Player player(options);
    ASSERT_EQ(player.Run(), 0);
    EXPECT_EQ(player.world().activeScene().name(), "level-menu");
    auto* menu = FindObjectOfType<game::LevelSelectMenu>();
    ASSERT_TRUE(menu);
    std::vector<int> open;
    for (size_t i = 0; i < menu->buttons.size(); ++i)
        if (menu->buttons[i]->interactable) open.push_back(menu->levelButtons[i]->levelNumber);
    EXPECT_EQ(open, (std::vector<int>{1, 2, 3}));
}

TEST_F(LevelMenuSceneTest, FromTheOverlaysMenuTheChosenLevelLoads) {
    EXPECT_EQ(Run("02-first-hill", (root / "input" / "02-first-hill-to-menu.input.json").string(), 21),
              "02-first-hill");
}

}  // namespace
