/*
 * Checks how raw pointer input turns into enter, exit, press, click and drag callbacks.
 * InputDriver or InputInjector supplies input, a frame runs, the EventSystem asks RectRaycaster
 * what lies under each pointer, and the handler components write lines to the journal. Take
 * returns those lines and empties the journal, so a comparison covers what happened since the last
 * Take. A touch build reports finger ids, a desktop build reports mouse buttons as -1 to -3.
 * Regions have to be registered before the input that should hit them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

// At this step 30 frames last half a second, which the click counting test relies on.
constexpr float kDt = 1.0f / 60.0f;

// Hits screen rectangles standing for objects, at given distances: what a
// physics ray caster would find, without physics.
class RectRaycaster : public BaseRaycaster {
    ENGINE_OBJECT(RectRaycaster, BaseRaycaster)
public:
    struct Region {
        // A raw pointer: once the target is destroyed, its region must go before the next ray
        // cast.
        GameObject* target;
        Rect screen;
        float distance;
    };
    std::vector<Region> regions;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) override {
        // The list may already hold hits from other ray casters, so sorting and numbering start at
        // this caster's first hit.
        size_t first = out.size();
        for (const Region& r : regions) {
            if (!r.screen.Contains(eventData.position)) continue;
            RaycastResult hit;
            hit.gameObject = Ref(r.target);
            hit.module = Ref(this);
            hit.distance = r.distance;
            // No ray is traced; the world position is the screen point with the region's distance
            // as z, which gives tests a value to compare.
            hit.worldPosition = Vector3(eventData.position.x, eventData.position.y, r.distance);
            hit.screenPosition = eventData.position;
            out.push_back(hit);
        }
        std::sort(out.begin() + long(first), out.end(),
                  [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
        for (size_t i = first; i < out.size(); ++i) out[i].index = float(i - first);
    }
    // Some worlds below put this ray caster on an object without a Camera, and events have to
    // arrive there too.
    Camera* eventCamera() const override { return GetComponent<Camera>(); }
};
ENGINE_REGISTER(RectRaycaster) {}

// Notes every pointer event as "<object>.<Event> <pointerId>".
class AllHandlers : public MonoBehaviour,
                    public IPointerEnterHandler,
                    public IPointerExitHandler,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler,
                    public IInitializePotentialDragHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
    ENGINE_OBJECT(AllHandlers, MonoBehaviour)
public:
    void OnPointerEnter(PointerEventData& e) override { Log("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { Log("Exit", e); }
    void OnPointerDown(PointerEventData& e) override { Log("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Log("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Log("Click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Log("InitDrag", e); }
    void OnBeginDrag(PointerEventData& e) override { Log("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Log("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Log("EndDrag", e); }

    // A copy taken at the last callback, so it changes only when a handler runs and can be read
    // after the frame.
    PointerEventData last;

private:
    void Log(const char* what, PointerEventData& e) {
        Note(name() + "." + what + " " + std::to_string(e.pointerId));
        last = e;
    }
};
ENGINE_REGISTER(AllHandlers) {}

// Handles press and click, and begin/end drag, but not drag itself.
class NoDrag : public MonoBehaviour,
               public IPointerDownHandler,
               public IPointerClickHandler,
               public IBeginDragHandler,
               public IEndDragHandler {
    ENGINE_OBJECT(NoDrag, MonoBehaviour)
public:
    void OnPointerDown(PointerEventData& e) override { Note(name() + ".Down " + std::to_string(e.pointerId)); }
    void OnPointerClick(PointerEventData& e) override {
        // A second quick click on A with the left mouse button reads "A.Click -1 x2".
        Note(name() + ".Click " + std::to_string(e.pointerId) + " x" + std::to_string(e.clickCount));
    }
    void OnBeginDrag(PointerEventData&) override { Note(name() + ".BeginDrag"); }
    void OnEndDrag(PointerEventData&) override { Note(name() + ".EndDrag"); }
};
ENGINE_REGISTER(NoDrag) {}

class EnterExit : public MonoBehaviour, public IPointerEnterHandler, public IPointerExitHandler {
    ENGINE_OBJECT(EnterExit, MonoBehaviour)
public:
    void OnPointerEnter(PointerEventData&) override { Note(name() + ".Enter"); }
    void OnPointerExit(PointerEventData&) override { Note(name() + ".Exit"); }
};
ENGINE_REGISTER(EnterExit) {}

class Throwing : public MonoBehaviour, public IPointerDownHandler {
    ENGINE_OBJECT(Throwing, MonoBehaviour)
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failure"); }
};
ENGINE_REGISTER(Throwing) {}

using Lines = std::vector<std::string>;

class EventSystemTest : public testing_support::WorldTest {
protected:
    EventSystemTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        raycaster = cam->AddComponent<RectRaycaster>();
        system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // An object covering a screen rectangle, hit at `distance`.
    template <class Handler = AllHandlers>
    GameObject* Target(const char* name, Rect screen, float distance = 10, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent);
        go->AddComponent<Handler>();
        // Handlers do not register themselves: without a region here the pointer passes over the
        // object.
        raycaster->regions.push_back({go, screen, distance});
        return go;
    }

    Lines Take() {
        Lines out = Journal();
        Journal().clear();
        return out;
    }

    Camera* camera;
    RectRaycaster* raycaster;
    EventSystem* system;
    InputDriver input{world, kDt};
};

// The rectangles span x 100 to 200 and 300 to 400, so (150, 150) and (350, 150) are their centres
// and x 250 lies over neither.
const Rect kLeft(100, 100, 100, 100);
const Rect kRight(300, 100, 100, 100);

TEST_F(EventSystemTest, ATapIsEnterDownUpClickExit) {
    Input::set_touchBuild(true);
    Target("A", kLeft);
    input.Down(4, {150, 150});
    EXPECT_EQ((Lines{"A.Enter 4", "A.Down 4", "A.InitDrag 4"}), Take());
    input.Up(4, {150, 150});
    // The finger is gone after its release, so Exit follows Click; a mouse stays over the object
    // and gets no Exit, as the drag test shows.
    EXPECT_EQ((Lines{"A.Up 4", "A.Click 4", "A.Exit 4"}), Take());
}

TEST_F(EventSystemTest, DragBeginsOnlyPastTheThresholdAndIsNeverAClick) {
    struct Case {
        const char* name;
        bool touchBuild;
        int pointer;
        int pointerId;
    };
    const Case cases[] = {{"finger", true, 2, 2}, {"left button", false, 0, -1}};
    for (const Case& c : cases) {
        // A world of its own keeps each case free of the fixture's event system and the other
        // case's pointers.
        World fresh;
        Input::set_touchBuild(c.touchBuild);
        GameObject* cam = GameObject::Create("Camera");
        auto* rc = cam->AddComponent<RectRaycaster>();
        // Set here because the moves below are chosen to fall on both sides of 10 pixels.
        GameObject::Create("EventSystem")->AddComponent<EventSystem>()->pixelDragThreshold = 10;
        GameObject* a = GameObject::Create("A");
        auto* handlers = a->AddComponent<AllHandlers>();
        rc->regions.push_back({a, kLeft, 10});
        InputDriver in(fresh, kDt);
        std::string id = " " + std::to_string(c.pointerId);

        in.MoveTo(c.pointer, {120, 120});
        in.Down(c.pointer, {120, 120});
        in.MoveTo(c.pointer, {126, 126});
        // The stored data still dates from InitDrag; a drag begun at 8.5 pixels would have
        // replaced it with dragging set.
        EXPECT_FALSE(handlers->last.dragging) << c.name;
        in.MoveTo(c.pointer, {127, 128});
        in.MoveTo(c.pointer, {140, 120});
        EXPECT_TRUE(handlers->last.dragging) << c.name;
        EXPECT_EQ(Vector2(120, 120), handlers->last.pressPosition) << c.name;
        // The delta counts from the previous move, (140 - 127, 120 - 128), while the press
        // position stays at (120, 120).
        EXPECT_EQ(Vector2(13, -8), handlers->last.delta) << c.name;
        EXPECT_FALSE(handlers->last.eligibleForClick) << c.name;
        in.Up(c.pointer, {140, 120});
        // Beyond the threshold: 6,6 is 8.5 px from the press, 7,8 is 10.6.
        Lines expected = {"A.Enter" + id, "A.Down" + id, "A.InitDrag" + id, "A.BeginDrag" + id,
                          "A.Drag" + id,  "A.Drag" + id, "A.Up" + id,       "A.EndDrag" + id};
        if (c.touchBuild) expected.push_back("A.Exit" + id);
        Lines seen = Take();
        // The first Drag comes in the same move as BeginDrag, the second from the move to (140,
        // 120); the release at that point adds none.
        EXPECT_EQ(expected, seen) << c.name;
    }
}

class Eager : public MonoBehaviour,
              public IInitializePotentialDragHandler,
              public IBeginDragHandler,
              public IDragHandler {
    ENGINE_OBJECT(Eager, MonoBehaviour)
public:
    // The press sends this before any move, and the data comes by reference, so clearing the flag
    // here affects the moves that follow.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
};
ENGINE_REGISTER(Eager) {}

TEST_F(EventSystemTest, PotentialDragMayDropTheThreshold) {
    Input::set_touchBuild(true);
    GameObject* a = GameObject::Create("A");
    a->AddComponent<EnterExit>();
    raycaster->regions.push_back({a, kLeft, 10});
    a->AddComponent<Eager>();
    input.Down(0, {150, 150});
    input.MoveTo(0, {151, 150});
    EXPECT_EQ((Lines{"A.Enter", "BeginDrag", "Drag"}), Take());
}

TEST_F(EventSystemTest, BeginAndEndDragReachOnlyDragHandlers) {
    Input::set_touchBuild(true);
    Target<NoDrag>("Button", kLeft);
    // The finger travels 40 pixels but stays within kLeft, so press and release meet the same
    // object.
    input.Drag(0, {150, 150}, {190, 150}, 4);
    input.Tap(0, {150, 150});
    EXPECT_EQ((Lines{"Button.Down 0", "Button.Click 0 x1", "Button.Down 0", "Button.Click 0 x1"}), Take())
        << "without a drag handler the pointer never drags, so it still clicks";
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameObject) {
    Input::set_touchBuild(true);
    Target<NoDrag>("A", kLeft);
    Target<NoDrag>("B", kRight);
    input.Down(0, {150, 150});
    // The release over B finds no press that began there, so neither object is clicked; only the
    // second press, made and released on B, counts.
    input.MoveTo(0, {350, 150}, 3);
    input.Up(0, {350, 150});
    input.Down(0, {350, 150});
    input.Up(0, {350, 150});
    EXPECT_EQ((Lines{"A.Down 0", "B.Down 0", "B.Click 0 x1"}), Take());
}

TEST_F(EventSystemTest, QuickClicksCountUp) {
    Target<NoDrag>("A", kLeft);
    input.MoveTo(0, {150, 150});
    input.Tap(0, {150, 150});
    input.Tap(0, {150, 150});
    // The pause of half a second ends the run of clicks, so the count goes 1, 2 and back to 1.
    input.Frames(30);
    input.Tap(0, {150, 150});
    EXPECT_EQ((Lines{"A.Down -1", "A.Click -1 x1", "A.Down -1", "A.Click -1 x2", "A.Down -1", "A.Click -1 x1"}),
              Take());
}

TEST_F(EventSystemTest, HandlersAreFoundUpTheHierarchy) {
    Input::set_touchBuild(true);
    // A one pixel region in the corner keeps the pointer at (150, 150) off Parent, so its events
    // can only come up from Child.
    GameObject* parent = Target("Parent", Rect(0, 0, 1, 1));
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    raycaster->regions.push_back({child, kLeft, 5});
    EXPECT_EQ(parent, ExecuteEvents::GetEventHandler<IPointerDownHandler>(child));
    EXPECT_EQ(nullptr, ExecuteEvents::GetEventHandler<IPointerDownHandler>(nullptr));
    input.Tap(1, {150, 150});
    EXPECT_EQ((Lines{"Parent.Enter 1", "Parent.Down 1", "Parent.InitDrag 1", "Parent.Up 1", "Parent.Click 1",
                     "Parent.Exit 1"}),
              Take());
    EXPECT_EQ(child, parent->GetComponent<AllHandlers>()->last.pointerPressRaycast.gameObject.get())
        << "the ray cast names the object hit, not the handler";

    PointerEventData data;
    // ExecuteHierarchy climbs from Child and returns the object that handled the event, while
    // Execute tries Child alone and reports false.
    EXPECT_EQ(parent, ExecuteEvents::ExecuteHierarchy(child, data, ExecuteEvents::pointerUpHandler));
    EXPECT_FALSE(ExecuteEvents::Execute(child, data, ExecuteEvents::pointerUpHandler));
    parent->GetComponent<AllHandlers>()->set_enabled(false);
    EXPECT_EQ(nullptr, ExecuteEvents::ExecuteHierarchy(child, data, ExecuteEvents::pointerUpHandler))
        << "a disabled handler is not called";
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerAcrossObjects) {
    GameObject* group = GameObject::Create("Group");
    group->AddComponent<EnterExit>();
    Target<EnterExit>("A", kLeft, 10, group->transform());
    Target<EnterExit>("B", kRight, 10, group->transform());
    Target<EnterExit>("C", Rect(500, 100, 100, 100));
    // Group has no region and is entered through its children. Going from A to B keeps Group
    // entered, since both lie under it; going on to C leaves both levels, child first.
    const struct {
        Vector2 to;
        Lines expected;
    } moves[] = {
        {{50, 50}, {}},
        {{150, 150}, {"A.Enter", "Group.Enter"}},
        {{160, 150}, {}},
        {{350, 150}, {"A.Exit", "B.Enter"}},
        {{550, 150}, {"B.Exit", "Group.Exit", "C.Enter"}},
        {{50, 50}, {"C.Exit"}},
    };
    for (const auto& m : moves) {
        input.MoveTo(-1, m.to);
        EXPECT_EQ(m.expected, Take()) << m.to.x;
    }
}

TEST_F(EventSystemTest, TwoFingersAtOnceKeepTheirIds) {
    Input::set_touchBuild(true);
    Target<NoDrag>("A", kLeft);
    Target<NoDrag>("B", kRight);
    InputInjector::Touch(3, TouchPhase::Began, {150, 150});
    InputInjector::Touch(8, TouchPhase::Began, {350, 150});
    Frames(1);
    // The fingers lift in the opposite order to the one in which they landed, so each release has
    // to be matched to its own press by id.
    InputInjector::Touch(8, TouchPhase::Ended, {350, 150});
    Frames(1);
    InputInjector::Touch(3, TouchPhase::Ended, {150, 150});
    Frames(1);
    EXPECT_EQ((Lines{"A.Down 3", "B.Down 8", "B.Click 8 x1", "A.Click 3 x1"}), Take());
}

TEST_F(EventSystemTest, MouseButtonsArePointersMinusOneToMinusThree) {
    GameObject* a = Target("A", kLeft);
    input.MoveTo(1, {150, 150});
    Take();
    // Button n is pointer -1 - n, so button 1 is -2.
    InputInjector::MouseButton(1, true);
    Frames(1);
    EXPECT_EQ((Lines{"A.Down -2", "A.InitDrag -2"}), Take());
    EXPECT_EQ(PointerEventData::InputButton::Right, a->GetComponent<AllHandlers>()->last.button);
    // Both changes reach the same frame, and the events come out by button number, not in the
    // order injected: button 1 goes up before button 2 goes down.
    InputInjector::MouseButton(2, true);
    InputInjector::MouseButton(1, false);
    Frames(1);
    EXPECT_EQ((Lines{"A.Up -2", "A.Click -2", "A.Down -3", "A.InitDrag -3"}), Take());
}

TEST_F(EventSystemTest, ThePressRaycastIsKeptThroughTheDrag) {
    Input::set_touchBuild(true);
    camera->depth = 3;
    GameObject* a = Target("A", kLeft, 7.5f);
    input.Down(0, {150, 150});
    // Two steps take the finger to x 250, past the end of kLeft at 200, so the current ray cast is
    // empty while the press one remains.
    input.MoveTo(0, {250, 150}, 2);
    const PointerEventData& e = a->GetComponent<AllHandlers>()->last;
    EXPECT_EQ(a, e.pointerPressRaycast.gameObject.get());
    EXPECT_FLOAT_EQ(7.5f, e.pointerPressRaycast.distance);
    EXPECT_EQ(Vector3(150, 150, 7.5f), e.pointerPressRaycast.worldPosition);
    EXPECT_EQ(camera, e.pressEventCamera());
    EXPECT_FALSE(e.pointerCurrentRaycast.gameObject) << "the pointer has left every object";
    EXPECT_EQ(nullptr, e.enterEventCamera());
    EXPECT_EQ(a, e.pointerDrag.get());
}

TEST_F(EventSystemTest, RaycastAllRanksDeeperCamerasFirstThenDistance) {
    GameObject* near = Target("Near", kLeft, 2);
    GameObject* far = Target("Far", kLeft, 20);
    GameObject* top = GameObject::Create("Overlay Camera");
    top->AddComponent<Camera>()->depth = 1;
    auto* overlay = top->AddComponent<RectRaycaster>();
    GameObject* hud = GameObject::Create("HUD");
    // The HUD is the farthest hit at 50, so it can come first only through its camera's greater
    // depth.
    overlay->regions.push_back({hud, kLeft, 50});
    PointerEventData probe;
    probe.position = {150, 150};
    std::vector<RaycastResult> hits;
    system->RaycastAll(probe, hits);
    ASSERT_EQ(3u, hits.size());
    EXPECT_EQ(hud, hits[0].gameObject.get());
    EXPECT_EQ(near, hits[1].gameObject.get());
    EXPECT_EQ(far, hits[2].gameObject.get());
    top->GetComponent<Camera>()->depth = -1;
    // The same list is passed again without clearing, so RaycastAll has to replace its contents;
    // the size of 2 below would fail otherwise.
    system->RaycastAll(probe, hits);
    EXPECT_EQ(near, hits[0].gameObject.get());
    EXPECT_EQ(hud, hits[2].gameObject.get());
    top->SetActive(false);
    system->RaycastAll(probe, hits);
    EXPECT_EQ(2u, hits.size()) << "an inactive ray caster takes no part";
}

TEST_F(EventSystemTest, IsPointerOverGameObjectLooksUnderThePointerNow) {
    Target("A", kLeft);
    input.MoveTo(0, {150, 150});
    EXPECT_TRUE(system->IsPointerOverGameObject());
    EXPECT_TRUE(system->IsPointerOverGameObject(0)) << "the mouse is finger 0 on the desktop";
    EXPECT_FALSE(system->IsPointerOverGameObject(5));
    input.MoveTo(0, {50, 50});
    EXPECT_FALSE(system->IsPointerOverGameObject());

    Input::set_touchBuild(true);
    // The finger is left down, since the question concerns pointers that exist now.
    InputInjector::Touch(2, TouchPhase::Began, {150, 150});
    Frames(1);
    EXPECT_TRUE(system->IsPointerOverGameObject(2));
    EXPECT_FALSE(system->IsPointerOverGameObject(-1)) << "a touch build has no mouse pointer";
}

TEST_F(EventSystemTest, OnlyTheCurrentEventSystemDispatches) {
    Input::set_touchBuild(true);
    Target<NoDrag>("A", kLeft);
    EventSystem* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    // Adding a second event system does not displace the first, and the tap below is delivered
    // once, not once per system.
    EXPECT_EQ(system, EventSystem::current());
    input.Tap(0, {150, 150});
    EXPECT_EQ((Lines{"A.Down 0", "A.Click 0 x1"}), Take());
    EventSystem::set_current(second);
    EXPECT_EQ(second, EventSystem::current());
    // One is ruled out by its inactive object, the other by its disabled component, which leaves
    // no system to be current.
    system->gameObject()->SetActive(false);
    second->set_enabled(false);
    EXPECT_EQ(nullptr, EventSystem::current());
    input.Tap(0, {150, 150});
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, DisablingTheEventSystemExitsWhatWasEntered) {
    Target<EnterExit>("A", kLeft);
    input.MoveTo(0, {150, 150});
    EXPECT_EQ(Lines{"A.Enter"}, Take());
    // No frame runs before the next check, so Exit has to be sent while the system is being
    // disabled.
    system->set_enabled(false);
    EXPECT_EQ(Lines{"A.Exit"}, Take());
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndOthersStillRun) {
    Input::set_touchBuild(true);
    GameObject* a = Target<Throwing>("A", kLeft);
    // Added after Throwing, so its Down shows that handling went on past the exception.
    a->AddComponent<NoDrag>();
    input.Tap(0, {150, 150});
    EXPECT_EQ((Lines{"A.Down 0", "A.Click 0 x1"}), Take());
    EXPECT_EQ(1, CountLogs(LogType::Exception, "handler failure"));
}

class Destroyer : public MonoBehaviour, public IPointerDownHandler {
    ENGINE_OBJECT(Destroyer, MonoBehaviour)
public:
    // The object goes away at once, in the middle of sending the event, taking the handlers not
    // yet called with it.
    void OnPointerDown(PointerEventData&) override { Object::DestroyImmediate(gameObject()); }
};
ENGINE_REGISTER(Destroyer) {}

TEST_F(EventSystemTest, AHandlerMayDestroyWhatItHandles) {
    Input::set_touchBuild(true);
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Destroyer>();
    a->AddComponent<NoDrag>();
    raycaster->regions.push_back({a, kLeft, 10});
    input.Down(0, {150, 150});
    // The region still points at the destroyed object, so it is removed before the release casts
    // again.
    raycaster->regions.clear();
    input.Up(0, {150, 150});
    EXPECT_TRUE(Take().empty());
}

// Removes the handler after it on its object, while the release is sent.
class RemovesTheNextHandler : public MonoBehaviour, public IPointerUpHandler {
    ENGINE_OBJECT(RemovesTheNextHandler, MonoBehaviour)
public:
    void OnPointerUp(PointerEventData&) override {
        // The component removed is one that this same sending would have reached next, so the
        // sender must notice it is gone.
        Object::DestroyImmediate(gameObject()->GetComponent<AllHandlers>());
    }
};
ENGINE_REGISTER(RemovesTheNextHandler) {}

// Handles a release by sending one in a world made inside its own.
class SendsInAnInnerWorld : public MonoBehaviour, public IPointerUpHandler {
    ENGINE_OBJECT(SendsInAnInnerWorld, MonoBehaviour)
public:
    void OnPointerUp(PointerEventData& e) override {
        // Objects made from here on belong to the inner world, until it is destroyed on return.
        World inner;
        GameObject* go = GameObject::Create("Inner");
        go->AddComponent<RemovesTheNextHandler>();
        go->AddComponent<AllHandlers>();
        ExecuteEvents::Execute(go, e, ExecuteEvents::pointerUpHandler);
    }
};
ENGINE_REGISTER(SendsInAnInnerWorld) {}

TEST_F(EventSystemTest, AnEventSentInAnInnerWorldLeavesTheOuterSendingAlone) {
    GameObject* outer = GameObject::Create("Outer");
    // The order matters: the sender runs first, so AllHandlers is still waiting to be called when
    // the inner world has come and gone.
    outer->AddComponent<SendsInAnInnerWorld>();
    outer->AddComponent<AllHandlers>();
    PointerEventData data;
    data.pointerId = 7;
    EXPECT_TRUE(ExecuteEvents::Execute(outer, data, ExecuteEvents::pointerUpHandler));
    EXPECT_EQ((Lines{"Outer.Up 7"}), Take())
        << "the inner world skips its removed handler; the outer one still calls the rest of its own";
}

// The same press, drag and release, from a script and from C++.
Lines Sequence(bool fromScript, bool touchBuild) {
    World world;
    Input::set_touchBuild(touchBuild);
    auto* rc = GameObject::Create("Camera")->AddComponent<RectRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    for (auto [name, rect] : {std::pair{"A", kLeft}, std::pair{"B", kRight}}) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<AllHandlers>();
        rc->regions.push_back({go, rect, 10});
    }
    // Calls follow one another in one test, so lines from the call before must be dropped.
    Journal().clear();
    if (fromScript) {
        std::string error;
        // The last three events give no position, so they happen where the pointer was left, at
        // (350, 150), as in the branch below.
        auto script = InputScript::Parse(R"({"events": [
            {"frame": 2, "pointer": 0, "phase": "down", "x": 150, "y": 150},
            {"frame": 3, "pointer": 0, "phase": "move", "x": 250, "y": 150},
            {"frame": 4, "pointer": 0, "phase": "move", "x": 350, "y": 150},
            {"frame": 5, "pointer": 0, "phase": "up"},
            {"frame": 6, "pointer": 0, "phase": "down"},
            {"frame": 7, "pointer": 0, "phase": "up"}]})",
                                         "drag.input.json", error);
        EXPECT_TRUE(script) << error;
        script->Play();
        world.Run(8, kDt);
    } else {
        InputDriver in(world, kDt);
        // One idle frame puts the press in the second frame, as in the script.
        in.Frames(1);
        in.Down(0, {150, 150});
        // Two steps stop at x 250 and 350, matching the script's two moves.
        in.MoveTo(0, {350, 150}, 2);
        in.Up(0, {350, 150});
        in.Tap(0, {350, 150});
        in.Frames(1);
    }
    return Journal();
}

TEST(EventSystemSources, ScriptsAndTheInjectorGiveTheSameEvents) {
    for (bool touchBuild : {false, true}) {
        Lines fromScript = Sequence(true, touchBuild);
        // Two empty journals would also compare equal, so a floor of 12 lines makes sure that
        // events really came.
        EXPECT_GE(fromScript.size(), 12u);
        EXPECT_EQ(fromScript, Sequence(false, touchBuild)) << (touchBuild ? "touch build" : "desktop build");
    }
}

}  // namespace
