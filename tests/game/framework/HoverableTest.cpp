/*
 * Drives a Hoverable on a cube with simulated mouse and touch input, and with direct
 * OnPointerEnter and OnPointerExit calls, then checks the events it raises. The fixture builds a
 * camera with a raycaster, a pointer input manager, a game controller and the cube. Its two
 * listeners turn an event into a line such as "entered -1" in heard and store the position in
 * points. Tests act through input or the handlers, then call Take to compare the lines and empty
 * the list. The mouse arrives as pointer -1, fingers as 0 and up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/framework/GameController.h"
#include "game/framework/Hoverable.h"
#include "game/framework/PointerInputManager.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::Hoverable;
using game::PointerPoint;

namespace {

constexpr float kDt = 1.0f / 60.0f;

using Lines = std::vector<std::string>;

// A cube at the origin under the centre of the screen; the mouse hovers in
// this desktop build.
class HoverableTest : public testing_support::WorldTest {
protected:
    HoverableTest() {
        Input::set_touchBuild(false);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<Camera>();
        cam->AddComponent<PhysicsRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<game::PointerInputManager>();
        controller = GameObject::Create("Game Controller")->AddComponent<game::GameController>();
        GameObject* cube = GameObject::Create("Cube");
        cube->AddComponent<BoxCollider>();
        hoverable = cube->AddComponent<Hoverable>();
        // Brings physics up to date with the transforms just set, so that raycasts in the coming
        // frames can hit the cube.
        Physics::SyncTransforms();
        // Both listeners append to the same list, so one Take also proves the order of enters
        // against exits.
        hoverable->onEntered.AddListener(Action<PointerPoint>([this](PointerPoint p) { Hear("entered", p); }));
        hoverable->onExited.AddListener(Action<PointerPoint>([this](PointerPoint p) { Hear("exited", p); }));
        // Lets the new components start before a test sends input. The default member initialisers
        // have already run, so data and input exist here, data first.
        input.Frames(1);
    }

    void Hear(const std::string& what, const PointerPoint& p) {
        heard.push_back(what + " " + std::to_string(p.pointerId));
        points.push_back(p.position);
    }

    // Clears only heard, so a later Take sees just the events since this one. The points list
    // keeps growing, and its front stays the first event of the test.
    Lines Take() {
        Lines out = heard;
        heard.clear();
        return out;
    }

    // Fills in just the id and position, enough to call the handlers directly without a raycast.
    static PointerEventData Pointer(int id, Vector2 at) {
        PointerEventData data;
        data.pointerId = id;
        data.position = at;
        return data;
    }

    const Vector2 centre{512, 384};
    const Vector2 aside{50, 50};
    game::GameController* controller;
    Hoverable* hoverable;
    Lines heard;
    std::vector<Vector3> points;
    // Level start reads the saved haptics switch.
    testing_support::TempDataFolder data;
    InputDriver input{world, kDt};
};

TEST_F(HoverableTest, EntersAndExitsOnce) {
    // Starts off the cube, so the move to the centre is a real crossing.
    input.MoveTo(0, aside);
    input.MoveTo(0, centre);
    EXPECT_EQ(Take(), (Lines{"entered -1"}));
    // The x and y are the screen point; the z of 10 equals the distance from the camera at z -10
    // to the cube's centre at z 0.
    EXPECT_EQ(points.front(), Vector3(512, 384, 10));
    EXPECT_EQ(CountLogs(LogType::Log, "haptics: trigger Success"), 1);
    PointerEventData again = Pointer(-1, centre);
    hoverable->OnPointerEnter(again);
    EXPECT_TRUE(Take().empty()) << "a second enter before an exit";
    input.MoveTo(0, aside);
    EXPECT_EQ(Take(), (Lines{"exited -1"}));
    EXPECT_EQ(CountLogs(LogType::Log, "haptics: trigger Success"), 1) << "no haptic on exit";
}

TEST_F(HoverableTest, EachPointerEntersAndExitsOnItsOwn) {
    // Pointers 0 and 1 go inside, and the repeated enter of 0 raises nothing. Pointer 2 never
    // entered, so its exit is ignored. When 1 leaves, 0 is still inside and entered stays true
    // until 0 leaves too.
    PointerEventData first = Pointer(0, centre);
    PointerEventData second = Pointer(1, centre);
    PointerEventData stranger = Pointer(2, centre);
    hoverable->OnPointerEnter(first);
    hoverable->OnPointerEnter(second);
    hoverable->OnPointerEnter(first);
    hoverable->OnPointerExit(stranger);
    hoverable->OnPointerExit(second);
    EXPECT_TRUE(hoverable->entered) << "the first pointer is still inside";
    hoverable->OnPointerExit(first);
    EXPECT_FALSE(hoverable->entered);
    EXPECT_EQ(Take(), (Lines{"entered 0", "entered 1", "exited 1", "exited 0"}));
}

TEST_F(HoverableTest, TwoHeldFingersEachLeaveWhenReleased) {
    Input::set_touchBuild(true);
    hoverable->onlyWhileHeld = true;
    input.Down(0, centre);
    input.Down(1, centre);
    // The finger lifts without moving off the cube, so the release alone has to raise the exit.
    input.Up(1, centre);
    input.Up(0, centre);
    EXPECT_EQ(Take(), (Lines{"entered 0", "entered 1", "exited 1", "exited 0"}));
}

TEST_F(HoverableTest, OnlyWhileHeldCountsPressAndRelease) {
    hoverable->onlyWhileHeld = true;
    input.MoveTo(0, centre);
    EXPECT_TRUE(Take().empty()) << "the mouse hovers without being held";
    input.Down(0, centre);
    EXPECT_EQ(Take(), (Lines{"entered -1"}));
    input.Up(0, centre);
    EXPECT_EQ(Take(), (Lines{"exited -1"}));
    EXPECT_FALSE(Hoverable::IsPointerHeldState(-2, false)) << "right and middle buttons never count";
}

TEST_F(HoverableTest, BlockedInputStopsEnteringButNotLeaving) {
    controller->SetInputBlocked(true);
    input.MoveTo(0, centre);
    EXPECT_TRUE(Take().empty());
    controller->SetInputBlocked(false);
    // No frame has run since the block was lifted, so the enter comes from this direct call. The
    // exit must get through the new block, or the hover would stay open.
    PointerEventData mouse = Pointer(-1, centre);
    hoverable->OnPointerEnter(mouse);
    controller->SetInputBlocked(true);
    hoverable->OnPointerExit(mouse);
    EXPECT_EQ(Take(), (Lines{"entered -1", "exited -1"}));
}

TEST_F(HoverableTest, WithoutACameraTheStateStillChanges) {
    // Without an event camera neither event is raised, yet entered still follows the pointer.
    hoverable->eventCamera = nullptr;
    PointerEventData mouse = Pointer(-1, centre);
    hoverable->OnPointerEnter(mouse);
    EXPECT_TRUE(hoverable->entered);
    hoverable->OnPointerExit(mouse);
    EXPECT_FALSE(hoverable->entered);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
