/*
 * Draws the shaping level with a headless render device and reads single pixels to see where the
 * hill is and what colour it has. The suite shares one device, which is attached to each test's
 * own world before the level loads. Pixels come from the last drawn frame, so a test runs at least
 * one frame before it reads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenCapture.h"
#include "game/shaping/ShapingScene.h"

namespace shaping_test {
namespace {

class ShapingRenderTest : public ShapingTest {
protected:
    static void SetUpTestSuite() {
        std::string reason;
        Device() = RenderDevice::StartHeadless(reason);
    }
    static void TearDownTestSuite() { Device().reset(); }
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests may use the device
        // without checking it.
        if (!Device()) GTEST_SKIP() << "no headless OpenGL here";
        Device()->Attach(world);
        Screen::SetResolution(1024, 768, false);
    }
    // Holds the suite's device in a function-local static, created on first use; it stays null
    // when the start failed, and the suite's teardown releases it.
    static std::unique_ptr<RenderDevice>& Device() {
        static std::unique_ptr<RenderDevice> device;
        return device;
    }
    // Projects a world point to the screen and cuts it to whole pixels.
    static Color32 PixelAt(Vector3 world) {
        const Vector2 p = ScreenOf(world);
        return RenderDevice::ReadPixel(int(p.x), int(p.y));
    }
    // Clear blue with hardly any red or green; the hill's green layer colour fails this on its
    // green channel.
    static bool IsBackground(Color32 c) { return c.b > 200 && c.g < 60 && c.r < 60; }
    // Writes the frame into the test's content folder.
    void Shoot(const std::string& name) {
        std::string error;
        EXPECT_TRUE(ScreenCapture::WriteFrame(content.root() / name, error)) << error;
    }
};

TEST_F(ShapingRenderTest, TheScreenshotAfterADragShowsTheRaisedHill) {
    Load({Hill("Hill")});
    const Vector3 aboveRidge(0.0f, 0.5f, 0.0f);
    const Vector3 inBody(0.0f, -2.0f, 0.0f);
    const Vector3 besideTheFoot(-3.5f, -1.5f, 0.0f);
    input.Frames(1);
    Shoot("before.png");
    EXPECT_TRUE(IsBackground(PixelAt(aboveRidge))) << "the sky above the handle";
    EXPECT_FALSE(IsBackground(PixelAt(inBody))) << "the hill's body";
    // Kept for comparison, since what counts at this point is that the drag does not change it.
    const bool footBefore = IsBackground(PixelAt(besideTheFoot));

    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, 6));
    // 20 pixels in four moves are 0.456 units each, 1.82 in all, so the handle reaches y 0.82 and
    // covers the point at 0.5. As one move they would be cut to one unit and the ridge would stop
    // at 0.
    input.MoveTo(0, start + Vector2(0, 26), 4);
    input.Up(0, start + Vector2(0, 26));
    input.Frames(1);
    Shoot("after.png");
    EXPECT_GT(Handle("Hill")->transform()->position().y, 0.7f);
    EXPECT_FALSE(IsBackground(PixelAt(aboveRidge))) << "the raised ridge now covers the point";
    EXPECT_FALSE(IsBackground(PixelAt(inBody)));
    EXPECT_EQ(IsBackground(PixelAt(besideTheFoot)), footBefore) << "far from the handle little changes";
}

TEST_F(ShapingRenderTest, AHillShowsItsLayerColourInTheNormalLookAndDuringADrag) {
    Load({Hill("Hill")});
    const Vector3 inBody(0.0f, -2.0f, 0.0f);
    const Color32 layer(Color(0.1f, 0.8f, 0.2f, 1.0f));
    // The highlight lays a partial warm tint over the body while dragging.
    struct Case {
        const char* name;
        int tolerance;
    };
    // 3 leaves room for rounding; 90 leaves room for the tint but still ties the body to its layer
    // colour.
    const Case normal{"normal look", 3}, dragging{"while dragging", 90};
    auto expectLayerColour = [&](const Case& c) {
        const Color32 p = PixelAt(inBody);
        // Compares red, green and blue; alpha is left out.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(int(p[k]), int(layer[k]), c.tolerance) << c.name << " channel " << k;
        EXPECT_FALSE(p.r > 200 && p.g > 200 && p.b > 200) << c.name << ": the body is not white";
    };
    input.Frames(1);
    expectLayerColour(normal);
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, 6));
    input.MoveTo(0, start + Vector2(0, 16), 4);
    expectLayerColour(dragging);
    input.Up(0, start + Vector2(0, 16));
    // Gives the highlight time to fade out, so that the narrow tolerance holds again.
    input.Frames(40);
    expectLayerColour(normal);
}

}  // namespace
}  // namespace shaping_test
