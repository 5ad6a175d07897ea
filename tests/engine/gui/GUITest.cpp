/*
 * Drives GUI controls through a panel whose OnGUI runs whatever body the test assigned, then
 * checks the outcome through journal notes, logged messages, drawn pixels or returned values.
 * SetUp makes the screen, the camera and the panel; a test then sets the body and runs frames or
 * taps. GUI rectangles measure y downwards from the top, while input points and pixel reads
 * measure it upwards from the bottom, so heights are flipped against kGuiHeight.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/gui/GUI.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Texture2D.h"
#include "support/OffscreenRender.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

constexpr int kGuiWidth = 200;
constexpr int kGuiHeight = 150;

// Runs the test's OnGUI body each frame.
class GuiPanel : public MonoBehaviour {
    ENGINE_OBJECT(GuiPanel, MonoBehaviour)
public:
    std::function<void()> body;
    void OnGUI() override {
        // SetUp creates the panel before a test assigns a body, and calling an empty std::function
        // would throw.
        if (body) body();
    }
};
ENGINE_REGISTER(GuiPanel) {}

class GUITest : public testing_support::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so the rest must be held back
        // here.
        if (IsSkipped()) return;
        Screen::SetResolution(kGuiWidth, kGuiHeight, false);
        MakeCamera();
        panel = GameObject::Create("Panel")->AddComponent<GuiPanel>();
    }

    // A tap at a point given in GUI coordinates (from the upper left).
    void TapGui(float x, float y) {
        InputDriver input(world);
        // GUI y 35 becomes input y 150 - 35 = 115.
        input.Tap(0, {x, float(kGuiHeight) - y});
        input.Frames(1);
    }

    GuiPanel* panel = nullptr;
};

TEST_F(GUITest, AButtonReportsAScriptedTapOnItAndNoOtherTap) {
    panel->body = [] {
        if (GUI::Button(Rect(20, 20, 60, 30), "Go")) Note("Go");
    };
    Frames(1);
    // The button covers x 20 to 80 and y 20 to 50, so (22, 48) is 2 pixels inside its lower left
    // corner and each miss is 10 pixels out.
    struct Case {
        const char* name;
        Vector2 at;
        std::vector<std::string> expected;
    } cases[] = {
        {"inside", {50, 35}, {"Go"}},
        {"near a corner", {22, 48}, {"Go"}},
        {"left of it", {10, 35}, {}},
        {"below it", {50, 60}, {}},
    };
    for (const Case& c : cases) {
        Journal().clear();
        TapGui(c.at.x, c.at.y);
        EXPECT_EQ(Journal(), c.expected) << c.name;
    }
}

TEST_F(GUITest, ANestedWorldsGuiLeavesTheOuterWorldsPressAlone) {
    panel->body = [] {
        if (GUI::Button(Rect(20, 20, 60, 30), "Go")) Note("Go");
    };
    Frames(1);
    InputDriver input(world);
    input.Down(0, {50, float(kGuiHeight) - 35});
    // The outer world sees the press in this frame, and the pointer is still held while the inner
    // world runs its own button over the same rectangle.
    input.Frames(1);
    {
        World inner;
        Screen::SetResolution(kGuiWidth, kGuiHeight, false);
        auto* other = GameObject::Create("Inner panel")->AddComponent<GuiPanel>();
        other->body = [] {
            if (GUI::Button(Rect(20, 20, 60, 30), "Inner")) Note("Inner");
        };
        inner.Run(2, 1.0f / 60.0f);
    }
    Screen::SetResolution(kGuiWidth, kGuiHeight, false);
    input.Up(0, {50, float(kGuiHeight) - 35});
    input.Frames(1);
    EXPECT_EQ(Journal(), std::vector<std::string>{"Go"}) << "the press began before the inner world ran";
}

TEST_F(GUITest, ControlsAreDrawnOverTheCameras) {
    panel->body = [] {
        GUI::Button(Rect(20, 20, 60, 30), "Go");
        GUI::Box(Rect(100, 20, 60, 60), "Box");
    };
    Frames(1);
    // Pixel (25, 125) is GUI point (25, 25), inside the button; (105, 80) is GUI (105, 70), inside
    // the box; (10, 10) lies under neither.
    EXPECT_FALSE(Near(Pixel(25, kGuiHeight - 25), Color::black(), 10));
    EXPECT_FALSE(Near(Pixel(105, kGuiHeight - 70), Color::black(), 10));
    EXPECT_TRUE(Near(Pixel(10, 10), Color::black()));
}

TEST_F(GUITest, DrawTextureStretchesTheTextureUprightOverTheRectangle) {
    Texture2D* t = Texture2D::Create(2, 2);
    // Point sampling gives each texel a flat 100 by 75 pixel quarter, so the probes read unblended
    // colours.
    t->set_filterMode(FilterMode::Point);
    t->SetPixel(0, 0, Color(1, 0, 0, 1));  // lower left
    t->SetPixel(1, 0, Color(0, 1, 0, 1));
    t->SetPixel(0, 1, Color(0, 0, 1, 1));  // upper left
    t->SetPixel(1, 1, Color(1, 1, 1, 1));
    t->Apply();
    panel->body = [t] { GUI::DrawTexture(Rect(0, 0, float(kGuiWidth), float(kGuiHeight)), t); };
    Frames(1);
    EXPECT_TRUE(Near(Pixel(10, 10), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(Pixel(kGuiWidth - 10, 10), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(Pixel(10, kGuiHeight - 10), Color(0, 0, 1, 1)));
}

TEST_F(GUITest, TogglesAndSlidersReturnTheirNewValue) {
    // Static so that the captureless body can reach them; they would keep old values if the test
    // ran again in the same process, hence the reset.
    static bool on = false;
    static float value = 0.0f;
    on = false;
    value = 0.0f;
    panel->body = [] {
        on = GUI::Toggle(Rect(10, 10, 100, 24), on, "Sound");
        value = GUI::HorizontalSlider(Rect(10, 60, 100, 20), value, 0.0f, 3.0f);
    };
    Frames(1);
    TapGui(18, 20);
    EXPECT_TRUE(on);
    TapGui(18, 20);
    EXPECT_FALSE(on);
    // The slider runs from x 10 to 110, so 109 is 99 percent of 3, or 2.97, and 11 is 0.03.
    TapGui(109, 70);
    EXPECT_NEAR(value, 3.0f, 0.1f);
    TapGui(11, 70);
    EXPECT_NEAR(value, 0.0f, 0.1f);
}

TEST_F(GUITest, LayoutPlacesControlsDownwardsOrSideBySide) {
    struct Case {
        const char* name;
        bool horizontal;
        Vector2 tap;
        const char* expected;
    } cases[] = {
        {"vertical, first", false, {10, 10}, "A"},
        {"vertical, second below", false, {10, 35}, "B"},
        {"horizontal, second beside", true, {33, 10}, "B"},
        {"in an area", false, {110, 110}, "C"},
    };
    for (const Case& c : cases) {
        // Copied by value because the panel keeps the body after this iteration ends.
        bool horizontal = c.horizontal;
        panel->body = [horizontal] {
            if (horizontal) GUILayout::BeginHorizontal();
            if (GUILayout::Button("A")) Note("A");
            if (GUILayout::Button("B")) Note("B");
            if (horizontal) GUILayout::EndHorizontal();
            GUILayout::BeginArea(Rect(100, 100, 80, 40));
            if (GUILayout::Button("C")) Note("C");
            GUILayout::EndArea();
        };
        Frames(1);
        Journal().clear();
        TapGui(c.tap.x, c.tap.y);
        EXPECT_EQ(Journal(), std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST_F(GUITest, LayoutIsRefusedWhenTheBehaviourTurnedItOff) {
    panel->useGUILayout = false;
    panel->body = [] {
        GUI::Label(Rect(0, 0, 100, 20), "fixed is fine");
        GUILayout::Label("layout is not");
    };
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, "useGUILayout"), 1);
    panel->useGUILayout = true;
    Frames(1);
    // The count runs over the whole test, so a second 1 means the frame with layout turned on
    // added no exception.
    EXPECT_EQ(CountLogs(LogType::Exception, "useGUILayout"), 1);
}

TEST_F(GUITest, GroupsLeftOpenAreClosedAndReported) {
    panel->body = [] { GUILayout::BeginVertical(); };
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Error, "left 1 GUILayout group"), 1);
    // The group left open by the last body must not linger, so this frame has nothing for
    // EndHorizontal to close.
    panel->body = [] { GUILayout::EndHorizontal(); };
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, "EndHorizontal without"), 1);
}

}  // namespace
