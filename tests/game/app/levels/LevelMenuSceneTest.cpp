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

    std::string Run(const std::string& script) {
        std::vector<std::string> args = {"--scene",     Menu(),      "--input", script,       "--headless",
                                         "--no-render", "--seconds", "4",       "--data-dir", data.root().string()};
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
    EXPECT_EQ(Run((root / "input" / "level-menu.input.json").string()), "02-first-hill");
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
        EXPECT_EQ(Run(TapScript(312, 244)), c.scene);
    }
}

}  // namespace
