// Headless screenshots of the game's levels through the real player: what a
// player sees, checked where it matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

class LevelPicturesTest : public ::testing::Test {
protected:
    ~LevelPicturesTest() override { BuildList::Reload(); }

    // The level's picture after `frames` frames, or empty where the machine
    // cannot draw headless.
    std::vector<Color32> Shoot(const std::string& level, int frames) {
        return Shoot({"--scene", level, "--frames", std::to_string(frames)});
    }
    // The picture at the end of a run with these arguments; `scene` is the
    // active scene then.
    std::vector<Color32> Shoot(std::vector<std::string> args) {
        const auto png = data.Path("shot.png");
        std::filesystem::remove(png);
        args.insert(args.end(), {"--headless", "--screenshot", png.string(), "--data-dir", data.root().string()});
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        Player player(options);
        const int status = player.Run();
        scene = player.world().activeScene().name();
        if (status != 0 || !std::filesystem::exists(png)) return {};
        std::ifstream in(png, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Texture2D picture(1, 1);
        EXPECT_TRUE(picture.LoadImage(bytes));
        width = picture.width();
        return picture.GetPixels32();
    }

    // Pixels next to the flat sky, above or below, that blend the sky with
    // the different colour on their other side: anti-aliased edges.
    size_t SkyEdgeBlends(const std::vector<Color32>& pixels, Color32 sky) const {
        auto same = [](Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        auto between = [](Color32 p, Color32 a, Color32 b) {
            for (int c = 0; c < 3; ++c)
                if (p[c] < std::min(a[c], b[c]) || p[c] > std::max(a[c], b[c])) return false;
            return true;
        };
        size_t blends = 0;
        const int height = int(pixels.size()) / width;
        for (int y = 1; y + 1 < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Color32 p = pixels[size_t(y * width + x)];
                const Color32 up = pixels[size_t((y + 1) * width + x)], down = pixels[size_t((y - 1) * width + x)];
                if (same(p, sky)) continue;
                for (auto [side, other] : {std::pair(up, down), std::pair(down, up)})
                    if (same(side, sky) && !same(other, sky) && !same(p, other) && between(p, sky, other)) ++blends;
            }
        return blends;
    }

    testing_support::TempDataFolder data;
    int width = 1;
    std::string scene;
};

TEST_F(LevelPicturesTest, LevelsDrawWithFourSamplesAndOneSampleKeepsHardEdges) {
    BuildList::Reload();
    ASSERT_EQ(BuildList::antiAliasing(), 4) << "the build list asks for it";
    const std::vector<Color32> smooth = Shoot("02-first-hill", 3);
    if (smooth.empty()) GTEST_SKIP() << "no headless drawing here";
    const Color32 sky = smooth[smooth.size() - 1];

    std::vector<std::string> scenes = BuildList::scenes();
    BuildList::set_scenes(scenes);
    const std::vector<Color32> hard = Shoot("02-first-hill", 3);
    ASSERT_EQ(hard.size(), smooth.size());
    // Single-sampled, only the filtered textures (the flag, the character)
    // blend into the sky; the hills' outlines step.
    const size_t smoothBlends = SkyEdgeBlends(smooth, sky), hardBlends = SkyEdgeBlends(hard, sky);
    EXPECT_GT(smoothBlends, size_t(width) / 2) << "the hills' outlines against the sky are smooth";
    EXPECT_GT(smoothBlends, 4 * hardBlends);
}

// The loading scene's bar, centred 3 units below the middle of a 10-unit
// high view: its filled length in pixels along its middle row, counted as
// the pixels that are neither the dark groove nor the light frame.
int BarLength(const std::vector<Color32>& pixels, int width) {
    const int row = int(768.0f / 2.0f - 3.0f * 76.8f);
    int filled = 0;
    for (int x = 0; x < width; ++x) {
        const Color32 c = pixels[size_t(row * width + x)];
        const bool groove = c.r < 30 && c.g < 30 && c.b < 40;
        const bool frame = c.r > 180 && c.g > 180 && c.b > 200;
        if (!groove && !frame) ++filled;
    }
    return filled;
}

// Each level with its level-end overlay shown over the first view: the text
// sits on a dark panel, whatever the scene behind it.
TEST(LevelEndOverlay, TheTextSitsOnAPanel) {
    std::string reason;
    auto device = RenderDevice::StartHeadless(reason);
    if (!device) GTEST_SKIP() << "no headless drawing here: " << reason;
    for (const char* level : {"02-first-hill", "03-rest-height", "04-two-hills"}) {
        SCOPED_TRACE(level);
        testing_support::TempDataFolder data;
        World world;
        device->Attach(world);
        Screen::SetResolution(1024, 768, false);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(level, LoadSceneMode::Single, error)) << error;
        world.Step(1.0f / 60.0f);
        GameObject* overlay = GameObject::Find("Level End Overlay");
        ASSERT_NE(overlay, nullptr);
        overlay->GetComponent<Canvas>()->set_enabled(true);
        world.Step(1.0f / 60.0f);
        std::vector<Color32> picture;
        ASSERT_TRUE(RenderDevice::ReadPixels(512 - 250, 384 - 80, 500, 160, picture));
        int dark = 0, light = 0, other = 0;
        for (Color32 c : picture) {
            const int most = std::max({c.r, c.g, c.b}), least = std::min({c.r, c.g, c.b});
            if (most < 60)
                ++dark;
            else if (least > 200)
                ++light;
            else
                ++other;
        }
        EXPECT_GT(dark, 4 * (light + other)) << "the panel";
        EXPECT_GT(light, 2000) << "the text";
        RenderDevice::Detach(world);
    }
}

TEST_F(LevelPicturesTest, TheLoadingScreenStaysItsSecondAndItsBarGrows) {
    struct Moment {
        const char* seconds;
        float fraction;  // of the bar's full 6 units (460.8 pixels)
    };
    const Moment moments[] = {{"0.25", 0.25f}, {"0.5", 0.5f}, {"0.9", 0.9f}};
    int previous = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.seconds);
        std::filesystem::remove(data.Path("settings.json"));
        const std::vector<Color32> picture = Shoot({"--seconds", m.seconds});
        if (picture.empty()) GTEST_SKIP() << "no headless drawing here";
        EXPECT_EQ(scene, "Loading") << "the level waits for the loading screen's second";
        const int length = BarLength(picture, width);
        EXPECT_NEAR(float(length), m.fraction * 460.8f, 0.08f * 460.8f);
        EXPECT_GT(length, previous + 60);
        previous = length;
    }
    std::filesystem::remove(data.Path("settings.json"));
    Shoot({"--seconds", "1.2"});
    EXPECT_EQ(scene, "01-first-steps");
}

// The menu's buttons carry their levels' light colours; a shut level's button
// is dimmed. Drawing each button's number over it must not spoil the button.
TEST_F(LevelPicturesTest, TheLevelMenuShowsEachLevelInItsColour) {
    const auto pixels =
        Shoot({"--scene", (Assets::contentRoot() / "scenes" / "level-menu.scene.json").string(), "--frames", "20"});
    if (pixels.empty()) GTEST_SKIP() << "no headless drawing here";
    // Inside the buttons of levels 01 and 02, clear of their numbers; the
    // picture's rows run from the bottom up, as the screen's do.
    auto at = [&](int x, int y) { return pixels[size_t(y * width + x)]; };
    Color32 open = at(152, 504), shut = at(352, 504);
    Color32 openColour = Color(0.86f, 0.93f, 0.97f, 1), shutColour = Color(0.69f, 0.81f, 0.95f, 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(open[c], openColour[c], 3) << "channel " << c;
        EXPECT_LT(shut[c], shutColour[c]) << "channel " << c;
        EXPECT_GT(shut[c], 40) << "channel " << c;
    }
    // Each button, 150 pixels square around its centre, is mostly its colour
    // with its number in dark ink in the middle.
    const int centres[][2] = {{212, 534}, {412, 534}, {612, 534}, {812, 534}, {212, 344}, {412, 344},
                              {612, 344}, {812, 344}, {212, 154}, {412, 154}, {612, 154}};
    for (const auto& centre : centres) {
        SCOPED_TRACE(std::to_string(centre[0]) + ", " + std::to_string(centre[1]));
        const Color32 face = at(centre[0] - 60, centre[1] - 60);
        int ink = 0, plain = 0;
        for (int y = centre[1] - 70; y < centre[1] + 70; ++y)
            for (int x = centre[0] - 70; x < centre[0] + 70; ++x) {
                const Color32 p = at(x, y);
                if (std::max({p.r, p.g, p.b}) < 60)
                    ++ink;
                else if (std::abs(p.r - face.r) + std::abs(p.g - face.g) + std::abs(p.b - face.b) < 6)
                    ++plain;
            }
        EXPECT_GT(ink, 300) << "the number";
        EXPECT_GT(plain, 140 * 140 * 3 / 4) << "the button's own colour";
    }
}

}  // namespace
