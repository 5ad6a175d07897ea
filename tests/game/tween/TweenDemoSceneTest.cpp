// The tween demo sample scene played through the real player headless: its
// input script pauses the colour demo's tween from the panel, picks an ease
// kind in the grid and plays the tween on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenDemoGUI.h"

using namespace engine;

namespace {

// demo is a plain pointer that owns nothing, so the player is kept beside it for as long as a test
// reads the demo.
struct Sample {
    std::unique_ptr<Player> player;
    game::ColorTweenDemo* demo = nullptr;
};

// Plays the scene and its script from the beginning for the given time at 60 frames a second, so
// 1.5 s is 90 frames. A fraction of a frame would be cut off; the half seconds used here come out
// whole.
Sample RunFor(float seconds) {
    PlayerOptions options;
    EXPECT_FALSE(PlayerOptions::Parse(
        {"--headless", "--scene", Assets::Resolve("scenes/tween-demo.scene.json").string(), "--input",
         Assets::Resolve("input/tween-demo.input.json").string(), "--frames", std::to_string(int(seconds * 60))},
        options));
    Sample sample;
    sample.player = std::make_unique<Player>(options);
    EXPECT_EQ(sample.player->Run(), 0);
    sample.demo = FindObjectOfType<game::ColorTweenDemo>();
    return sample;
}

// The cases are snapshots of one script at growing times. Each replays the clicks before it, so
// the pause still holds in the third case and the picked ease is still set in the fourth.
TEST(TweenDemoSceneTest, ScriptedClicksOnThePanelPauseRetimeAndPlayTheTween) {
    struct Case {
        const char* name;
        float seconds;
        game::TweenStatus status;
        game::EaseKind ease;
    } cases[] = {
        {"before any click", 0.5f, game::TweenStatus::Running, game::EaseKind::Linear},
        {"paused", 1.5f, game::TweenStatus::Paused, game::EaseKind::Linear},
        {"ease picked", 2.5f, game::TweenStatus::Paused, game::EaseKind::BounceOut},
        {"played on", 3.5f, game::TweenStatus::Running, game::EaseKind::BounceOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous run logged, so that an exception found below belongs to this
        // case.
        Debug::ClearLogs();
        Sample sample = RunFor(c.seconds);
        ASSERT_NE(sample.demo, nullptr);
        ASSERT_TRUE(sample.demo->tween);
        EXPECT_EQ(sample.demo->tween->status(), c.status);
        auto* tween = dynamic_cast<game::Tween*>(sample.demo->tween.get());
        ASSERT_NE(tween, nullptr);
        EXPECT_EQ(tween->easeKind(), c.ease);
        for (const auto& e : Debug::RecentLogs()) EXPECT_NE(e.type, LogType::Exception) << e.message;
    }
}

}  // namespace
