// The curve fader drives the engine's colour grading: a headless sequence of
// frames over the fade shows the picture move from the original colours to
// the graded ones, and each frame is written as a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/ScreenCapture.h"
#include "game/animation/CurveFader.h"
#include "support/OffscreenRender.h"
#include "support/TempDataFolder.h"

using namespace engine;
using namespace game;

namespace {

class CurveFaderRenderTest : public testing_support::OffscreenRenderTest {};

TEST_F(CurveFaderRenderTest, AScreenshotSequenceShowsTheGradingFadeIn) {
    // The test covers 7 frames of 0.25 s, 1.75 s in all, so a fixed step of 10 s never falls due
    // and the fade is timed by frame time alone.
    Time::set_fixedDeltaTime(10.0f);
    const Color original(0.2f, 0.4f, 0.6f, 1), purple(0.5f, 0, 0.5f, 1);
    Camera* camera = MakeCamera({0, 0, -10}, false, original);
    auto* grading = camera->gameObject()->AddComponent<ColorGrading>();
    // The table starts as an identity and is then painted over entirely, so full grading turns any
    // colour into purple. At blend b the picture must be the mix of original and purple: at 0.5
    // that is (0.35, 0.2, 0.55).
    Texture2D* lut = ColorGrading::CreateIdentityLut(16);
    for (int y = 0; y < lut->height(); ++y)
        for (int x = 0; x < lut->width(); ++x) lut->SetPixel(x, y, purple);
    lut->Apply(false);
    grading->lutTexture = Ref<Texture>(lut);
    grading->blendAmount = 0;
    // Grading starts switched off with a blend of 0; the enabled() check in the loop relies on the
    // fader switching it on.
    grading->set_enabled(false);
    auto* fader = camera->gameObject()->AddComponent<CurveFader>();
    fader->targetValue = 1;
    fader->duration = 1;
    // A straight line from 0 to 1 makes the blend equal to the elapsed share of the duration.
    fader->curve = AnimationCurve::Linear(0, 0, 1, 1);

    testing_support::TempDataFolder folder;
    // The blend trails the frame number by two: frame n shows (n - 2) * 0.25, held between 0 and
    // 1. Frame 3 gives 0.25, frame 5 gives 0.75, and frame 7 would give 1.25 and stays at 1.
    struct Shot {
        int frame;  // of 0.25 s each
        float blend;
    } shots[] = {{1, 0}, {3, 0.25f}, {4, 0.5f}, {5, 0.75f}, {7, 1}};
    int frame = 0;
    for (const Shot& s : shots) {
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        // The frame counter carries on from one shot to the next, so the shots must be listed in
        // rising order; going from frame 1 to frame 3 takes two steps.
        while (frame < s.frame) {
            world.Step(0.25f);
            ++frame;
        }
        EXPECT_TRUE(grading->enabled());
        EXPECT_NEAR(grading->blendAmount, s.blend, 1e-5f);
        EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::Lerp(original, purple, s.blend)));
        const std::filesystem::path file = folder.Path("fade-" + std::to_string(s.frame) + ".png");
        std::string error;
        EXPECT_TRUE(ScreenCapture::WriteFrame(file, error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
}

}  // namespace
