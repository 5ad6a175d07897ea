/*
 * Turns mouse buttons and touches into pointer events. Update works on the current system alone
 * and keeps one PointerEventData per button or finger; each gets its position and the hit beneath
 * it before Press, Release, Move and Drag send events through ExecuteEvents. That data is the
 * memory between frames: what was pressed, what would take a click or drag, and which objects are
 * hovered. Mouse data stays until the system is disabled or destroyed, a finger's until it lifts.
 * Handlers can destroy objects, so the data holds them through Ref handles.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/LiveList.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_REGISTER(EventSystem) {
    type.ExecutionOrder(0)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Tooltip("Pixels a pointer moves from its press before a drag begins")
        .Range(0, 100);
}

namespace {

// The first live event system of the current world is its current one.
using Live = LiveList<EventSystem>;

// True when `a` ranks before `b`.
bool Before(const RaycastResult& a, const RaycastResult& b) {
    // Compares the ray casters first and the hits themselves after that; each test decides only
    // where its two values differ.
    BaseRaycaster* ma = a.module.get();
    BaseRaycaster* mb = b.module.get();
    if (ma != mb && ma && mb) {
        Camera* ca = ma->eventCamera();
        Camera* cb = mb->eventCamera();
        // Needs a camera on both sides. A camera of depth 1 puts its hits before those of depth 0,
        // however far away they are.
        if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        // Ray casters that keep the default priority, the smallest int, rank behind those that
        // return a larger one.
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority())
            return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth is compared within one ray caster only; between two of them the distance decides.
    if (a.depth != b.depth && ma == mb) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    // Hits of different ray casters can share an index; neither then ranks first, and the stable
    // sort leaves them in the order they were appended.
    return a.index < b.index;
}

// Passes over hits without an object, including one destroyed since the cast. The result points
// into the list, so it must be used or copied before the list changes.
const RaycastResult* FirstHit(const std::vector<RaycastResult>& hits) {
    for (const RaycastResult& r : hits)
        if (r.gameObject) return &r;
    return nullptr;
}

bool ShouldStartDrag(const PointerEventData& d, int threshold) {
    if (!d.useDragThreshold) return true;
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and starts the drag.
    return (d.pressPosition - d.position).sqrMagnitude() >= float(threshold) * float(threshold);
}

// Finds the nearest shared ancestor by trying each ancestor of a, from a itself upwards, against
// the whole chain of b. If a lies above b the answer is a; in separate trees it is null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        for (Transform* u = b->transform(); u; u = u->parent())
            if (t == u) return t->gameObject();
    return nullptr;
}

// Keeps the outgoing object in lastPress, which Press compares to count repeated clicks. Setting
// the same object again changes nothing, so clearing twice does not lose lastPress.
void SetPress(PointerEventData& d, GameObject* press) {
    if (d.pointerPress.get() == press) return;
    d.lastPress = d.pointerPress;
    d.pointerPress = Ref(press);
}

}  // namespace

EventSystem* EventSystem::current() { return Live::First(); }

void EventSystem::set_current(EventSystem* value) { Live::MoveToFront(value); }

void EventSystem::OnEngineEnable() { Live::Add(this); }

void EventSystem::OnEngineDisable() {
    // Hovered objects get their exit event before the pointers go. A press or drag in progress is
    // dropped without an up or end-drag event.
    ClearPointers();
    Live::Remove(this);
}

void EventSystem::OnEngineDestroy() {
    // Destruction sends no events; the pointer data is simply dropped.
    pointers_.clear();
    Live::Remove(this);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const {
    // The caller's list is replaced, not added to.
    raycastResults.clear();
    BaseRaycaster::GetAll(raycasters_);
    for (BaseRaycaster* r : raycasters_) r->Raycast(eventData, raycastResults);
    // Insertion sort: stable without a scratch buffer, and the lists are
    // short and each ray caster's part already in order.
    for (size_t i = 1; i < raycastResults.size(); ++i) {
        // The part before i is already sorted. With distances 1, 4, 6 and then 3, upper_bound
        // stops at 4 and the rotation gives 1, 3, 4, 6. Landing after equal hits is what makes the
        // sort stable.
        auto at = std::upper_bound(raycastResults.begin(), raycastResults.begin() + long(i), raycastResults[i], Before);
        std::rotate(at, raycastResults.begin() + long(i), raycastResults.begin() + long(i) + 1);
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Casts anew with a temporary pointer, so the stored pointers and their hover state are not
    // disturbed.
    PointerEventData probe;
    probe.pointerId = pointerId;
    bool found = false;
    if (Input::touchBuild()) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == pointerId) {
                probe.position = t.position;
                found = true;
            }
    } else if (pointerId >= -3 && pointerId <= 0) {
        // The mouse has one position, so the accepted ids all give the same answer.
        probe.position = Input::mousePosition();
        found = true;
    }
    if (!found) return false;
    // Shares hits_ with CastFor, which has copied its result and emptied the list before Update
    // sends events, so a handler may ask this.
    RaycastAll(probe, hits_);
    return FirstHit(hits_) != nullptr;
}

// Finds or makes the data for an id. Each entry is its own allocation, so a reference stays valid
// while further pointers are added; ProcessMouse relies on that for the left button.
PointerEventData& EventSystem::Data(int pointerId, bool& created) {
    for (const auto& p : pointers_)
        if (p->pointerId == pointerId) {
            created = false;
            return *p;
        }
    created = true;
    pointers_.push_back(std::make_unique<PointerEventData>());
    pointers_.back()->pointerId = pointerId;
    return *pointers_.back();
}

// Destroys the data, so a reference obtained from Data for this id must not be used afterwards.
void EventSystem::Remove(int pointerId) {
    std::erase_if(pointers_, [&](const auto& p) { return p->pointerId == pointerId; });
}

void EventSystem::Update() {
    // With several live systems only the current one acts, or each press would be sent more than
    // once.
    if (current() != this) return;
    if (Input::touchBuild())
        ProcessTouches();
    else
        ProcessMouse();
}

void EventSystem::CastFor(PointerEventData& data) {
    RaycastAll(data, hits_);
    const RaycastResult* first = FirstHit(hits_);
    // The hit is copied out because clearing hits_ would leave the pointer to it dangling.
    if (first)
        data.pointerCurrentRaycast = *first;
    else
        data.pointerCurrentRaycast.Clear();
    hits_.clear();
}

void EventSystem::ProcessTouches() {
    for (const Touch& touch : Input::touches()) {
        bool pressed = touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        bool created = false;
        PointerEventData& data = Data(touch.fingerId, created);
        data.Reset();
        data.button = PointerEventData::InputButton::Left;
        // A new or newly pressed finger starts where it is, so its first delta is not a jump from
        // an old position.
        if (created || pressed) data.position = touch.position;
        // Worked out before the position is overwritten: from (100, 50) to (104, 50) gives (4, 0).
        data.delta = pressed ? Vector2::zero() : touch.position - data.position;
        data.position = touch.position;
        data.scrollDelta = Vector2::zero();
        CastFor(data);
        if (pressed) Press(data, true);
        if (released) {
            Release(data, true);
            Remove(touch.fingerId);
            // The data was destroyed by Remove, so Move and Drag must not run on it.
            continue;
        }
        Move(data);
        Drag(data);
    }
}

void EventSystem::ProcessMouse() {
    Vector2 position = Input::mousePosition();
    bool created = false;
    PointerEventData& left = Data(-1, created);
    left.Reset();
    // On the first frame the pointer starts at the mouse, which makes its delta zero.
    if (created) left.position = position;
    left.delta = position - left.position;
    left.position = position;
    left.scrollDelta = Input::mouseScrollDelta();
    left.button = PointerEventData::InputButton::Left;
    CastFor(left);

    // The other buttons share the left button's position and hit; only the
    // left one sends enter and exit.
    constexpr PointerEventData::InputButton others[] = {PointerEventData::InputButton::Right,
                                                        PointerEventData::InputButton::Middle};
    for (PointerEventData::InputButton b : others) {
        PointerEventData& d = Data(-1 - int(b), created);
        d.Reset();
        d.position = left.position;
        d.delta = left.delta;
        d.scrollDelta = left.scrollDelta;
        // Copies the left button's hit, so one cast per frame serves all three buttons.
        d.pointerCurrentRaycast = left.pointerCurrentRaycast;
        d.button = b;
    }

    for (int button = 0; button < 3; ++button) {
        // Button n has the id -1 - n, so 0, 1 and 2 give -1, -2 and -3.
        PointerEventData& d = Data(-1 - button, created);
        // Press goes before release, so a button that went down and up within one frame still
        // makes a full click.
        if (Input::GetMouseButtonDown(button)) Press(d, false);
        if (Input::GetMouseButtonUp(button)) Release(d, false);
        if (button == 0) Move(d);
        Drag(d);
    }
}

void EventSystem::Press(PointerEventData& d, bool touch) {
    // A handle: a handler may destroy what the pointer is over.
    Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
    // Holds until a drag begins or the pointer is released.
    d.eligibleForClick = true;
    d.delta = Vector2::zero();
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // A finger arrives where it touches: it enters before it presses.
    if (touch && d.pointerEnter.get() != over) ExitAndEnter(d, over.get());

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over.get(), d, ExecuteEvents::pointerDownHandler);
    // If nothing took the press, the object that would take the click counts as pressed, so it
    // still gets the up event and its clicks are counted.
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
    if (!pressed) pressed = click;

    float now = Time::unscaledTime();
    // Must come before SetPress, which overwrites lastPress. Two presses on one object 0.2 seconds
    // apart count 1 and then 2 if the limit is longer than that.
    if (pressed == d.lastPress.get() && now - d.clickTime < kMultiClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    // Set at every press, so the limit runs from one press to the next and not from the first of a
    // series.
    d.clickTime = now;

    SetPress(d, pressed);
    d.rawPointerPress = over;
    d.pointerClick = Ref(click);
    // Looked up separately from the press, so the object dragged may differ from the one pressed;
    // Drag deals with that case.
    d.pointerDrag = Ref(ExecuteEvents::GetEventHandler<IDragHandler>(over.get()));
    if (d.pointerDrag) ExecuteEvents::Execute(d.pointerDrag.get(), d, ExecuteEvents::initializePotentialDrag);
}

void EventSystem::Release(PointerEventData& d, bool touch) {
    Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
    // Goes to the object that was pressed, wherever the pointer is by now.
    ExecuteEvents::Execute(d.pointerPress.get(), d, ExecuteEvents::pointerUpHandler);
    // Looked up again after the up event, whose handler may have changed what is there. Press and
    // release must lead to the same click handler, though not to the same object beneath the
    // pointer.
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
    if (d.pointerClick && d.pointerClick.get() == click && d.eligibleForClick)
        ExecuteEvents::Execute(d.pointerClick.get(), d, ExecuteEvents::pointerClickHandler);

    d.eligibleForClick = false;
    // Also moves the pressed object into lastPress for the next click count.
    SetPress(d, nullptr);
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
    // Sent only if the drag really began, and before the fields below are reset, so the handler
    // still sees dragging and pointerDrag.
    if (d.pointerDrag && d.dragging) ExecuteEvents::Execute(d.pointerDrag.get(), d, ExecuteEvents::endDragHandler);
    d.dragging = false;
    d.pointerDrag = nullptr;

    if (touch) {
        // A lifted finger hovers over nothing, so whatever it had entered is exited.
        ExitAndEnter(d, nullptr);
    } else if (d.pointerId == -1 && over.get() != d.pointerEnter.get()) {
        // The mouse may have been held over something else since it left:
        // enter what it is over now.
        ExitAndEnter(d, nullptr);
        // The call before cleared pointerEnter, so the whole chain above the new object is entered
        // afresh, shared ancestors included.
        ExitAndEnter(d, over.get());
    }
}

void EventSystem::Move(PointerEventData& d) { ExitAndEnter(d, d.pointerCurrentRaycast.gameObject.get()); }

void EventSystem::Drag(PointerEventData& d) {
    // A still pointer sends no drag events, even while it is held.
    if (!d.IsPointerMoving() || !d.pointerDrag) return;
    if (!d.dragging && ShouldStartDrag(d, pixelDragThreshold)) {
        // The begin handler runs while dragging is still false; the first drag event follows in
        // the same call.
        ExecuteEvents::Execute(d.pointerDrag.get(), d, ExecuteEvents::beginDragHandler);
        d.dragging = true;
        // Releasing after a drag must not count as a click.
        d.eligibleForClick = false;
    }
    if (!d.dragging) return;
    // Dragging something other than what was pressed ends the press at once: it gets its up event
    // now, and Release finds nothing pressed.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        ExecuteEvents::Execute(d.pointerPress.get(), d, ExecuteEvents::pointerUpHandler);
        SetPress(d, nullptr);
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(d.pointerDrag.get(), d, ExecuteEvents::dragHandler);
}

// Moves the hover from pointerEnter to target, sending exits up the old chain and enters up the
// new one. Ancestors common to both get neither: going from one child of a panel to another, the
// panel hears nothing.
void EventSystem::ExitAndEnter(PointerEventData& d, GameObject* target) {
    // Also taken when the entered object has been destroyed: the surviving hovered ancestors are
    // exited here and, given a target, entered again below.
    if (!target || !d.pointerEnter) {
        for (size_t i = 0; i < d.hovered.size(); ++i)
            ExecuteEvents::Execute(d.hovered[i].get(), d, ExecuteEvents::pointerExitHandler);
        d.hovered.clear();
        if (!target) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    // The usual case, since Move calls this each frame while the pointer rests on one object.
    if (d.pointerEnter.get() == target) return;

    GameObject* common = FindCommonRoot(d.pointerEnter.get(), target);
    // The chains are taken as handles before any handler runs: an exit or
    // enter handler may destroy objects of either chain.
    Ref<GameObject> targetRef(target);
    std::vector<Ref<GameObject>> leaving, entering;
    // Stops below the common ancestor, or runs to the root when there is none. If target lies
    // above the old object, it is itself the common one, so entering stays empty and only
    // pointerEnter changes.
    if (GameObject* previous = d.pointerEnter.get())
        for (Transform* t = previous->transform(); t && t->gameObject() != common; t = t->parent())
            leaving.emplace_back(t->gameObject());
    for (Transform* t = target->transform(); t && t->gameObject() != common; t = t->parent())
        entering.emplace_back(t->gameObject());
    for (const Ref<GameObject>& go : leaving) {
        ExecuteEvents::Execute(go.get(), d, ExecuteEvents::pointerExitHandler);
        std::erase(d.hovered, go);
    }
    // Changed between the two loops, so exit handlers still see the old object and enter handlers
    // the new one.
    d.pointerEnter = targetRef;
    for (const Ref<GameObject>& go : entering) {
        // An earlier handler may have destroyed this object, which then must not be recorded as
        // hovered.
        if (!go) continue;
        ExecuteEvents::Execute(go.get(), d, ExecuteEvents::pointerEnterHandler);
        d.hovered.push_back(go);
    }
}

void EventSystem::ClearPointers() {
    // Exits are sent while the data still exists, as the handlers receive it.
    for (const auto& p : pointers_) ExitAndEnter(*p, nullptr);
    pointers_.clear();
}

}  // namespace engine
