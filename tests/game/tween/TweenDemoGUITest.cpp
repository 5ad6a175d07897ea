/*
 * Draws the tween demo panels in an offscreen world, taps their buttons and reads the result from
 * the tweens behind them. A test builds a component with its targets, runs a frame so that it is
 * set up, and then calls TapGui, which feeds a tap to the input and runs the frame that handles
 * it. Buttons are found by position alone, so the pixel constants, the screen size and the panels'
 * layout have to agree.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenDemoGUI.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"
#include "support/OffscreenRender.h"

namespace {

using namespace engine;
using game::ColorTweenDemo;
using game::EaseKind;
using game::ShakeTweenDemo;
using game::Tween;
using game::TweenDemoGUI;
using game::TweenSequenceDemo;
using game::TweenStatus;
using game::TweenTimelineDemo;

// The ease grid is found from the right edge and taps are flipped by the height, so both numbers
// take part in the tap positions.
constexpr int kScreenWidth = 600;
constexpr int kScreenHeight = 480;

// Where the automatic layout puts things, with the GUI's 15-pixel font: a
// label takes 19 pixels of the column, a button or slider 25.
constexpr float kLabelPitch = 19;
constexpr float kButtonPitch = 25;
// The centre of the panel's button `row` (0 = play) below the elapsed label.
constexpr float PanelButtonY(int row) { return kLabelPitch + kButtonPitch * float(row) + 10; }

class TweenDemoGUITest : public testing_support::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base class only returns from the base's own SetUp, so it has to be asked
        // for here before the screen and camera are touched.
        if (IsSkipped()) return;
        Screen::SetResolution(kScreenWidth, kScreenHeight, false);
        MakeCamera();
    }

    // A tap at a point in GUI coordinates (from the upper left).
    void TapGui(float x, float y) {
        // The tap takes effect in the frame run below, so callers can check its result as soon as
        // this returns.
        InputDriver input(world);
        // Input positions count y from the bottom and GUI positions from the top: the play button
        // at 19 + 10 = 29 is tapped at 480 - 29 = 451.
        input.Tap(0, {x, float(kScreenHeight) - y});
        input.Frames(1);
    }

    static Transform* Target(const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* renderer = go->AddComponent<MeshRenderer>();
        // A new material for each target, so that animating one target's colour leaves the others
        // alone.
        renderer->set_sharedMaterial(World::current().Create<Material>(Shader::Find("Unlit/Color")));
        return go->transform();
    }

    // A panel over a 2 s move of its own target.
    TweenDemoGUI* Panel() {
        Transform* target = Target("Moved");
        game::TweenSettings settings;
        settings.AddPosition(false, Vector3(10, 0, 0));
        auto* panel = GameObject::Create("Panel")->AddComponent<TweenDemoGUI>();
        // The tween is set before the first frame, so the panel has its buttons when the first tap
        // arrives.
        panel->tween = game::TweenManager::To(target, 2.0f, settings);
        Frames(1);
        return panel;
    }
};

// The steps build on each other and must stay in this order. Reverse flips the direction, play
// forward and play backward set it, and finish keeps it, so the last step is still reversed. The
// pause button, row 1, is tapped at 19 + 25 + 10 = 54 from the top.
TEST_F(TweenDemoGUITest, PlaybackButtonsDriveTheTween) {
    TweenDemoGUI* panel = Panel();
    // Holding the tween here keeps it readable after the manager has let go of it.
    std::shared_ptr<game::TweenBase> tween = panel->tween;
    struct Step {
        const char* name;
        int row;
        // Finished tweens leave the manager at once, as destroyed.
        TweenStatus status;
        bool reversed;
    } steps[] = {
        {"pause", 1, TweenStatus::Paused, false},         {"play", 0, TweenStatus::Running, false},
        {"reverse", 2, TweenStatus::Running, true},       {"play forward", 5, TweenStatus::Running, false},
        {"play backward", 4, TweenStatus::Running, true}, {"finish", 6, TweenStatus::Destroyed, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        TapGui(20, PanelButtonY(s.row));
        EXPECT_EQ(tween->status(), s.status);
        EXPECT_EQ(tween->isReversed(), s.reversed);
    }
}

// The tween is paused before the restart, so a running status afterwards shows that restarting
// also plays.
TEST_F(TweenDemoGUITest, RestartRewindsAndPlays) {
    TweenDemoGUI* panel = Panel();
    // Builds up enough elapsed time that the single frame after the restart stays clearly below
    // it.
    Frames(30);
    const float before = panel->tween->totalElapsed();
    TapGui(20, PanelButtonY(1));
    TapGui(20, PanelButtonY(3));
    EXPECT_EQ(panel->tween->status(), TweenStatus::Running);
    EXPECT_LT(panel->tween->totalElapsed(), before);
}

TEST_F(TweenDemoGUITest, TheSliderSetsTheTimeScaleAndTheGridTheEase) {
    TweenDemoGUI* panel = Panel();
    // The slider sits below the time-scale label under the finish button.
    TapGui(150, PanelButtonY(7) + kLabelPitch - 4);
    // The value under the tap depends on the slider's width and range, so the test only asks that
    // it left 1, is above 0 and has reached the tween.
    EXPECT_GT(panel->timeScale, 0.0f);
    EXPECT_NE(panel->timeScale, 1.0f);
    EXPECT_EQ(panel->tween->timeScale(), panel->timeScale);

    // The panel holds the tween by its base type, and the test reads the ease kind from Tween.
    auto* tween = dynamic_cast<Tween*>(panel->tween.get());
    // Positions follow the column layout: QuadraticOut is the sixth button below the heading, at
    // 19 + 5 * 25 + 10 = 154. Linear comes last, when the tween holds CircularOut, so that its tap
    // has to change something.
    struct Case {
        EaseKind kind;
        float x;
        float y;
    } cases[] = {
        // The first column under its heading, the second from the top.
        {EaseKind::QuadraticOut, kScreenWidth - 185, kLabelPitch + kButtonPitch * 5 + 10},
        {EaseKind::ExponentialIn, kScreenWidth - 85, 10},
        {EaseKind::CircularOut, kScreenWidth - 85, kButtonPitch * 4 + 10},
        {EaseKind::Linear, kScreenWidth - 185, kLabelPitch + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TapGui(c.x, c.y);
        EXPECT_EQ(tween->easeKind(), c.kind);
    }
}

// The tap lands where the play button would be if there were a tween.
TEST_F(TweenDemoGUITest, DrawsNothingWithoutATween) {
    auto* panel = GameObject::Create("Panel")->AddComponent<TweenDemoGUI>();
    TapGui(20, PanelButtonY(0));
    EXPECT_FALSE(panel->tween);
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
}

// The second shake starts while the first has the target displaced. If it took that place for its
// start, it would come to rest there, so ending at (1, 2, 3) shows that the first was undone
// before it was replaced.
TEST_F(TweenDemoGUITest, ShakesReplaceOneAnotherAndEndAtRest) {
    Transform* target = Target("Shaken");
    target->set_position(Vector3(1, 2, 3));
    auto* demo = GameObject::Create("Shakes")->AddComponent<ShakeTweenDemo>();
    demo->target = Ref(target);
    Frames(1);
    TapGui(20, 10);
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
    ASSERT_TRUE(demo->tween);
    // Kept so that the replaced tween can be compared and its status read after the demo has
    // dropped it.
    std::shared_ptr<game::TweenBase> first = demo->tween;
    Frames(5);
    // The last button shakes every second frame.
    TapGui(20, kButtonPitch * 6 + 10);
    EXPECT_NE(demo->tween, first);
    EXPECT_EQ(first->status(), TweenStatus::Destroyed);
    Frames(40);
    EXPECT_EQ(demo->tween->status(), TweenStatus::Destroyed);
    EXPECT_EQ(target->position(), Vector3(1, 2, 3));
}

TEST_F(TweenDemoGUITest, TheDemosMakeTheirTweensAtStart) {
    Transform* a = Target("A");
    Transform* b = Target("B");
    auto* color = GameObject::Create("Colour")->AddComponent<ColorTweenDemo>();
    color->target = Ref(a);
    auto* sequence = GameObject::Create("Sequence")->AddComponent<TweenSequenceDemo>();
    sequence->targets = {Ref(a), Ref(b)};
    auto* timeline = GameObject::Create("Timeline")->AddComponent<TweenTimelineDemo>();
    timeline->targets = {Ref(a), Ref(b)};
    Frames(1);
    ASSERT_TRUE(color->tween);
    // -1 means repeating without end, which is why this tween is still running after the eight
    // seconds below.
    EXPECT_EQ(color->tween->iterations(), -1);
    auto* sequenceGroup = dynamic_cast<game::TweenSequence*>(sequence->tween.get());
    ASSERT_NE(sequenceGroup, nullptr);
    EXPECT_EQ(sequenceGroup->entries().size(), 2u);
    auto* timelineGroup = dynamic_cast<game::TweenTimeline*>(timeline->tween.get());
    ASSERT_NE(timelineGroup, nullptr);
    // Stops the test here if the count is off, because the next line reads the fourth entry.
    ASSERT_EQ(timelineGroup->entries().size(), 4u);
    EXPECT_FLOAT_EQ(timelineGroup->entries()[3].startTime, 2.25f);
    // The groups wait, paused, for the panel's play button.
    EXPECT_EQ(sequence->tween->status(), TweenStatus::Paused);
    sequence->tween->Play();
    timeline->tween->Play();
    // Long enough for both groups to finish. Each finish message must appear exactly once, so a
    // completion reported twice would fail as well.
    Frames(60 * 8);
    EXPECT_EQ(CountLogs(LogType::Log, "Sequence demo finished"), 1);
    EXPECT_EQ(CountLogs(LogType::Log, "Timeline demo finished"), 1);
    EXPECT_EQ(color->tween->status(), TweenStatus::Running);
}

}  // namespace
