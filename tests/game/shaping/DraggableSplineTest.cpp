/*
 * Drives hills through simulated finger input and checks that dragging leaves the game in a
 * consistent state. A grab takes a walking lock and the end of the drag must give it back exactly
 * once, also when the hill is released, disabled or destroyed midway. Helpers turn a handle's
 * world position into screen points for the input driver, and the large table runs its scripts in
 * worlds of their own. The remaining tests cover the shaping events, the drag direction and the
 * handing of a grab to another hill.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/shaping/OffsetFollower.h"
#include "game/shaping/ShapingScene.h"
#include "game/splines/SplineAttachedObject.h"

namespace shaping_test {
namespace {

class DraggableSplineTest : public ShapingTest {};

// Pixels of the first movement after the press, made before the measured part of the drag begins.
constexpr float kGrabMove = 6.0f;

// Reads the handle's position at the time of the call, so the result changes as the hill is
// shaped. The hill must exist, as the lookup is dereferenced.
Vector2 HandleOnScreen(const std::string& hill) {
    return ScreenOf(GameObject::Find(hill)->transform()->Find("Node 1")->position());
}

// Grabs the hill's handle with the finger and moves it `pixels` up (down
// when negative) in steps of at most 5 pixels, one a frame.
void GrabAndMove(InputDriver& input, int finger, const std::string& hill, float pixels) {
    // Taken before the press and reused below, so the target does not drift with the handle that
    // is being dragged. For 20 pixels the finger ends 26 above this point, after 4 steps; for -15
    // it ends 9 below, after 3.
    const Vector2 start = HandleOnScreen(hill);
    input.Down(finger, start);
    input.MoveTo(finger, start + Vector2(0, kGrabMove));
    const int steps = int(std::ceil(std::abs(pixels) / 5.0f));
    // With 0 pixels there are no steps, and the gesture ends after the first movement.
    if (steps > 0) input.MoveTo(finger, start + Vector2(0, kGrabMove + pixels), steps);
}

// Offsets from where the handle is now, not from where it was grabbed.
Vector2 FingerAt(const std::string& hill, float pixels) { return HandleOnScreen(hill) + Vector2(0, pixels); }

TEST_F(DraggableSplineTest, EveryLockTakenIsReleased) {
    // Extra fields for SnappingHill, merged into the level description: the soft variant leaves a
    // tween to run after the release, the hard one snaps during the drag.
    const std::string soft = "\"snapRange\": 1";
    const std::string hard = "\"hardSnapping\": true, \"snapMode\": 0, \"snapRange\": 1";
    struct Case {
        const char* name;
        std::string type;
        std::string fields;
        std::function<void(InputDriver&)> script;
    } cases[] = {
        {"grab and release", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 20);
             in.Up(0, FingerAt("Hill", 0));
         }},
        {"release all while dragging", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 20);
             // The finger stays down after this. Its later movement and lifting must neither take
             // a new lock that stays nor give back the old one a second time.
             SplineSelector::Instance()->ReleaseAll();
             in.MoveTo(0, FingerAt("Hill", 30), 3);
             in.Up(0, FingerAt("Hill", 30));
         }},
        {"hard snap", "SnappingHill", hard,
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", -15);
             in.MoveTo(0, FingerAt("Hill", -40), 3);
             in.Up(0, FingerAt("Hill", -40));
         }},
        {"release over the limit", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 35);
             in.Up(0, FingerAt("Hill", 0));
         }},
        {"overshoot, hold, release", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 100);
             // Holds the finger still for 40 frames beyond the limit, so the hill keeps being
             // updated without new movement before the release.
             in.Frames(40);
             in.Up(0, FingerAt("Hill", 0));
         }},
        {"regrab during the snap tween", "SnappingHill", soft,
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 5);
             in.Up(0, FingerAt("Hill", 0));
             // No frames are run between the release and this press, so it falls into the tween.
             // Finger 0 then presses as well, and the two are lifted in the opposite order.
             GrabAndMove(in, 1, "Hill", 10);
             GrabAndMove(in, 0, "Hill", 10);
             in.Frames(3);
             in.Up(1, FingerAt("Hill", 0));
             in.Up(0, FingerAt("Hill", 0));
         }},
        {"regrab during the snap-back", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 35);
             in.Up(0, FingerAt("Hill", 0));
             // Another finger presses right after the release, while the hill is still returning
             // from beyond its limit.
             GrabAndMove(in, 1, "Hill", 10);
             in.Frames(3);
             in.Up(1, FingerAt("Hill", 0));
         }},
        {"disabled while dragging", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 20);
             // The component goes inactive with the finger still down, so the lock has to be given
             // back without a normal release.
             GameObject::Find("Hill")->GetComponent<DraggableSpline>()->set_enabled(false);
             in.MoveTo(0, FingerAt("Hill", 30), 3);
             in.Up(0, FingerAt("Hill", 30));
         }},
        {"destroyed while dragging", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 20);
             // Worked out before the destruction, because the helper looks the hill up by name and
             // dereferences it.
             const Vector2 finger = FingerAt("Hill", 30);
             Object::Destroy(GameObject::Find("Hill"));
             in.MoveTo(0, finger, 3);
             in.Up(0, finger);
         }},
        {"destroyed after its spline events", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 20);
             const Vector2 finger = FingerAt("Hill", 30);
             GameObject* hill = GameObject::Find("Hill");
             // The events component goes first and at once, so the hill's own clean-up runs
             // without the component through which it reports shaping.
             Object::DestroyImmediate(hill->GetComponent<game::SplineEvents>());
             Object::Destroy(hill);
             in.MoveTo(0, finger, 3);
             in.Up(0, finger);
         }},
        {"disabled during the snap-back", "ShapeableHill", "",
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 35);
             in.Up(0, FingerAt("Hill", 0));
             // Switched off before any frame has run, so the lock must not depend on the snap-back
             // reaching its end.
             GameObject::Find("Hill")->GetComponent<DraggableSpline>()->set_enabled(false);
         }},
        {"disabled during the snap tween", "SnappingHill", soft,
         [](InputDriver& in) {
             GrabAndMove(in, 0, "Hill", 5);
             in.Up(0, FingerAt("Hill", 0));
             GameObject::Find("Hill")->GetComponent<DraggableSpline>()->set_enabled(false);
         }},
    };
    for (const Case& c : cases) {
        // A world for each case, so a lock or an object left behind by one script cannot affect
        // the next.
        World level;
        Input::set_touchBuild(true);
        game::TweenManager::Reset();
        testing_support::TempContent own;
        InputDriver drive(level, kDt);
        LoadLevel(drive, own, {Hill("Hill", 0.0f, 0.0f, c.type, c.fields)});
        GameController* gc = GameController::Instance();
        int disabled = 0, enabled = 0;
        gc->onWalkingDisabled.AddListener(Action<>([&] { ++disabled; }));
        gc->onWalkingEnabled.AddListener(Action<>([&] { ++enabled; }));
        c.script(drive);
        // Gives tweens and snap-backs time to finish, as the lock may be held beyond the release.
        // The counters are compared afterwards.
        drive.Frames(90);
        EXPECT_EQ(gc->walkingLockCount, 0) << c.name;
        EXPECT_TRUE(gc->walkingEnabled) << c.name;
        // Proves that the script really grabbed the hill. A press that missed the handle would
        // otherwise pass with 0 locks taken and 0 returned.
        EXPECT_GE(disabled, 1) << c.name;
        // Catches an unbalanced release that a final count of 0 alone could hide.
        EXPECT_EQ(disabled, enabled) << c.name;
        EXPECT_EQ(CountLogs(LogType::Exception, ""), 0) << c.name;
        // The hill is gone in the cases that destroy it, so there is no drag flag left to check.
        if (auto* hill =
                GameObject::Find("Hill") ? GameObject::Find("Hill")->GetComponent<DraggableSpline>() : nullptr) {
            EXPECT_FALSE(hill->dragging) << c.name;
        }
        GameController::set_SceneActive(false);
        Debug::ClearLogs();
        game::TweenManager::Reset();
    }
}

TEST_F(DraggableSplineTest, AGrabRaisesEachShapingEventOnce) {
    Load({Hill("Hill")});
    auto* events = Get<game::SplineEvents>("Hill");
    std::vector<std::string> heard;
    events->AddShapingStartedListener(Action<>([&] { heard.push_back("started"); }));
    events->AddTouchReleasedListener(Action<>([&] { heard.push_back("released"); }));
    events->AddShapingFinishedListener(Action<>([&] { heard.push_back("finished"); }));
    GrabAndMove(input, 0, "Hill", 20);
    EXPECT_EQ(controller->walkingLockCount, 1);
    input.Up(0, FingerAt("Hill", 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "released", "finished"}));
    EXPECT_EQ(controller->walkingLockCount, 0);
    auto* hill = Get<ShapeableHill>("Hill");
    // The release is stamped with the current time, and the hill refuses a new grab until some
    // time has passed. The 31 frames below carry it past that pause.
    EXPECT_FLOAT_EQ(hill->lastReleaseTime, Time::time());
    EXPECT_FALSE(hill->CanBeGrabbed());
    input.Frames(31);
    EXPECT_TRUE(hill->CanBeGrabbed());
}

TEST_F(DraggableSplineTest, AnEndWithoutABeginRefreshesButLeavesTheLock) {
    Load({Hill("Hill")});
    auto* hill = Get<ShapeableHill>("Hill");
    // The qualified name calls the base version directly, without virtual dispatch. No drag was
    // begun, so neither this nor FinishShaping may push the lock count below 0.
    hill->DraggableSpline::EndDrag(0, false, Vector2::zero());
    hill->FinishShaping();
    EXPECT_EQ(controller->walkingLockCount, 0);
    EXPECT_FALSE(hill->dragging);
}

TEST_F(DraggableSplineTest, TheCameraDirectionSignsTheHorizontalDrag) {
    struct Case {
        const char* name;
        Vector3 cameraEuler;
        float expectedX;
    } cases[] = {
        {"looking along +z", {0, 0, 0}, 1.0f},
        {"looking along -z", {0, 180, 0}, -1.0f},
    };
    Load({Hill("Hill")});
    for (const Case& c : cases) {
        Camera::main()->transform()->set_eulerAngles(c.cameraEuler);
        auto* hill = Get<ShapeableHill>("Hill");
        // The normalised delta reaches Drag; read it through the handle's move.
        BoundsLimits* handle = Handle("Hill");
        // Puts the handle back, as the previous pass left it at x 0.7. The expected values are
        // measured from x 0.
        handle->transform()->set_position({0, -1, 0});
        hill->BeginDragAt(5, ScreenOf(handle->transform()->position()));
        // The same rightward delta is used in both passes. Turning the camera by 180 degrees makes
        // screen right point along -x, so the handle moves by -0.7 instead of 0.7.
        hill->DragByScreenDelta(5, Vector2(512, 300), Vector2(10.24f, 0));
        EXPECT_NEAR(handle->transform()->position().x, c.expectedX * 0.7f, 1e-5f) << c.name;
        hill->EndDragAt(5, Vector2(512, 300));
        EXPECT_EQ(controller->walkingLockCount, 0) << c.name;
    }
}

TEST_F(DraggableSplineTest, AHillBoundToAnotherPassesItsGrabsOn) {
    Load({Hill("Owner", -4.5f, 0.0f), Hill("Rider", 4.5f, 0.5f), Hill("Follower", 0.0f, 1.0f)});
    auto* owner = Get<ShapeableHill>("Owner");
    auto* rider = Get<ShapeableHill>("Rider");
    auto* follower = Get<ShapeableHill>("Follower");
    EXPECT_EQ(owner->ResolveDragTarget(), owner);
    // A node that sits on the owner's spline hands the grab to the owner.
    Transform* riderEnd = Find("Rider")->transform()->Find("Node 0");
    auto* attached = riderEnd->gameObject()->AddComponent<game::SplineAttachedObject>();
    attached->SetSplineAndParameter(Get<Spline>("Owner"), 1.0f);
    EXPECT_EQ(rider->ResolveDragTarget(), owner);
    // A follower decides first: following its own hill passes on to nothing,
    // so the attached node after it decides.
    auto* own = riderEnd->gameObject()->AddComponent<game::OffsetFollower>();
    own->target = engine::Ref(Handle("Follower"));
    own->followFactor = 1.0f;
    // Lets the new follower start, so that the hill it names is known when the grab is resolved.
    input.Frames(1);
    EXPECT_EQ(rider->ResolveDragTarget(), follower);
    follower->set_enabled(false);
    EXPECT_EQ(follower->ResolveDragTarget(), nullptr) << "a disabled hill takes no drag";
}

}  // namespace
}  // namespace shaping_test
