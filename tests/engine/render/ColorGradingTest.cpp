/*
 * Renders a camera with a ColorGrading component and checks the colours that come out. The camera
 * draws nothing but its background, so the whole picture starts as one known colour, and each case
 * varies the lookup table, the blend amount, the mask or the enabled flag. One pixel is read from
 * each half to tell a masked result from an even one.
 */
#include <gtest/gtest.h>

#include "engine/render/ColorGrading.h"
#include "support/OffscreenRender.h"

using namespace engine;

namespace {

class ColorGradingTest : public testing_support::OffscreenRenderTest {
protected:
    enum class Lut { None, Identity, Purple, Inverting };

    static Texture2D* MakeLut(Lut kind) {
        if (kind == Lut::None) return nullptr;
        Texture2D* lut = ColorGrading::CreateIdentityLut(16);
        if (kind == Lut::Identity) return lut;
        for (int y = 0; y < lut->height(); ++y)
            for (int x = 0; x < lut->width(); ++x) {
                // In the identity table a texel holds the very colour it stands for, so its
                // complement turns the table into an inversion.
                Color c = lut->GetPixel(x, y);
                lut->SetPixel(x, y,
                              kind == Lut::Purple ? Color(0.5f, 0, 0.5f, 1) : Color(1 - c.r, 1 - c.g, 1 - c.b, 1));
            }
        lut->Apply(false);
        return lut;
    }

    // White on the left half of the picture, black on the right.
    static Texture2D* LeftHalfMask() {
        Texture2D* mask = Texture2D::Create(2, 1);
        mask->SetPixel(0, 0, Color::white());
        mask->SetPixel(1, 0, Color::black());
        // Point filtering keeps a hard step in the middle instead of a fade between the two
        // texels.
        mask->set_filterMode(FilterMode::Point);
        mask->set_wrapMode(TextureWrapMode::Clamp);
        mask->Apply(false);
        return mask;
    }
};

TEST_F(ColorGradingTest, TheGradingBlendsByItsAmountAndMask) {
    const Color original(0.2f, 0.4f, 0.6f, 1), purple(0.5f, 0, 0.5f, 1);
    // Midway between the two colours: (0.2 + 0.5) / 2, (0.4 + 0) / 2 and (0.6 + 0.5) / 2.
    const Color half(0.35f, 0.2f, 0.55f, 1);
    struct Case {
        const char* name;
        Lut lut;
        float blend;
        bool enabled;
        bool mask;
        Color left, right;
    };
    // The inverting case expects 0.8, 0.6 and 0.4; as the channels differ, swapped table axes
    // would show.
    const Case cases[] = {
        {"identity table", Lut::Identity, 1, true, false, original, original},
        {"full blend", Lut::Purple, 1, true, false, purple, purple},
        {"no blend", Lut::Purple, 0, true, false, original, original},
        {"half blend", Lut::Purple, 0.5f, true, false, half, half},
        {"a blend above one is clamped", Lut::Purple, 2, true, false, purple, purple},
        {"a blend below zero is clamped", Lut::Purple, -1, true, false, original, original},
        {"the table's axes", Lut::Inverting, 1, true, false, Color(0.8f, 0.6f, 0.4f, 1), Color(0.8f, 0.6f, 0.4f, 1)},
        {"no table", Lut::None, 1, true, false, original, original},
        {"disabled", Lut::Purple, 1, false, false, original, original},
        {"masked to the left half", Lut::Purple, 1, true, true, purple, original},
    };
    for (const Case& c : cases) {
        // A new world per case, so no camera or grading is left over from the one before.
        World fresh;
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* camera = MakeCamera({0, 0, -10}, false, original);
        auto* grading = camera->gameObject()->AddComponent<ColorGrading>();
        grading->lutTexture = Ref(MakeLut(c.lut));
        grading->blendAmount = c.blend;
        grading->set_enabled(c.enabled);
        if (c.mask) grading->maskTexture = Ref(LeftHalfMask());
        fresh.Step(1.0f / 60.0f);
        EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 2), c.left)) << c.name << ": left";
        EXPECT_TRUE(Near(Pixel(3 * kWidth / 4, kHeight / 2), c.right)) << c.name << ": right";
    }
}

}  // namespace
