// The testers' level keys in a shipped level, through the real player: L
// held with 3 loads build scene 2, the first level, by way of the loading
// scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

class DebugKeysLevelTest : public ::testing::Test {
protected:
    DebugKeysLevelTest() { BuildList::Reload(); }
    ~DebugKeysLevelTest() override { BuildList::set_scenes({}); }

    testing_support::TempDataFolder data;
};

TEST_F(DebugKeysLevelTest, LWithThreeLoadsTheFirstLevel) {
    const std::string script = (Assets::contentRoot() / "input" / "02-first-hill-debug-jump.input.json").string();
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse({"--scene", "02-first-hill", "--input", script, "--headless", "--no-render",
                                       "--seconds", "3", "--data-dir", data.root().string()},
                                      options));
    Player player(options);
    ASSERT_EQ(player.Run(), 0);
    EXPECT_EQ(player.world().activeScene().name(), "01-first-steps");
}

}  // namespace
