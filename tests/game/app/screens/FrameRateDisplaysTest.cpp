// Both frame-rate displays stepped at fixed frame times: their windows, the
// remainder carried over, and the real rate shown under pause and slow motion.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Material.h"
#include "engine/ui/GUIText.h"
#include "engine/ui/Text.h"
#include "game/app/screens/CompositeFormat.h"
#include "game/app/screens/FpsCounter.h"
#include "game/app/screens/FpsHud.h"
#include "support/TestWorld.h"

using namespace engine;
using game::FpsCounter;
using game::FpsHud;

namespace {

class FpsCounterTest : public testing_support::WorldTest {
protected:
    // The format goes into the text before the counter is added, because the counter takes its
    // format from there and later overwrites the text with the result. `text` points to the
    // component made last.
    FpsCounter* Make(const char* format) {
        GameObject* go = GameObject::Create("Fps");
        text = go->AddComponent<Text>();
        text->text = format;
        return go->AddComponent<FpsCounter>();
    }
    Text* text = nullptr;
};

TEST_F(FpsCounterTest, UpdatesFourTimesASecondCarryingTheRemainder) {
    FpsCounter* counter = Make("{0} fps");
    Frames(1, 1.0f / 60.0f);
    EXPECT_EQ(counter->format, "{0} fps");
    EXPECT_EQ(text->text, "{0} fps") << "nothing is shown before the first window ends";
    // The first window closes at its 16th frame (16/60 > 0.25), then each
    // one starts with the 1/60 s the last one ran over.
    Frames(15, 1.0f / 60.0f);
    EXPECT_EQ(text->text, "60.0 fps");
    // 16 frames last 16/60 s, and taking off the 0.25 s window leaves 1/60 s for the next one.
    EXPECT_NEAR(counter->accumulated, 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(counter->frames, 0);
    // Emptied so that the next write shows up, as the new value would otherwise equal the old one.
    text->text.clear();
    Frames(14, 1.0f / 60.0f);
    // The carried 1/60 s and 14 frames make 15/60 = 0.25 s, which reaches the window's length but
    // does not pass it.
    EXPECT_EQ(text->text, "") << "the carried 1/60 s makes the next window one frame shorter";
    Frames(1, 1.0f / 60.0f);
    // The rate is 15 frames over the 15/60 s they took. Dividing by the full 16/60 s, carry
    // included, would give 56.25.
    EXPECT_EQ(text->text, "60.0 fps") << "the carried time is not counted twice";
}

TEST_F(FpsCounterTest, ShowsTheRealRateUnderPauseAndSlowMotionAndSkipsEmptyFrames) {
    struct Case {
        const char* name;
        float timeScale;
        float frameTime;
        const char* shown;
    } cases[] = {{"paused", 0.0f, 1.0f / 30.0f, "30.0"},
                 {"slow motion", 0.1f, 1.0f / 30.0f, "30.0"},
                 {"frames of no time", 1.0f, 0.0f, "{0}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new world becomes the current one, so Make creates its objects there and no frame
        // count or time scale is left from the previous case.
        World fresh;
        FpsCounter* counter = Make("{0}");
        Time::set_timeScale(c.timeScale);
        // Past the first window of 0.25 s and short of the second.
        fresh.Run(9, c.frameTime);
        // At 1/30 s a frame the window closes on the 8th frame (8/30 is about 0.267 s), even when
        // scaled time stands still. Frames of no time never fill a window, so the format itself
        // stays on show.
        EXPECT_EQ(text->text, c.shown);
        // NaN is the one value that does not equal itself. It would come from dividing zero frames
        // by zero time.
        EXPECT_TRUE(counter->fps == counter->fps) << "never NaN";
    }
}

TEST_F(FpsCounterTest, AnInstantaneousCounterShowsTheLastFrameAndAMalformedFormatOnlyWarns) {
    FpsCounter* counter = Make("{1}");
    counter->instantaneous = true;
    // 20 frames of 0.02 s make 0.4 s, so one window closes and the malformed format really is
    // tried. The text then keeps its old content.
    Frames(20, 0.02f);
    EXPECT_NEAR(counter->fps, 50.0f, 0.01f);
    EXPECT_EQ(text->text, "{1}");
    EXPECT_GE(CountLogs(LogType::Warning, "is malformed"), 1);
}

class FpsHudTest : public testing_support::WorldTest {};

TEST_F(FpsHudTest, ColoursItsRateAndRestartsItsWindow) {
    struct Case {
        const char* name;
        float fps;
        Color color;
    } cases[] = {{"8 fps: red", 8, Color::red()},
                 {"15 fps: yellow", 15, Color::yellow()},
                 {"40 fps: green", 40, Color::green()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        GameObject* go = GameObject::Create("Hud");
        auto* text = go->AddComponent<GUIText>();
        auto* hud = go->AddComponent<FpsHud>();
        // Both settings are in place as soon as the component is added, before a frame has run.
        EXPECT_EQ(Application::targetFrameRate(), 60);
        EXPECT_FALSE(hud->useGUILayout);
        int frames = 0;
        // `frames` is zero before the first frame and again when a window closes, so the loop has
        // to run once before testing it. The cap of 100 stops a window that never closes from
        // looping forever.
        do {
            fresh.Run(1, 1.0f / c.fps);
        } while (hud->frames != 0 && ++frames < 100);
        // The loop counts the frames that left the window open, so the closing one is added here.
        // At 15 fps half a second is 7.5 frames, hence the tolerance of one.
        EXPECT_NEAR(float(frames + 1), 0.5f * c.fps, 1.0f) << "one window of 0.5 s";
        EXPECT_EQ(text->text, game::FormatWithOneArgument(FpsHud::kFormat, game::FixedPoint(c.fps, 2)).value());
        // The colour is set on the text's material, so that is where it is read.
        EXPECT_EQ(text->material()->color(), c.color);
        EXPECT_EQ(hud->timeLeft, hud->interval) << "the window restarted";
        EXPECT_EQ(hud->accumulated, 0.0f);
    }
}

TEST_F(FpsHudTest, PausedItShowsTheRealRateNotNaN) {
    GameObject* go = GameObject::Create("Hud");
    auto* text = go->AddComponent<GUIText>();
    go->AddComponent<FpsHud>();
    Time::set_timeScale(0.0f);
    // 40 frames are about 0.67 s of real time, enough to close one 0.5 s window although scaled
    // time does not move.
    Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(text->text, "60.00 FPS");
    EXPECT_EQ(text->material()->color(), Color::green());
}

// The text it requires can still be taken away before it starts.
TEST_F(FpsHudTest, WithoutAGUITextItSaysSoAndSwitchesOff) {
    GameObject* go = GameObject::Create("Hud");
    auto* hud = go->AddComponent<FpsHud>();
    // Adding the display brought this text along. It is destroyed at once, before the first frame,
    // so the display finds it gone when it starts.
    Object::DestroyImmediate(go->GetComponent<GUIText>());
    Frames(2);
    EXPECT_FALSE(hud->enabled());
    // One message over two frames shows that the display stops after reporting.
    EXPECT_EQ(CountLogs(LogType::Log, FpsHud::kMissingText), 1);
}

}  // namespace
