#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "game/app/native/NativeOverlay.h"
#include "support/OffscreenRender.h"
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
    // The alert was shown last, so it closes first. Its log line joins the kind, the title and the
    // text.
    EXPECT_EQ(CountLogs(LogType::Log, "native overlay closes: alert \"Error\" | Cannot find image"), 1);
    EXPECT_TRUE(NativeOverlay::DismissTop());
    // With the stack empty, DismissTop reports false.
    EXPECT_FALSE(NativeOverlay::DismissTop());
}

TEST_F(NativeOverlayTest, FramesStayOnScreen) {
    // An alert takes 0.6 of the width and 0.3 of the height, centred: at 1024 by 768 that is 614.4
    // by 230.4, with x = (1024 - 614.4) / 2 = 204.8 and y = (768 - 230.4) / 2 = 268.8. A share
    // sheet takes the full width and the lower half, as y counts up from the bottom.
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
    // The overlay looks for the main camera, which is found by this tag and not by the object's
    // name.
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    EXPECT_NO_THROW(NativeOverlay::Draw());
}

class NativeOverlayDrawTest : public testing_support::OffscreenRenderTest {
protected:
    void SetUp() override {
        // The base class sets up the offscreen rendering first.
        OffscreenRenderTest::SetUp();
        NativeOverlay::Clear();
    }
    void TearDown() override {
        // The gizmo switch is global, so it is turned off again for the tests that follow.
        Gizmos::set_enabled(false);
        NativeOverlay::Clear();
    }

    // Whether a pixel of column x between rows y0 and y1 has the colour.
    bool ColumnHas(int x, int y0, int y1, Color color) {
        // Both end rows are included, and a colour within a tolerance of 40 counts as a match.
        for (int y = y0; y <= y1; ++y)
            if (Near(Pixel(x, y), color, 40)) return true;
        return false;
    }
};

TEST_F(NativeOverlayDrawTest, AnOpenAlertIsFramedOnScreenUntilClosed) {
#ifndef DEVELOPMENT_BUILD
    GTEST_SKIP() << "gizmos are drawn in development builds only";
#endif
    // On a black background with nothing else in view, yellow pixels can only come from the
    // overlay.
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    camera->gameObject()->set_tag("MainCamera");
    Gizmos::set_enabled(true);
    NativeOverlay::Show({OverlayKind::Alert, "Error", {"Cannot find image"}, "OK"});
    Frames(1);
    Rect frame = NativeOverlay::Frame(OverlayKind::Alert, kWidth, kHeight);
    // Converting to int cuts off the fraction, so the edge may be drawn a row away. The checks
    // therefore search one row either side.
    const int x = kWidth / 2, bottom = int(frame.y), top = int(frame.yMax());
    EXPECT_TRUE(ColumnHas(x, bottom - 1, bottom + 1, Color::yellow())) << "the lower edge";
    EXPECT_TRUE(ColumnHas(x, top - 1, top + 1, Color::yellow())) << "the upper edge";
    // The middle row lies well inside the outline, where the background must show through.
    EXPECT_TRUE(Near(Pixel(x, (bottom + top) / 2), Color::black())) << "a frame, not a filled box";
    NativeOverlay::DismissTop();
    // The picture has to be rendered again before the closed alert can be gone from it.
    Frames(1);
    EXPECT_FALSE(ColumnHas(x, bottom - 1, bottom + 1, Color::yellow()));
}

}  // namespace
