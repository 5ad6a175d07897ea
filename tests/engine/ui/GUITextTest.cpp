/*
 * Checks that a GUIText is drawn around its viewport point in its material's colour, and that
 * ambient light belongs to a world and reaches the shaders. The text test makes a fresh world per
 * colour, steps it once and scans the whole screen; the ambient test sets values and reads them
 * back, also around the life of a second world.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/ui/GUIText.h"
#include "engine/ui/RenderSettings.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {

class GUITextTest : public ui_testing::UITest {};

bool Lit(Color32 c) { return c.r > 100 || c.g > 100 || c.b > 100; }

TEST_F(GUITextTest, TextSitsAtItsViewportPointInItsMaterialsColour) {
    struct Case {
        const char* name;
        Color materialColor;
    } cases[] = {{"red", Color(1, 0, 0, 1)}, {"yellow", Color(1, 1, 0, 1)}, {"green", Color(0, 1, 0, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        MakeCamera();
        GameObject* go = GameObject::Create("Fps");
        go->transform()->set_position(Vector3(0.5f, 0.5f, 0));
        auto* text = go->AddComponent<GUIText>();
        text->text = "88";
        text->fontSize = 20;
        // Centred on the point, so the ink must lie within 13 pixels of the screen's centre
        // sideways and 11 up or down.
        text->anchor = TextAnchor::MiddleCenter;
        text->material()->set_color(c.materialColor);
        EXPECT_EQ(text->drawColor(), c.materialColor);
        fresh.Step(1.0f / 60.0f);
        // Ink around the centre, none in the corners; every lit pixel in the material's colour.
        std::vector<Color32> pixels;
        ASSERT_TRUE(RenderDevice::ReadPixels(0, 0, kWidth, kHeight, pixels));
        int lit = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Color32 p = pixels[size_t(y * kWidth + x)];
                if (!Lit(p)) continue;
                ++lit;
                EXPECT_LT(std::abs(x - kWidth / 2), 14) << x;
                EXPECT_LT(std::abs(y - kHeight / 2), 12) << y;
                if (c.materialColor.b == 0.0f) {
                    EXPECT_LT(p.b, 40);
                }
                if (c.materialColor.g == 0.0f) {
                    EXPECT_LT(p.g, 40);
                }
            }
        // Without this, a screen with no text at all would pass the loop.
        EXPECT_GT(lit, 20);
    }
}

TEST_F(GUITextTest, AmbientLightIsKeptPerWorldAndPublishedToShaders) {
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(RenderSettings::ambientIntensity(), 1.0f);
    RenderSettings::set_ambientLight(Color(0.5f, 0.4f, 0.2f, 1));
    RenderSettings::set_ambientIntensity(0.5f);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.5f, 0.4f, 0.2f, 1));
    // The shaders get the colour times the intensity, 0.5 * 0.5 = 0.25 for red, while alpha stays
    // 1.
    EXPECT_EQ(Shader::GetGlobalColor("_AmbientLight"), Color(0.25f, 0.2f, 0.1f, 1));
    {
        World other;
        // A new world becomes the current one and starts from the defaults; when it goes, the
        // first world's values count again.
        EXPECT_EQ(RenderSettings::ambientIntensity(), 1.0f);
    }
    EXPECT_EQ(RenderSettings::ambientIntensity(), 0.5f);
}

}  // namespace
