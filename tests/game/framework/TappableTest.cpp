/*
 * Checks how presses on a cube become pressed, released and tapped events. Most tests drive
 * simulated fingers through the input driver, the event system and the physics raycaster, and
 * compare the lines their listeners recorded. A few call the handlers directly with hand-made
 * event data. A final test runs a whole scene from JSON files through the player and reads the
 * result from the dumped scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/scene/Json.h"
#include "game/framework/GameController.h"
#include "game/framework/PointerInputManager.h"
#include "game/framework/Tappable.h"
#include "support/TempContent.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::PointerPoint;
using game::Tappable;

namespace {

// One simulated frame at 60 per second, so 30 frames make up the 0.5 s tap limit.
constexpr float kDt = 1.0f / 60.0f;

// Lets the cube be dragged, as the draggable object does.
class TapDragCatcher : public MonoBehaviour, public IDragHandler {
    ENGINE_OBJECT(TapDragCatcher, MonoBehaviour)
public:
    // Empty on purpose: implementing the drag interface is enough to make the cube a drag target.
    void OnDrag(PointerEventData&) override {}
};
ENGINE_REGISTER(TapDragCatcher) {}

using Lines = std::vector<std::string>;

// A cube at the origin seen by a camera at z = -10, which covers the centre
// of the 1024x768 screen.
class TappableTest : public testing_support::WorldTest {
protected:
    // All members are initialised before this body runs, so the temporary data folder is already
    // in place when the game controller is added.
    TappableTest() {
        Input::set_touchBuild(true);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        cam->AddComponent<PhysicsRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<game::PointerInputManager>();
        controller = GameObject::Create("Game Controller")->AddComponent<game::GameController>();
        GameObject* cube = GameObject::Create("Cube");
        cube->AddComponent<BoxCollider>();
        tappable = cube->AddComponent<Tappable>();
        // Hands the cube's box to the physics scene now, so the raycaster can hit it without a
        // physics step having run first.
        Physics::SyncTransforms();
        Listen(tappable->onPressed, "pressed");
        Listen(tappable->onReleased, "released");
        Listen(tappable->onTapped, "tapped");
    }

    // Records a line such as "pressed 0", where the number is the pointer id, and keeps the
    // position in a parallel list. The listener captures this, so it must not be called after the
    // fixture is gone.
    void Listen(game::PointerPointEvent& event, std::string name) {
        event.AddListener(Action<PointerPoint>([this, name](PointerPoint p) {
            heard.push_back(name + " " + std::to_string(p.pointerId));
            points.push_back(p.position);
        }));
    }

    // Returns the lines since the last call and empties the list, so each stage of a test sees its
    // own events. The recorded points are not cleared.
    Lines Take() {
        Lines out = heard;
        heard.clear();
        return out;
    }

    // Counts over the whole test so far; Take does not reset it.
    int Haptics() const { return CountLogs(LogType::Log, "haptics: trigger Success"); }

    const Vector2 centre{512, 384};
    const Vector2 aside{50, 50};
    Camera* camera;
    game::GameController* controller;
    Tappable* tappable;
    Lines heard;
    std::vector<Vector3> points;
    // Level start reads the saved haptics switch.
    testing_support::TempDataFolder data;
    InputDriver input{world, kDt};
};

TEST_F(TappableTest, ATapIsPressedReleasedAndTappedEachWithAHaptic) {
    input.Tap(0, centre);
    EXPECT_EQ(Take(), (Lines{"pressed 0", "released 0", "tapped 0"}));
    // One haptic for each of the three events.
    EXPECT_EQ(Haptics(), 3);
    ASSERT_EQ(points.size(), 3u);
    // The z part is the distance along the view axis: the cube at 0 less the camera at -10 gives
    // 10.
    EXPECT_EQ(points[0], Vector3(512, 384, 10)) << "a screen point at the cube's depth in front of the camera";
}

TEST_F(TappableTest, WorldPointsWhenConverting) {
    tappable->convertToWorld = true;
    tappable->haptics = false;
    input.Tap(0, centre + Vector2(10, 0));
    EXPECT_EQ(Take().size(), 3u);
    EXPECT_EQ(Haptics(), 0);
    // Depth 10 in front of a camera at z = -10 lands on the plane z = 0, and ten pixels right of
    // centre gives a positive x.
    EXPECT_NEAR(points[0].z, 0.0f, 1e-4);
    EXPECT_GT(points[0].x, 0.0f);
    // The pressed pixel, 512 + 10 = 522, at the cube's depth of 10.
    Vector3 expected = camera->ScreenToWorldPoint({522, 384, 10});
    EXPECT_NEAR(points[0].x, expected.x, 1e-4);
    EXPECT_NEAR(points[0].y, expected.y, 1e-4);
}

TEST_F(TappableTest, ALongPressOrADragIsNoTap) {
    input.Down(0, centre);
    input.Frames(30);
    input.Up(0, centre);
    // 31 frames at 1/60 s come to about 0.517 s, just over the limit. The release is still raised;
    // only the tap is held back.
    EXPECT_EQ(Take(), (Lines{"pressed 0", "released 0"})) << "held for 31 frames: longer than 0.5 s";

    tappable->gameObject()->AddComponent<TapDragCatcher>();
    input.Down(0, centre);
    // The finger leaves by 15 pixels and returns to its start, so comparing the press and release
    // positions would not reveal the drag.
    input.MoveTo(0, centre + Vector2(15, 0));
    input.MoveTo(0, centre);
    input.Up(0, centre);
    EXPECT_EQ(Take(), (Lines{"pressed 0", "released 0"}));

    PointerEventData dragged;
    // The id matches the pressing pointer, so a wrong pointer cannot be the reason this click is
    // refused.
    dragged.pointerId = tappable->pointerId;
    dragged.dragging = true;
    tappable->OnPointerClick(dragged);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TappableTest, OnlyThePressingPointerReleasesAndTaps) {
    input.Down(0, centre);
    // The second press takes over as the pressing pointer, so finger 0 can no longer release or
    // tap.
    input.Down(1, centre);
    EXPECT_EQ(Take(), (Lines{"pressed 0", "pressed 1"}));
    input.Up(0, centre);
    EXPECT_TRUE(Take().empty()) << "finger 1 pressed last";
    input.Up(1, centre);
    EXPECT_EQ(Take(), (Lines{"released 1", "tapped 1"}));
}

TEST_F(TappableTest, BlockedInputStopsPressReleaseAndTap) {
    // Leaves a recent accepted press behind, which the blocked tap that follows must not be able
    // to use.
    input.Tap(0, centre);
    Take();
    controller->SetInputBlocked(true);
    input.Tap(0, centre);
    EXPECT_TRUE(Take().empty()) << "the accepted press lies less than 0.5 s back, but the release is blocked";

    controller->SetInputBlocked(false);
    input.Down(0, centre);
    // The press has already been accepted, so the block has to be checked again at the release.
    controller->SetInputBlocked(true);
    input.Up(0, centre);
    EXPECT_EQ(Take(), (Lines{"pressed 0"})) << "a block set during the press stops its tap";
}

TEST_F(TappableTest, TheTapLimitRunsOnRealTimeUnderAPause) {
    // Scaled time now stands still. Measured by it, any hold would last 0 s and count as a tap,
    // whereas 41 real frames come to about 0.68 s.
    Time::set_timeScale(0.0f);
    input.Tap(0, centre);
    EXPECT_EQ(Take(), (Lines{"pressed 0", "released 0", "tapped 0"}));
    input.Down(0, centre);
    input.Frames(40);
    input.Up(0, centre);
    EXPECT_EQ(Take(), (Lines{"pressed 0", "released 0"})) << "held for 41 frames of real time while paused";
}

TEST_F(TappableTest, WithoutAPressCameraNothingIsRaised) {
    // Event data built by hand carries no press camera, and calling the handlers directly bypasses
    // the event system that would fill it in.
    PointerEventData data;
    data.pointerId = 0;
    tappable->OnPointerDown(data);
    tappable->OnPointerUp(data);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Haptics(), 0);
}

// A level run headless from its files: an input script taps the cube, whose
// tap event switches the door off.
TEST(TappableSceneTest, AScriptedTapOnTheCubeDeactivatesTheDoor) {
    testing_support::TempContent content;
    content.Write("scenes/tap.scene.json", R"({"format": 1, "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
            {"type": "Camera"}, {"type": "PhysicsRaycaster"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "PointerInputManager"}]},
        {"name": "Game Controller", "components": [{"type": "GameController"}]},
        {"id": "door", "name": "Door"},
        {"name": "Cube", "components": [
            {"type": "BoxCollider"},
            {"type": "Tappable", "fields": {
                "onTapped": {"calls": [{"target": {"ref": "door"}, "method": "SetActive", "arg": false}]}}}]}
    ]})");
    // The press spans two frames, and the run of 10 frames leaves time after the release for the
    // tap to act before the scene is dumped.
    content.Write("input/tap.input.json", R"({"events": [
        {"frame": 3, "pointer": 0, "phase": "down", "x": 512, "y": 384},
        {"frame": 5, "pointer": 0, "phase": "up", "x": 512, "y": 384}]})");
    auto dump = content.root() / "dump.json";
    PlayerOptions options;
    // The options are used only if Parse returns something that tests false; otherwise the test
    // stops here.
    ASSERT_FALSE(PlayerOptions::Parse(
        {"--headless", "--no-render", "--scene", (content.root() / "scenes/tap.scene.json").string(), "--input",
         (content.root() / "input/tap.input.json").string(), "--frames", "10", "--data-dir",
         (content.root() / "data").string(), "--dump-scene", dump.string()},
        options));
    Player player(options);
    ASSERT_EQ(player.Run(), 0);
    auto text = ReadTextFile(dump.string());
    ASSERT_TRUE(text);
    auto scenes = ParseJson(*text);
    ASSERT_TRUE(scenes);
    // Points into the parsed scene, so it is valid only as long as that value lives.
    const Value* door = nullptr;
    for (const Value& o : scenes->Find("objects")->asArray())
        if (o.Find("name")->asString() == "Door") door = &o;
    ASSERT_NE(door, nullptr);
    // The scene file gives the door no "active" entry, so the false found in the dump comes from
    // the cube's tap event.
    ASSERT_NE(door->Find("active"), nullptr);
    EXPECT_EQ(*door->Find("active"), Value(false));
}

}  // namespace
