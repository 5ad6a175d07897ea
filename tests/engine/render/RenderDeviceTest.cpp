/*
 * Checks that a headless RenderDevice draws just for the Worlds it is attached to, and that two
 * devices can work side by side. The tests step a World whose camera does nothing but clear the
 * screen, then read the middle pixel, whose colour tells whose frame it is. A World with no device
 * can still be stepped, and a read then gives a default Color32. Where headless OpenGL is not
 * available, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/math/Color32.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

using namespace engine;

namespace {

// A camera that clears the whole screen to `background`.
void ClearingCamera(Color background) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
}

constexpr float kStep = 1.0f / 60.0f;

TEST(RenderDevice, DrawsForTheWorldsItIsAttachedToUntilItIsReleased) {
    std::string reason;
    auto device = RenderDevice::StartHeadless(reason);
    if (!device) GTEST_SKIP() << "no headless OpenGL here: " << reason;
    EXPECT_EQ(device->mode(), RenderMode::Headless);
    World world;
    Screen::SetResolution(16, 16, false);
    ClearingCamera(Color::red());
    world.Step(kStep);
    EXPECT_FALSE(RenderDevice::active()) << "a world draws with no device it was not given";
    EXPECT_EQ(RenderDevice::ReadPixel(8, 8), Color32());

    device->Attach(world);
    world.Step(kStep);
    EXPECT_TRUE(RenderDevice::active());
    EXPECT_EQ(RenderDevice::ReadPixel(8, 8), Color32(255, 0, 0, 255));
    // The step made before Attach is not counted, so this is 1 and not 2.
    EXPECT_EQ(RenderDevice::stats().framesPresented, 1) << "a device counts its own frames";

    device.reset();
    EXPECT_FALSE(RenderDevice::active());
    world.Step(kStep);
    EXPECT_EQ(RenderDevice::ReadPixel(8, 8), Color32()) << "the world goes on without drawing";
}

TEST(RenderDevice, TwoDevicesDrawTheirOwnWorldsInTurn) {
    std::string reason;
    auto outerDevice = RenderDevice::StartHeadless(reason);
    if (!outerDevice) GTEST_SKIP() << "no headless OpenGL here: " << reason;
    World outer;
    outerDevice->Attach(outer);
    Screen::SetResolution(16, 16, false);
    ClearingCamera(Color::red());
    outer.Step(kStep);
    auto innerDevice = RenderDevice::StartHeadless(reason);
    // A failure here is an error and no reason to skip, because the first device has already shown
    // that headless OpenGL works.
    ASSERT_TRUE(innerDevice) << reason;
    {
        // This World ends with the block, before its device is released, and the read that follows
        // must find the outer World's frame again.
        World inner;
        innerDevice->Attach(inner);
        Screen::SetResolution(16, 16, false);
        ClearingCamera(Color::green());
        inner.Step(kStep);
        EXPECT_EQ(RenderDevice::ReadPixel(8, 8), Color32(0, 255, 0, 255));
    }
    EXPECT_EQ(RenderDevice::ReadPixel(8, 8), Color32(255, 0, 0, 255)) << "the outer frame is the outer device's";
    innerDevice.reset();
    Screen::SetResolution(16, 16, false);
    outer.Step(kStep);
    EXPECT_EQ(RenderDevice::ReadPixel(8, 8), Color32(255, 0, 0, 255)) << "releasing one device leaves the other";
}

}  // namespace
