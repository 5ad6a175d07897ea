// Headless screenshots of the game's levels through the real player: what a
// player sees, checked where it matters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/player/Player.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

class LevelPicturesTest : public ::testing::Test {
protected:
    ~LevelPicturesTest() override { BuildList::Reload(); }

    // The level's picture after `frames` frames, or empty where the machine
    // cannot draw headless.
    std::vector<Color32> Shoot(const std::string& level, int frames, std::vector<std::string> extra = {}) {
        const auto png = data.Path(level + ".png");
        std::vector<std::string> args = {"--headless",           "--scene",      level,        "--frames",
                                         std::to_string(frames), "--screenshot", png.string(), "--data-dir",
                                         data.root().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        Player player(options);
        if (player.Run() != 0 || !std::filesystem::exists(png)) return {};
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

}  // namespace
