// Multisampling as QualitySettings and render textures ask for it: a red
// square turned 20 degrees on blue shows blends of the two along its edges
// with 4 samples, and only the two colours, pixel for pixel as the
// single-sampled frame draws them, with 1 or none.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "engine/core/math/Quaternion.h"
#include "engine/render/QualitySettings.h"
#include "support/OffscreenRender.h"

using namespace engine;

namespace {

class AntiAliasingTest : public testing_support::OffscreenRenderTest {
protected:
    // The turned square and a camera drawing it into `target` (null: the frame).
    Camera* DrawScene(World& world, RenderTexture* target) {
        Camera* camera = MakeCamera({0, 0, -10}, true, Color::blue());
        camera->targetTexture = Ref(target);
        MeshRenderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()), {}, {2.5f, 2.5f, 1});
        quad->transform()->set_rotation(Quaternion::Euler(0, 0, 20));
        world.Step(1.0f / 60.0f);
        return camera;
    }
    static std::vector<Color32> Frame() {
        std::vector<Color32> pixels;
        EXPECT_TRUE(RenderDevice::ReadPixels(0, 0, kWidth, kHeight, pixels));
        return pixels;
    }
    // The rows through the middle, where the square's sides cross.
    static std::vector<Color32> TextureRows(RenderTexture* texture) {
        std::vector<Color32> pixels;
        for (int y = kHeight / 2 - 4; y < kHeight / 2 + 4; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(TexturePixel(texture, x, y));
        return pixels;
    }
    static size_t Colours(const std::vector<Color32>& pixels) {
        std::set<std::tuple<int, int, int>> seen;
        for (Color32 c : pixels) seen.insert({c.r, c.g, c.b});
        return seen.size();
    }
    static Color32 At(const std::vector<Color32>& pixels, int x, int y) { return pixels[size_t(y * kWidth + x)]; }
};

TEST_F(AntiAliasingTest, TheFrameBlendsEdgesOnlyWhenMultisampled) {
    std::vector<Color32> single;
    for (int samples : {0, 1, 4}) {
        SCOPED_TRACE(samples);
        World fresh;
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        QualitySettings::set_antiAliasing(samples);
        DrawScene(fresh, nullptr);
        const std::vector<Color32> pixels = Frame();
        ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
        EXPECT_TRUE(Near(At(pixels, kWidth / 2, kHeight / 2), Color::red()));
        EXPECT_TRUE(Near(At(pixels, 1, 1), Color::blue()));
        if (samples <= 1) {
            EXPECT_EQ(Colours(pixels), 2u);
            if (single.empty()) single = pixels;
            EXPECT_TRUE(pixels == single) << "a setting of 1 draws what no setting draws";
        } else {
            EXPECT_GT(Colours(pixels), 4u) << "blends of red and blue along the edges";
        }
    }
}

TEST_F(AntiAliasingTest, ARenderTextureWithSamplesIsResolvedBeforeItIsRead) {
    for (int samples : {1, 4}) {
        SCOPED_TRACE(samples);
        World fresh;
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        auto* texture = RenderTexture::New(kWidth, kHeight, 24);
        texture->set_antiAliasing(samples);
        DrawScene(fresh, texture);
        const std::vector<Color32> pixels = TextureRows(texture);
        EXPECT_TRUE(Near(At(pixels, kWidth / 2, 4), Color::red()));
        if (samples == 1)
            EXPECT_EQ(Colours(pixels), 2u);
        else
            EXPECT_GT(Colours(pixels), 3u);
    }
}

}  // namespace
