/*
 * Drives a snapping hill through real frames and checks where its snap height lies and how a drag
 * ends: by a glide, at once, or by the hill being taken from the finger. Apart from the test of
 * the modes, each test calls LoadSnapping, then Grab, then MoveBy if the hill is to move, since
 * each step builds on the start point and finger travel kept in the fixture. The walking lock is
 * checked beside the hill's flags because a glide keeps both the lock and the dragging flag after
 * the finger has gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shaping/ShapingScene.h"
#include "game/tween/Tween.h"

namespace shaping_test {
namespace {

constexpr float kGrabMove = 6.0f;
// Finger pixels per unit of handle travel in a drag, about 10.97: a full screen height of 768
// pixels moves the handle 70 units. Inside this namespace it hides the camera scale of the same
// name, 76.8, with which MoveBy would move the handle seven times too far.
constexpr float kPixelsPerUnit = 768.0f / 70.0f;

class SnappingHillTest : public ShapingTest {
protected:
    // A snapping hill whose handle starts at (0, -1) with limits y -3..2.
    void LoadSnapping(const std::string& fields, Rect limits = Rect(-1, -3, 2, 5)) {
        HillSpec spec = Hill("Hill", 0, 0, "SnappingHill", fields);
        spec.limits = limits;
        Load({spec});
        hill = Get<SnappingHill>("Hill");
        handle = Handle("Hill");
        // Taken once the level has settled. The handle at (0, -1) lies 76.8 pixels below the
        // screen's centre.
        start = ScreenOf(handle->transform()->position());
        controller->onSplineSnappedAway.AddListener(Action<>([this] { ++snappedAway; }));
    }
    void Grab() {
        input.Down(0, start);
        input.MoveTo(0, start + Vector2(0, kGrabMove));
        ASSERT_TRUE(hill->dragging);
    }
    // Moves the finger so that the virtual handle goes `units` from where
    // it was grabbed, one frame.
    void MoveBy(float units) {
        // Travel adds up over calls and leaves out the grab move, which does not shift the handle.
        // Two calls with -1 make about -21.9 pixels and take the handle from -1 to -3.
        finger += units * kPixelsPerUnit;
        input.MoveTo(0, start + Vector2(0, kGrabMove + finger));
    }

    SnappingHill* hill = nullptr;
    BoundsLimits* handle = nullptr;
    Vector2 start;
    float finger = 0.0f;
    int snappedAway = 0;
};

TEST_F(SnappingHillTest, TheSnapHeightLiesWhereTheModeSays) {
    struct Case {
        int mode;
        float snapHeight;
    } cases[] = {{0, 10.0f}, {1, 15.0f}, {2, 20.0f}, {7, 3.0f}};
    // The limits run from 10 to 20, so modes 0, 1 and 2 give the bottom, the middle and the top.
    // Mode 7 is none of these and takes the snapHeight field, 3.
    for (const Case& c : cases) {
        World level;
        Input::set_touchBuild(true);
        testing_support::TempContent own;
        InputDriver drive(level, kDt);
        HillSpec spec = Hill("Hill", 0, 0, "SnappingHill",
                             "\"snapMode\": " + std::to_string(c.mode) + ", \"snapHeight\": 3, \"snapRange\": 5");
        spec.limits = Rect(-1, 10, 2, 10);
        LoadLevel(drive, own, {spec});
        auto* snapping = GameObject::Find("Hill")->GetComponent<SnappingHill>();
        EXPECT_EQ(snapping->snapHeight, c.snapHeight) << "mode " << c.mode;
        EXPECT_EQ(snapping->zoneBottom, c.snapHeight - 5.0f) << "mode " << c.mode;
        EXPECT_EQ(snapping->zoneTop, c.snapHeight + 5.0f) << "mode " << c.mode;
        GameController::set_SceneActive(false);
    }
}

TEST_F(SnappingHillTest, AReleasedHillGlidesToItsRestHeightAndHoldsTheLockUntilThen) {
    // Limits from -4 to 3 put the middle at -0.5 and let the handle reach -3 without passing its
    // limit.
    LoadSnapping("", Rect(-1, -4, 2, 7));
    EXPECT_EQ(hill->snapHeight, -0.5f);
    Grab();
    MoveBy(-1.0f);
    MoveBy(-1.0f);
    EXPECT_NEAR(handle->transform()->position().y, -3.0f, 1e-4f) << "an identity curve leaves heights alone";
    input.Up(0, start);
    EXPECT_TRUE(hill->snapTweenRunning);
    EXPECT_TRUE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 1);
    // 2.5 below the snap height with a range of 5: half the tween's 0.5 s.
    ASSERT_TRUE(hill->snapTween());
    EXPECT_NEAR(hill->snapTween()->duration(), 0.25f, 1e-6f);
    input.Down(1, start);
    input.MoveTo(1, start + Vector2(0, kGrabMove));
    EXPECT_EQ(selector->GetGrabbedSpline(1), nullptr) << "a gliding hill cannot be grabbed";
    EXPECT_EQ(controller->walkingLockCount, 1);
    input.Up(1, start);
    // 30 frames are 0.5 s, twice the length of this glide.
    input.Frames(30);
    EXPECT_FALSE(hill->snapTweenRunning);
    EXPECT_FALSE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 0);
    EXPECT_NEAR(handle->transform()->position().y, -0.5f, 1e-5f);
    EXPECT_EQ(snappedAway, 0);
}

TEST_F(SnappingHillTest, ReleasedPastItsLimitItGlidesToRestAndStaysThere) {
    LoadSnapping("");
    Grab();
    MoveBy(-1.0f);
    MoveBy(-1.0f);
    // The virtual height is now -3.5, half a unit below the lower limit of -3.
    MoveBy(-0.5f);
    EXPECT_TRUE(hill->overLimit);
    input.Up(0, start);
    EXPECT_TRUE(hill->snapTweenRunning);
    input.Frames(60);
    EXPECT_FALSE(hill->dragging);
    EXPECT_FALSE(hill->snapping) << "no spring-back after the glide";
    EXPECT_NEAR(handle->transform()->position().y, -0.5f, 1e-5f);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

TEST_F(SnappingHillTest, AReleaseOnTheSnapHeightEndsTheDragAtOnce) {
    // Limits from -3 to 1 have their middle at -1, where the handle already rests, so there is no
    // distance left to glide.
    LoadSnapping("", Rect(-1, -3, 2, 4));
    EXPECT_EQ(hill->snapHeight, -1.0f);
    Grab();
    input.Up(0, start);
    EXPECT_FALSE(hill->snapTweenRunning);
    EXPECT_FALSE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

TEST_F(SnappingHillTest, AHardSnapTakesTheHillAwayFromTheFinger) {
    LoadSnapping("\"hardSnapping\": true, \"snapMode\": 0, \"snapRange\": 1");
    EXPECT_EQ(hill->snapHeight, -3.0f);
    EXPECT_EQ(hill->zoneTop, -2.0f);
    int released = 0;
    Get<game::SplineEvents>("Hill")->AddTouchReleasedListener(Action<>([&] { ++released; }));
    Grab();
    // From -1 to -1.5, still above the zone's top at -2. The next move reaches -2.1, inside the
    // zone.
    MoveBy(-0.5f);
    EXPECT_TRUE(selector->IsTouchDragging(0)) << "above the zone";
    MoveBy(-0.6f);
    EXPECT_EQ(selector->GetTouch(0), nullptr) << "the hill was taken away from the finger";
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(hill->snapTweenRunning);
    EXPECT_EQ(controller->walkingLockCount, 1);
    MoveBy(2.0f);
    EXPECT_TRUE(hill->snapTweenRunning) << "the finger no longer moves the hill";
    input.Frames(40);
    EXPECT_NEAR(handle->transform()->position().y, -3.0f, 1e-5f) << "glided to the bottom of its rectangle";
    EXPECT_FALSE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 0);
    // The snapped event marks the projected height meeting the snap height;
    // taking the hill away returns before that check.
    EXPECT_EQ(snappedAway, 0);
    input.Up(0, start);
}

TEST_F(SnappingHillTest, TheSnappedEventMarksArrivingAtAndLeavingTheSnapHeight) {
    LoadSnapping("\"snapRange\": 2");
    // Flat from halfway: every height in the inner half of the zone maps
    // exactly onto the snap height.
    hill->snapCurve = AnimationCurve({Keyframe(0, 0, 2, 2), Keyframe(0.5f, 1, 0, 0), Keyframe(1, 1, 0, 0)});
    int snapped = 0;
    Get<game::SplineEvents>("Hill")->AddHardSnappedListener(Action<>([&] { ++snapped; }));
    Grab();
    MoveBy(0.1f);
    EXPECT_EQ(handle->transform()->position().y, -0.5f) << "pulled onto the snap height";
    EXPECT_EQ(snapped, 1);
    MoveBy(0.5f);
    EXPECT_EQ(handle->transform()->position().y, -0.5f);
    EXPECT_EQ(snapped, 1) << "staying there raises nothing";
    // The travel is now 1.8, so the virtual height is 0.8, which is 1.3 from the snap height. The
    // flat part of the curve covers only 1 unit, half the range of 2, so the handle comes loose.
    MoveBy(1.2f);
    EXPECT_GT(handle->transform()->position().y, -0.5f);
    EXPECT_EQ(snapped, 2) << "leaving raises it again";
    EXPECT_EQ(snappedAway, 2) << "the game controller hears each";
    input.Up(0, start);
    input.Frames(40);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

}  // namespace
}  // namespace shaping_test
