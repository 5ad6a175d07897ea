/*
 * Checks that pointer input reaches 3D objects through a camera: a pixel becomes a ray, the ray
 * finds a collider, and the event system calls the handlers on its object. The fixture builds the
 * camera, raycaster and event system, and each test adds boxes whose handlers note their calls in
 * the shared Journal. Take then returns those notes and empties the journal, so the order of the
 * calls is what gets compared. Positions are given as pixels projected from the boxes, not as
 * fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputScript.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Implements the whole set of handlers used here, so a call that should not happen shows up as an
// extra line. The object's name leads each note, which tells boxes apart.
class Clickable : public MonoBehaviour,
                  public IPointerEnterHandler,
                  public IPointerExitHandler,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
    ENGINE_OBJECT(Clickable, MonoBehaviour)
public:
    void OnPointerEnter(PointerEventData&) override { Note(name() + ".Enter"); }
    void OnPointerExit(PointerEventData&) override { Note(name() + ".Exit"); }
    void OnPointerDown(PointerEventData& e) override {
        Note(name() + ".Down");
        // Copied out because the event data belongs to the caller. Each new press overwrites the
        // values of the one before.
        pressDistance = e.pointerPressRaycast.distance;
        pressPoint = e.pointerPressRaycast.worldPosition;
        pressCamera = e.pressEventCamera();
    }
    void OnPointerUp(PointerEventData&) override { Note(name() + ".Up"); }
    void OnPointerClick(PointerEventData&) override { Note(name() + ".Click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note(name() + ".InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Note(name() + ".BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note(name() + ".Drag"); }
    void OnEndDrag(PointerEventData&) override { Note(name() + ".EndDrag"); }

    float pressDistance = 0;
    Vector3 pressPoint;
    Camera* pressCamera = nullptr;
};
ENGINE_REGISTER(Clickable) {}

using Lines = std::vector<std::string>;

class PhysicsRaycasterTest : public testing_support::WorldTest {
protected:
    PhysicsRaycasterTest() {
        // Fixes the pixel grid that the tests count in; its centre is (400,300).
        Screen::SetResolution(800, 600, false);
        // In a touch build the pointer goes away when the finger lifts, which is why the expected
        // lists have an Exit after the release.
        Input::set_touchBuild(true);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        camera = cam->AddComponent<Camera>();
        raycaster = cam->AddComponent<PhysicsRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A unit box at `position` that handles every pointer event.
    GameObject* Box(const char* name, Vector3 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(position);
        go->AddComponent<BoxCollider>();
        go->AddComponent<Clickable>();
        // Brings the collider to the position just set. The first test casts its ray before a
        // frame has run, so nothing else would have moved it by then.
        Physics::SyncTransforms();
        return go;
    }

    // Projects through the main camera, also in the test that adds a second one.
    Vector2 Pixel(const GameObject* go) const { return camera->WorldToScreenPoint(go->transform()->position()); }

    // Emptying the journal here means the next call returns just what happened since this one.
    Lines Take() {
        Lines out = Journal();
        Journal().clear();
        return out;
    }

    Camera* camera;
    PhysicsRaycaster* raycaster;
    InputDriver input{world, kDt};
};

TEST_F(PhysicsRaycasterTest, ScreenPointToRayHitsTheColliderUnderAPixel) {
    GameObject* box = Box("Box", {2, 1, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(Pixel(box)), hit));
    EXPECT_EQ(box, hit.collider()->gameObject());
    // The box is one unit wide and centred at z 10, so its near face is at 9.5.
    EXPECT_NEAR(9.5f, hit.point().z, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(Pixel(box) + Vector2(40, 0))))
        << "40 pixels is past the box's edge";
}

TEST_F(PhysicsRaycasterTest, PressMoveReleaseOverAColliderDrags) {
    GameObject* box = Box("Box", {0, 0, 5});
    Vector2 at = Pixel(box);
    input.Down(0, at);
    // 4 pixels is still below the drag threshold, so no drag begins; the 12 pixels further down
    // are past it.
    input.MoveTo(0, at + Vector2(4, 0));
    EXPECT_EQ((Lines{"Box.Enter", "Box.Down", "Box.InitDrag"}), Take()) << "below the threshold";
    input.MoveTo(0, at + Vector2(12, 0));
    input.Up(0, at + Vector2(12, 0));
    // BeginDrag and the first Drag come in the same frame. A press that became a drag ends without
    // a Click, while the tap below gets one.
    EXPECT_EQ((Lines{"Box.BeginDrag", "Box.Drag", "Box.Up", "Box.EndDrag", "Box.Exit"}), Take());
    input.Tap(0, at);
    EXPECT_EQ((Lines{"Box.Enter", "Box.Down", "Box.InitDrag", "Box.Up", "Box.Click", "Box.Exit"}), Take());

    auto* c = box->GetComponent<Clickable>();
    // The near face of the box is at 5 - 0.5 = 4.5. The distance is counted from where the ray
    // starts, on the near plane, while the hit point is in world space.
    EXPECT_NEAR(4.5f - camera->nearClipPlane, c->pressDistance, 1e-3f) << "from the near plane";
    EXPECT_NEAR(4.5f, c->pressPoint.z, 1e-3f);
    EXPECT_EQ(camera, c->pressCamera);
}

TEST_F(PhysicsRaycasterTest, EnterAndExitAcrossTwoColliders) {
    GameObject* left = Box("Left", {-1, 0, 8});
    GameObject* right = Box("Right", {1, 0, 8});
    Vector2 from = Pixel(left) - Vector2(200, 0), to = Pixel(right) + Vector2(200, 0);
    input.Down(0, from);
    // Twenty small moves let the pointer rest over each box on the way; one jump would land beyond
    // both. The press hit nothing, so neither box gets Down or drag calls.
    input.MoveTo(0, to, 20);
    input.Up(0, to);
    EXPECT_EQ((Lines{"Left.Enter", "Left.Exit", "Right.Enter", "Right.Exit"}), Take());
}

TEST_F(PhysicsRaycasterTest, OnlyLayersInBothMasksTakeEvents) {
    GameObject* box = Box("Box", {0, 0, 5}, 8);
    struct Case {
        const char* name;
        int32_t cullingMask;
        int32_t eventMask;
        bool hit;
    };
    // Layer 8 is bit 8 of a mask, and -1 has all bits set. A box is hit when its bit is set in
    // both the culling mask and the event mask; clearing it in either one is enough to miss.
    const Case cases[] = {
        {"everything", -1, -1, true},
        {"not drawn", ~(1 << 8), -1, false},
        {"masked out", -1, 1 << 0, false},
        {"in both", 1 << 8, 1 << 8 | 1 << 3, true},
    };
    for (const Case& c : cases) {
        camera->cullingMask = c.cullingMask;
        raycaster->eventMask = c.eventMask;
        input.Tap(0, Pixel(box));
        // Take runs in each pass, so notes from one case cannot count for the next.
        EXPECT_EQ(c.hit, !Take().empty()) << c.name;
    }
}

TEST_F(PhysicsRaycasterTest, DeeperCamerasWinAndPixelsOutsideACameraMissIt) {
    GameObject* world3d = Box("World", {0, 0, 20});
    GameObject* overlayCam = GameObject::Create("Overlay");
    // Far to the side, so each camera has just its own box in view, and both boxes appear at the
    // centre of the screen.
    overlayCam->transform()->set_position({100, 0, 0});
    Camera* overlay = overlayCam->AddComponent<Camera>();
    overlay->depth = 5;
    overlay->rect = Rect(0, 0, 1, 1);
    overlayCam->AddComponent<PhysicsRaycaster>();
    Box("Hud", {100, 0, 10});
    Vector2 centre(400, 300);
    // Fatal, because the rest of the test relies on this pixel lying over the box.
    ASSERT_EQ(centre, Pixel(world3d));
    input.Tap(0, centre);
    Lines seen = Take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ("Hud.Enter", seen.front()) << "the deeper camera's hit is in front though it is farther";

    // The camera now covers x from 600 to 800 and y from 450 to 600. The centre lies outside, so
    // the main camera's hit is the one left.
    overlay->rect = Rect(0.75f, 0.75f, 0.25f, 0.25f);
    input.Tap(0, centre);
    seen = Take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ("World.Enter", seen.front()) << "outside its rectangle the overlay camera sees nothing";
}

TEST_F(PhysicsRaycasterTest, ScriptedTapOverACollider) {
    GameObject* box = Box("Box", {0, 0, 5});
    Vector2 at = Pixel(box);
    std::string error;
    auto script = InputScript::Parse(
        "{\"events\": [{\"frame\": 2, \"pointer\": 0, \"phase\": \"down\", \"x\": " + std::to_string(at.x) +
            ", \"y\": " + std::to_string(at.y) + "}, {\"frame\": 3, \"pointer\": 0, \"phase\": \"up\"}]}",
        "tap.input.json", error);
    ASSERT_TRUE(script) << error;
    // The release gives no position and happens where the press was. Four frames take playback
    // past the release in frame 3, and the notes match those of a tap made by the driver.
    script->Play();
    Frames(4);
    EXPECT_EQ((Lines{"Box.Enter", "Box.Down", "Box.InitDrag", "Box.Up", "Box.Click", "Box.Exit"}), Take());
}

}  // namespace
