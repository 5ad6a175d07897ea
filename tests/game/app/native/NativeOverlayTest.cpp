#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/app/native/NativeOverlay.h"
#include "support/TestWorld.h"

using namespace engine;
using game::NativeOverlay;
using game::OverlayKind;

namespace {

class NativeOverlayTest : public testing_support::WorldTest {
protected:
    NativeOverlayTest() { NativeOverlay::Clear(); }
};

TEST_F(NativeOverlayTest, RequestsStackAndCloseFromTheTop) {
    NativeOverlay::Show({OverlayKind::ShareSheet, "Share", {"text: hi"}, "Close"});
    NativeOverlay::Show({OverlayKind::Alert, "Error", {"Cannot find image"}, "OK"});
    ASSERT_EQ(NativeOverlay::Open().size(), 2u);
    EXPECT_TRUE(NativeOverlay::DismissTop());
    ASSERT_EQ(NativeOverlay::Open().size(), 1u);
    EXPECT_EQ(NativeOverlay::Open()[0].title, "Share");
    EXPECT_EQ(CountLogs(LogType::Log, "native overlay closes: alert \"Error\" | Cannot find image"), 1);
    EXPECT_TRUE(NativeOverlay::DismissTop());
    EXPECT_FALSE(NativeOverlay::DismissTop());
}

TEST_F(NativeOverlayTest, FramesStayOnScreen) {
    struct Case {
        const char* name;
        OverlayKind kind;
        float width, height;
        Rect expected;
    } cases[] = {
        {"alert, landscape", OverlayKind::Alert, 1024, 768, Rect(204.8f, 268.8f, 614.4f, 230.4f)},
        {"alert, portrait", OverlayKind::Alert, 768, 1024, Rect(153.6f, 358.4f, 460.8f, 307.2f)},
        {"share sheet", OverlayKind::ShareSheet, 1024, 768, Rect(0, 0, 1024, 384)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect r = NativeOverlay::Frame(c.kind, c.width, c.height);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, c.width);
        EXPECT_LE(r.y + r.height, c.height);
    }
}

TEST_F(NativeOverlayTest, DrawingNeedsOnlyAMainCameraWhenSomethingIsOpen) {
    EXPECT_NO_THROW(NativeOverlay::Draw());
    NativeOverlay::Show({OverlayKind::Alert, "Hi", {}, "OK"});
    EXPECT_NO_THROW(NativeOverlay::Draw()) << "without a camera there is nothing to draw over";
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    EXPECT_NO_THROW(NativeOverlay::Draw());
}

}  // namespace
