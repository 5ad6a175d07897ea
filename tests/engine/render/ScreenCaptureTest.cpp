/*
 * Tests screenshots written as PNG files and frames returned as textures. A file capture is only a
 * request: the file appears after the next frame has been drawn, so the tests call Frames(1) or
 * step the world before looking for it. Relative names land in the persistent data folder, which
 * the fixture points at a temporary folder. The remaining tests cover which world's device may
 * answer a capture and what happens when there is none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Json.h"
#include "support/OffscreenRender.h"
#include "support/TempContent.h"

using namespace engine;

namespace {

class ScreenCaptureTest : public testing_support::OffscreenRenderTest {
protected:
    // The base set-up runs first, then the data path is redirected so that captures stay inside
    // this test's folder.
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        Application::set_persistentDataPath(folder.root().string());
    }

    // Returns null both when the file cannot be read and when its bytes do not decode. The 1x1
    // size is a placeholder, as LoadImage takes on the size of the picture.
    Texture2D* ReadPng(const std::filesystem::path& file) {
        auto bytes = ReadTextFile(file.string());
        if (!bytes) return nullptr;
        Texture2D* t = Texture2D::Create(1, 1);
        std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
        return t->LoadImage(data) ? t : nullptr;
    }

    testing_support::TempContent folder;
};

TEST_F(ScreenCaptureTest, AScreenshotIsTheFinishedFrameAsPng) {
    // The background alpha of 0.2 makes the opacity check meaningful, because the frame itself is
    // not opaque everywhere.
    Camera* camera = MakeCamera({0, 0, -10}, true, Color(0, 0, 1, 0.2f));
    MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()), {-2, 0, 0});
    ScreenCapture::CaptureScreenshot("shots/first.png");
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "shots/first.png")) << "written once the frame is done";
    Frames(1);
    Texture2D* shot = ReadPng(folder.root() / "shots/first.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), kWidth);
    EXPECT_EQ(shot->height(), kHeight);
    std::vector<Color32> frame;
    ASSERT_TRUE(RenderDevice::ReadPixels(0, 0, kWidth, kHeight, frame));
    // The file is written with full alpha, so the frame read from the device needs the same change
    // before the two can be compared exactly.
    for (Color32& p : frame) p.a = 255;
    EXPECT_EQ(shot->GetPixels32(), frame) << "pixel for pixel, made opaque";
    Vector3 quad = camera->WorldToScreenPoint({-2, 0, 0});
    EXPECT_EQ(Color32(shot->GetPixel(int(quad.x), int(quad.y))), Color32(255, 0, 0, 255));
    EXPECT_EQ(Color32(shot->GetPixel(kWidth - 1, kHeight - 1)), Color32(0, 0, 255, 255));
}

TEST_F(ScreenCaptureTest, ApplicationCapturesIntoTheDataFolder) {
    MakeCamera({0, 0, -10}, true, Color::green());
    Application::CaptureScreenshot("app.png");
    Frames(1);
    Texture2D* shot = ReadPng(folder.root() / "app.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPixel(3, 3), Color::green());
}

TEST_F(ScreenCaptureTest, ApplicationCapturesOnlyWhatTheWorldsOwnDeviceDrew) {
    MakeCamera({0, 0, -10}, true, Color::green());
    Frames(1);
    {
        World inner;
        MakeCamera({0, 0, -10}, true, Color::red());
        Application::CaptureScreenshot("inner.png");
        // The inner world is stepped directly. It has no device of its own, so its request must
        // end in an error and no file, even though the outer world's device exists and has already
        // drawn a frame.
        inner.Step(1.0f / 60.0f);
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "inner.png"))
            << "the device drawing for the outer world does not answer for this one";
        EXPECT_EQ(CountLogs(LogType::Error, "there is no renderer"), 1);
    }
    Screen::SetResolution(kWidth, kHeight, false);
    // With the inner world gone, the outer world captures through its device again.
    Application::CaptureScreenshot("outer.png");
    Frames(1);
    Texture2D* shot = ReadPng(folder.root() / "outer.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPixel(3, 3), Color::green());

    // Drops the error logged for the inner world, so the count of 1 below belongs to the detached
    // capture alone.
    Debug::ClearLogs();
    RenderDevice::Detach(world);
    Application::CaptureScreenshot("detached.png");
    Frames(1);
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "detached.png"));
    EXPECT_EQ(CountLogs(LogType::Error, "there is no renderer"), 1);
}

TEST_F(ScreenCaptureTest, AFrameAsATexture) {
    MakeCamera({0, 0, -10}, true, Color::green());
    Frames(1);
    // No further frame is needed here: the call returns the frame that has already been drawn.
    Texture2D* t = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), kWidth);
    EXPECT_EQ(t->GetPixel(kWidth / 2, 0), Color::green());
}

TEST_F(ScreenCaptureTest, AFrameAsATextureIsTheScreenWhileARenderTextureIsActive) {
    MakeCamera({0, 0, -10}, true, Color::green());
    Frames(1);
    RenderTexture* other = RenderTexture::New(8, 8, 0);
    Graphics::SetRenderTarget(other);
    // The active target differs from the screen in both size and colour, so reading from the wrong
    // one would fail the width check as well as the green one.
    GL::Clear(true, true, Color::red());
    Texture2D* t = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), kWidth);
    EXPECT_EQ(t->GetPixel(kWidth / 2, kHeight / 2), Color::green());
    EXPECT_EQ(RenderTexture::active(), other) << "the active target is left as it was";
}

TEST_F(ScreenCaptureTest, WithoutADeviceAScreenshotFailsWithTheReason) {
    RenderDevice::Detach(world);
    std::string error;
    // The direct call reports failure through its return value and the error text, while the
    // queued request below has no caller left to tell and logs the error during the frame.
    EXPECT_FALSE(ScreenCapture::WriteFrame(folder.root() / "none.png", error));
    EXPECT_NE(error.find("no renderer"), std::string::npos) << error;
    ScreenCapture::CaptureScreenshot("none.png");
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Error, "cannot capture a screenshot"), 1);
}

}  // namespace
