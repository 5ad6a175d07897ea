/*
 * Feeds input in by hand, frame by frame, and checks what game code would read: mouse buttons,
 * touches, keys, scroll and axes. Events go in through InputInjector, which holds them until the
 * next step, or through InputDriver, whose calls inject and step in one go. That difference
 * decides where a test needs Frames and lets several injected events share one frame. Worlds start
 * as desktop builds, so tests about fingers switch to a touch build first. Some tables are
 * sequences whose rows rely on the state left by the row before.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Screen.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// What a reader sees of pointer 0 in one frame, as mouse button 0 and touch 0.
struct Seen {
    bool down = false, held = false, up = false;
    int touchCount = 0;
    // This and the zero vectors stay as they are when there is no touch to read.
    TouchPhase phase = TouchPhase::Began;
    Vector2 position, delta;

    static Seen Now() {
        Seen s;
        s.down = Input::GetMouseButtonDown(0);
        s.held = Input::GetMouseButton(0);
        s.up = Input::GetMouseButtonUp(0);
        s.touchCount = Input::touchCount();
        // Asking for touch 0 with no touches would throw.
        if (s.touchCount > 0) {
            Touch t = Input::GetTouch(0);
            s.phase = t.phase;
            s.position = t.position;
            s.delta = t.deltaPosition;
        }
        return s;
    }
};

// Comparing text instead of fields makes a failure print the whole frame. Phase, position and
// delta are left out when there is no touch, so their defaults cannot cause a mismatch.
std::string Describe(const Seen& s) {
    std::string out = std::string(s.down ? "down " : "") + (s.held ? "held " : "") + (s.up ? "up " : "") + "touches " +
                      std::to_string(s.touchCount);
    if (s.touchCount > 0)
        out += " phase " + std::to_string(int(s.phase)) + " at " + std::to_string(s.position.x) + "," +
               std::to_string(s.position.y) + " delta " + std::to_string(s.delta.x) + "," + std::to_string(s.delta.y);
    return out;
}

class InputTest : public testing_support::WorldTest {
protected:
    // Steps the fixture's world, which exists first because base class members are built before
    // this one. One call such as Down or MoveTo runs one frame, so its effect can be read right
    // after it.
    InputDriver input{world, kDt};
};

TEST_F(InputTest, PointerZeroIsBothMouseButtonAndFirstTouchInEitherBuild) {
    struct Frame {
        const char* name;
        void (*act)(InputDriver&);
        Seen expected;
    };
    // One gesture told frame by frame, so the order of the rows matters. The move from (100,100)
    // to (110,120) gives the delta (10,20); the release happens in place and gives none.
    const Frame frames[] = {
        {"press",
         [](InputDriver& d) {
             d.Down(0, {100, 100});
         },
         {true, true, false, 1, TouchPhase::Began, {100, 100}, {0, 0}}},
        {"hold still",
         [](InputDriver& d) { d.Frames(1); },
         {false, true, false, 1, TouchPhase::Stationary, {100, 100}, {0, 0}}},
        {"move",
         [](InputDriver& d) {
             d.MoveTo(0, {110, 120});
         },
         {false, true, false, 1, TouchPhase::Moved, {110, 120}, {10, 20}}},
        {"release",
         [](InputDriver& d) {
             d.Up(0, {110, 120});
         },
         {false, false, true, 1, TouchPhase::Ended, {110, 120}, {0, 0}}},
        {"after", [](InputDriver& d) { d.Frames(1); }, {false, false, false, 0, TouchPhase::Began, {}, {}}},
    };
    // The last row leaves nothing held, so the second pass can replay the same gesture in the same
    // world.
    for (bool touchBuild : {false, true}) {
        Input::set_touchBuild(touchBuild);
        for (const Frame& f : frames) {
            f.act(input);
            Seen seen = Seen::Now();
            EXPECT_EQ(Describe(f.expected), Describe(seen))
                << (touchBuild ? "touch build, " : "desktop build, ") << f.name;
            // With no touch left, the mouse stays where the finger was lifted, at (110,120).
            EXPECT_EQ(Vector3(f.expected.touchCount ? f.expected.position : Vector2(110, 120)), Input::mousePosition())
                << f.name;
        }
    }
}

TEST_F(InputTest, APressAndReleaseInOneFrameShowAcrossTwo) {
    for (bool touchBuild : {false, true}) {
        Input::set_touchBuild(touchBuild);
        // These four events are all queued before one step. The press shows in that frame and the
        // release is put off to the next, so a reader that polls once per frame sees both edges.
        InputInjector::Pointer(0, PointerAction::Down, {5, 5});
        InputInjector::Pointer(0, PointerAction::Up, {5, 5});
        InputInjector::Key(KeyCode::Space, true);
        InputInjector::Key(KeyCode::Space, false);
        Frames(1);
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_FALSE(Input::GetMouseButtonUp(0));
        EXPECT_EQ(TouchPhase::Began, Input::GetTouch(0).phase);
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
        Frames(1);
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        EXPECT_EQ(TouchPhase::Ended, Input::GetTouch(0).phase);
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
        // The third frame is where the ended touch disappears; it also leaves nothing held for the
        // second build.
        Frames(1);
        EXPECT_EQ(0, Input::touchCount());
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    }
}

TEST_F(InputTest, TwoFingersKeepTheirIdsAndOnlyTheFirstDrivesTheMouse) {
    Input::set_touchBuild(true);
    input.Down(3, {10, 10});
    // This press takes a frame of its own, so finger 3 is already stationary when finger 7 begins.
    input.Down(7, {500, 500});
    ASSERT_EQ(2, Input::touchCount());
    EXPECT_EQ(3, Input::GetTouch(0).fingerId);
    EXPECT_EQ(TouchPhase::Stationary, Input::GetTouch(0).phase);
    EXPECT_EQ(7, Input::GetTouch(1).fingerId);
    EXPECT_EQ(TouchPhase::Began, Input::GetTouch(1).phase);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the second finger is not a new mouse press";
    EXPECT_EQ(Vector3(10, 10, 0), Input::mousePosition());

    // Sent in the reverse order and read after a single step. Index 0 is still finger 3, because
    // touches are listed by when they began and not by when their events came.
    InputInjector::Touch(7, TouchPhase::Moved, {520, 490});
    InputInjector::Touch(3, TouchPhase::Moved, {12, 10});
    Frames(1);
    EXPECT_EQ(Vector2(2, 0), Input::GetTouch(0).deltaPosition);
    EXPECT_EQ(Vector2(20, -10), Input::GetTouch(1).deltaPosition);
    EXPECT_EQ(Vector3(12, 10, 0), Input::mousePosition());

    input.Up(3, {12, 10});
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the first finger's release is mouse button 0 up";
    // A lifted finger is still listed as ended in its last frame, so one more has to pass before
    // the count falls to 1.
    input.Frames(1);
    ASSERT_EQ(1, Input::touchCount());
    EXPECT_EQ(7, Input::GetTouch(0).fingerId);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a finger already down does not take the mouse over";
    input.Up(7, {520, 490});
    input.Down(7, {1, 2});
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "a finger touching with none down drives the mouse";
}

// Finger 2 lands while finger 1 is down and is ignored. It does not take over when finger 1 lifts;
// it has to lift as well and press again before it counts.
TEST_F(InputTest, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    Input::set_touchBuild(true);
    Input::set_multiTouchEnabled(false);
    input.Down(1, {10, 10});
    input.Down(2, {20, 20});
    input.MoveTo(2, {30, 30});
    ASSERT_EQ(1, Input::touchCount());
    EXPECT_EQ(1, Input::GetTouch(0).fingerId);
    input.Up(1, {10, 10});
    input.Frames(1);
    EXPECT_EQ(0, Input::touchCount()) << "the ignored finger stays ignored until it lifts";
    input.Up(2, {30, 30});
    input.Down(2, {40, 40});
    EXPECT_EQ(2, Input::GetTouch(0).fingerId);
}

TEST_F(InputTest, TapsInQuickSuccessionCountUp) {
    Input::set_touchBuild(true);
    struct Case {
        const char* name;
        float waitSeconds;
        Vector2 at;
        int tapCount;
    };
    // Each tap is down for one frame; the wait is between one tap's release
    // and the next press.
    const Case cases[] = {
        {"first", 1.0f, {100, 100}, 1},        {"quick, same place", 0.1f, {100, 100}, 2},
        {"quick, nearby", 0.1f, {110, 95}, 3}, {"quick, far away", 0.1f, {300, 100}, 1},
        {"quick again", 0.2f, {300, 100}, 2},  {"too slow", 0.5f, {300, 100}, 1},
    };
    for (const Case& c : cases) {
        // One frame less, because Down runs a frame itself: for 0.1 s, about 6 frames, 5 pass here
        // and the press is the sixth.
        input.Frames(int(c.waitSeconds / kDt) - 1);
        input.Down(0, c.at);
        EXPECT_EQ(c.tapCount, Input::GetTouch(0).tapCount) << c.name;
        input.Up(0, c.at);
        // The count set by the press still stands in the frame of the release.
        EXPECT_EQ(c.tapCount, Input::GetTouch(0).tapCount) << c.name;
    }
    input.Down(0, {300, 100});
    // The finger travels 100 pixels before it lifts. The next press is one frame later and at the
    // very spot of the release, so time and distance would both allow a higher count.
    input.MoveTo(0, {400, 100});
    input.Up(0, {400, 100});
    input.Down(0, {400, 100});
    EXPECT_EQ(1, Input::GetTouch(0).tapCount) << "a drag is not a tap";
}

TEST_F(InputTest, TouchDeltaTimeIsSinceTheLastChange) {
    Input::set_touchBuild(true);
    input.Down(0, {0, 0});
    EXPECT_FLOAT_EQ(0.0f, Input::GetTouch(0).deltaTime);
    input.Frames(2);
    input.MoveTo(0, {5, 0});
    // Two idle frames and the frame of the move itself make three, or 0.05 s. Frames without a
    // change do not restart the measure.
    EXPECT_NEAR(3 * kDt, Input::GetTouch(0).deltaTime, 1e-5f);
    input.MoveTo(0, {6, 0});
    EXPECT_NEAR(kDt, Input::GetTouch(0).deltaTime, 1e-5f);
    // The raw position stays where the touch began, although the finger is now at (6,0).
    EXPECT_EQ(Vector2(0, 0), Input::GetTouch(0).rawPosition);
}

TEST_F(InputTest, KeysAndAnyKey) {
    EXPECT_FALSE(Input::anyKey());
    input.KeyDown(KeyCode::R);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::T));
    input.Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    input.KeyUp(KeyCode::R);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
    // In the frame of the release the key already counts as not held, while GetKeyUp is true.
    EXPECT_FALSE(Input::anyKey());
    // In a desktop build pointer 1 is a mouse button. No key is held by now, so the result can
    // come from that button alone.
    input.Down(1, {0, 0});
    EXPECT_TRUE(Input::anyKeyDown()) << "mouse buttons count as keys";
}

TEST_F(InputTest, ScrollLastsOneFrame) {
    // Two scrolls within one frame add up, 1 + 2 = 3, and the axis reports a tenth of that, 0.3.
    InputInjector::MouseScroll({0, 1});
    InputInjector::MouseScroll({0, 2});
    Frames(1);
    EXPECT_EQ(Vector2(0, 3), Input::mouseScrollDelta());
    EXPECT_FLOAT_EQ(0.3f, Input::GetAxis("Mouse ScrollWheel"));
    Frames(1);
    EXPECT_EQ(Vector2(0, 0), Input::mouseScrollDelta());
    EXPECT_FLOAT_EQ(0.0f, Input::GetAxis("Mouse ScrollWheel"));
}

TEST_F(InputTest, MouseAxesAreTheMovementThisFrame) {
    // Pointer -1 moves the mouse without pressing a button. The first move sets the starting
    // point; the second covers 30 and -10 pixels, which the axes scale by a tenth to 3 and -1.
    input.MoveTo(-1, {100, 50});
    input.MoveTo(-1, {130, 40});
    EXPECT_FLOAT_EQ(3.0f, Input::GetAxis("Mouse X"));
    EXPECT_FLOAT_EQ(-1.0f, Input::GetAxisRaw("Mouse Y"));
    input.Frames(1);
    EXPECT_FLOAT_EQ(0.0f, Input::GetAxis("Mouse X"));
}

TEST_F(InputTest, EachBuildIgnoresTheOtherKindOfEvent) {
    InputInjector::Touch(0, TouchPhase::Began, {10, 10});
    Frames(1);
    EXPECT_EQ(0, Input::touchCount()) << "desktop: touches come from the mouse only";
    // The earlier touch was dropped by the desktop build. From here the roles are swapped and the
    // mouse events are dropped.
    Input::set_touchBuild(true);
    InputInjector::MouseMove({50, 60});
    InputInjector::MouseButton(0, true);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "touch: the mouse comes from touches only";
    EXPECT_EQ(0, Input::touchCount());
}

TEST_F(InputTest, OutOfRangeQueriesThrow) {
    // Index 0 is out of range too while there are no touches. An unknown axis name gives a
    // different exception type than a bad index.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_THROW(Input::GetMouseButton(7), std::out_of_range);
    EXPECT_THROW(Input::GetMouseButtonDown(-1), std::out_of_range);
    EXPECT_THROW(Input::GetAxis("Horizontal"), std::invalid_argument);
}

TEST_F(InputTest, ANewWorldStartsWithNothingHeld) {
    Input::set_touchBuild(true);
    input.Down(0, {1, 1});
    input.KeyDown(KeyCode::A);
    {
        // Becomes the current world while the fixture's world still has a finger and a key held,
        // so state carried over would show at once.
        World other;
        EXPECT_EQ(0, Input::touchCount());
        EXPECT_FALSE(Input::GetKey(KeyCode::A));
        EXPECT_FALSE(Input::touchBuild());
        // Checked again after a step, in case held input came back with the first frame.
        other.Step(kDt);
        EXPECT_EQ(0, Input::touchCount());
    }
}

TEST(KeyCode, NamesAsFilesWriteThem) {
    struct Case {
        const char* name;
        bool found;
        KeyCode key;
    };
    // Single letters match in either case, and a bare digit stands for the Alpha key. The Enter
    // key goes by the name Return here, so "Enter" is refused.
    const Case cases[] = {
        {"R", true, KeyCode::R},
        {"r", true, KeyCode::R},
        {"7", true, KeyCode::Alpha7},
        {"Alpha7", true, KeyCode::Alpha7},
        {"LeftArrow", true, KeyCode::LeftArrow},
        {"Escape", true, KeyCode::Escape},
        {"Space", true, KeyCode::Space},
        {"Return", true, KeyCode::Return},
        {"LeftShift", true, KeyCode::LeftShift},
        {"X", true, KeyCode::X},
        {"x", true, KeyCode::X},
        {"", false, KeyCode::None},
        {"Enter", false, KeyCode::None},
        {"?", false, KeyCode::None},
    };
    for (const Case& c : cases) {
        KeyCode key = KeyCode::None;
        EXPECT_EQ(c.found, KeyCodeFromName(c.name, key)) << c.name;
        // For an unknown name the test looks at the return value and leaves the key out of it.
        if (c.found) {
            EXPECT_EQ(c.key, key) << c.name;
        }
    }
    // Pins the numbers behind the names. Letters follow lowercase ASCII, so A is 97 and X, 23
    // letters on, is 120.
    EXPECT_EQ(97, int(KeyCode::A));
    EXPECT_EQ(273, int(KeyCode::UpArrow));
    EXPECT_EQ(120, int(KeyCode::X)) << "the letter X is a key like any other";
}

}  // namespace
