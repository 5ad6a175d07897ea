// Level 11 played through the real player headless with its own script: a
// finger stirs the lake, the hill is raised and the goal tapped, then a
// finger pressed in the sky slides onto the lake and lifts there. Shaping
// the hill switches the buoys' wind receivers on, and the gusts reach them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/framework/PointerInputManager.h"
#include "game/world/environment/WaterSurface.h"
#include "game/world/environment/WindController.h"
#include "game/world/environment/WindReceiver.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

class WindyLakeLevelTest : public ::testing::Test {
protected:
    // The build list as content/build.json gives it; an earlier test of the
    // same program may have replaced the one the engine read.
    WindyLakeLevelTest() { BuildList::Reload(); }
    ~WindyLakeLevelTest() override { BuildList::set_scenes({}); }

    std::unique_ptr<Player> Play(const std::string& seconds) {
        const std::vector<std::string> args = {
            "--headless", "--no-render", "--scene", "11-windy-lake", "--input",
            script,       "--seconds",   seconds,   "--data-dir",    data.root().string()};
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        auto player = std::make_unique<Player>(options);
        EXPECT_EQ(player->Run(), 0);
        return player;
    }

    std::string script = (Assets::contentRoot() / "input" / "11-windy-lake.input.json").string();
    testing_support::TempDataFolder data;
};

TEST_F(WindyLakeLevelTest, AFingerThatSlidOntoTheLakeStirsItAndLetsGoWhenLifted) {
    {
        auto player = Play("3.2");
        auto* water = FindObjectOfType<game::WaterSurface>();
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->markerCount, 1);
        const int mouse = game::PointerInputManager::MousePointerId(0);
        ASSERT_EQ(water->activeTouches.count(mouse), 1u) << "the finger slid on from the sky";
        const int slot = water->activeTouches.at(mouse);
        EXPECT_EQ(slot, 1);
        EXPECT_GE(water->touchSlots[size_t(slot)].x, 0.0f);
        EXPECT_TRUE(water->IsSplashPlaying(slot));
    }
    auto player = Play("4");
    auto* water = FindObjectOfType<game::WaterSurface>();
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->activeTouches.empty()) << "lifted off the collider it was not pressed on";
    EXPECT_EQ(water->touchSlots[1].x, -2.0f);
}

TEST_F(WindyLakeLevelTest, ShapingSwitchesTheBuoysOnAndTheGustsPushThemAboutTheirMoorings) {
    auto player = Play("12");
    ASSERT_NE(game::WindController::Instance(), nullptr);
    const std::vector<game::WindReceiver*> buoys = FindObjectsOfType<game::WindReceiver>();
    ASSERT_EQ(buoys.size(), 2u);
    for (const game::WindReceiver* buoy : buoys) {
        EXPECT_EQ(buoy->activeSources, 1);
        const Vector3 at = buoy->transform()->position();
        const float rest = at.x < 0 ? -4.0f : 3.6f;
        EXPECT_GT(std::abs(at.x - rest), 0.01f) << "pushed by the wind";
        EXPECT_LT(std::abs(at.x - rest), 2.0f) << "held by its mooring";
    }
}

}  // namespace
