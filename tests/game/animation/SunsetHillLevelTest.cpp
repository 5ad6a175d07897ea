// Level 07 played headless through the real player with its own input
// script: a drag in the sky fades the drag hint, shaping the hill hides the
// sun's face and makes the flag wave once walking is back, the goal tap
// fades the tap hint, and the camera's colour grading fades in to its
// sunset blend while the sun grows and its rays turn, the clouds drift, the
// walker's speed turns the windmill and its sprite dims near the ends of
// the front hill.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/animation/MouseGesture.h"
#include "game/animation/SpriteColorBlend.h"
#include "game/animation/UvScroller.h"
#include "support/ShippedScenes.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

class SunsetHillLevelTest : public ::testing::Test {
protected:
    SunsetHillLevelTest() {
        Debug::ClearLogs();
        testing_support::UseShippedScenes();
    }
    ~SunsetHillLevelTest() override { BuildList::set_scenes({}); }

    // The level after `seconds` of its script, rendered or not.
    std::unique_ptr<Player> Play(double seconds) {
        std::vector<std::string> args = {
            "--scene",    "07-sunset-hill",
            "--input",    (Assets::contentRoot() / "input/07-sunset-hill.input.json").string(),
            "--headless", "--no-render",
            "--frames",   std::to_string(static_cast<int>(seconds * 60)),
            "--data-dir", data.root().string()};
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        auto player = std::make_unique<Player>(options);
        EXPECT_EQ(player->Run(), 0);
        return player;
    }

    static int CountExceptions() {
        int n = 0;
        for (const auto& e : Debug::RecentLogs()) n += e.type == LogType::Exception ? 1 : 0;
        return n;
    }

    static float Alpha(const char* hint) { return GameObject::Find(hint)->GetComponent<Image>()->color.a; }

    testing_support::TempDataFolder data;
};

TEST_F(SunsetHillLevelTest, TheLevelsAnimationsFollowThePlayer) {
    struct Moment {
        double seconds;
        float dragHint, tapHint;
        bool sunFace;
        bool flagWaves;
    } moments[] = {
        {0.25, 1, 1, true, false},  // nothing done yet
        {1.2, 0, 1, false, false},  // the sky drag made, the hill being shaped
        {1.6, 0, 1, true, true},    // walking is back
        {4.0, 0, 0, true, false},   // the goal tapped; the wave is over
    };
    float lastBlend = -1;
    for (const Moment& m : moments) {
        SCOPED_TRACE(std::to_string(m.seconds) + " s");
        auto player = Play(m.seconds);
        EXPECT_EQ(Alpha("Hints/Drag Hint"), m.dragHint);
        EXPECT_EQ(Alpha("Hints/Tap Hint"), m.tapHint);
        EXPECT_EQ(GameObject::Find("Sun/Toggled")->GetComponent<SpriteRenderer>()->enabled(), m.sunFace);
        const float flagWidth = GameObject::Find("Level Exit/Flag")->transform()->localScale().x;
        if (m.flagWaves)
            EXPECT_LT(flagWidth, 0.95f);
        else
            EXPECT_FLOAT_EQ(flagWidth, 1.0f);
        auto* grading = GameObject::Find("Game Camera")->GetComponent<ColorGrading>();
        EXPECT_TRUE(grading->enabled());
        EXPECT_GT(grading->blendAmount, lastBlend);
        lastBlend = grading->blendAmount;
        EXPECT_EQ(GameObject::Find("Hints/Drag Hint")->GetComponent<game::MouseHoldGesture>()->enabled(),
                  m.dragHint == 1);
        EXPECT_EQ(CountExceptions(), 0);
    }
    EXPECT_FLOAT_EQ(lastBlend, 0.8f) << "the sunset blend, reached after 3 s";
}

TEST_F(SunsetHillLevelTest, TheSceneryMovesWithTimeAndWithTheWalker) {
    auto player = Play(2.0);
    EXPECT_EQ(GameObject::Find("Sun")->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(GameObject::Find("Sun/Rays")->transform()->eulerAngles().z, 60, 1.0f);
    EXPECT_NEAR(GameObject::Find("Clouds")->GetComponent<game::UvScroller>()->offset.x, 0.1f, 0.01f);
    const float blades = GameObject::Find("Windmill/Blades")->transform()->localEulerAngles().z;
    EXPECT_GT(blades, 0.0f) << "the walker's speed turns the windmill";
    EXPECT_EQ(CountExceptions(), 0);
}

TEST_F(SunsetHillLevelTest, TheWalkersSpriteDimsTowardsTheEndsOfTheFadingHill) {
    auto player = Play(400.0 / 60.0);
    auto* blend = GameObject::Find("Player")->GetComponent<game::SpriteColorBlend>();
    ASSERT_NE(blend, nullptr);
    EXPECT_TRUE(blend->isActive) << "on the front hill, which fades at its ends";
    const Color shown = GameObject::Find("Player/Sprite")->GetComponent<SpriteRenderer>()->color;
    EXPECT_LT(shown.r, 0.99f);
    EXPECT_GT(shown.r, blend->fadeColor.r);
}

}  // namespace
