/*
 * Runs a drag from several possible starts through one path. BeginDrag creates an anchor object
 * whose existence is what IsDragging tests; Update then reads the pointer record each frame, moves
 * the target and applies the end tests. Normal ends go through EndDrag, which can raise DragEnded
 * for a flick, while joint breaks and disabling go through Abort. Both rely on Release to remove
 * the anchor and restore the body, and return the walking lock afterwards.
 */
#include "game/world/Draggable.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/Haptics.h"
#include "game/framework/Hoverable.h"
#include "game/framework/PointerInputManager.h"
#include "game/framework/Tappable.h"
#include "game/splines/HoverValueSwitch.h"
#include "game/world/DragFlick.h"
#include "game/world/DragSupport.h"

namespace game {

namespace {

// The pointer's last known record: a touch record is cleared in the frame its
// finger lifts, and its last position is still the one that counts.
PointerRecord RecordOf(int pointerId) {
    // Without a manager the caller gets a default-constructed record instead of a failure.
    PointerInputManager* manager = PointerInputManager::Instance();
    return manager ? manager->GetRecord(pointerId) : PointerRecord();
}

// Whether a ray cast of the event hit this object or one of its children.
bool Hits(const engine::RaycastResult& result, const Transform* object) {
    // Validity is tested first because the hit object is dereferenced next.
    return result.isValid() && result.gameObject->transform()->IsChildOf(object);
}

}  // namespace

void JointBreakNotifier::OnJointBreak(float) { JointBreak.Invoke(); }

void Draggable::Awake() {
    const DragBody taken = TakeDragBody(*gameObject(), dragDrag);
    body_ = taken.body;
    // Stays -1 for a body added here, which tells Release that there is no earlier drag to
    // restore.
    savedDrag = taken.savedDrag;
    dragPoint = FindDragPoint(*transform());
    if (startOnPointerDown) {
        auto* tappable = GetComponent<Tappable>();
        if (!tappable) tappable = gameObject()->AddComponent<Tappable>();
        // BeginDrag uses the point's position as a place in the world, so the component has to
        // convert it from the screen.
        tappable->convertToWorld = true;
        tappable->onPressed.AddListener(Action<PointerPoint>(this, &Draggable::BeginDrag));
        tappable->onReleased.AddListener(Action<PointerPoint>(this, &Draggable::EndDrag));
    }
    if (startOnPointerEnter) {
        auto* hoverable = GetComponent<Hoverable>();
        if (!hoverable) hoverable = gameObject()->AddComponent<Hoverable>();
        hoverable->convertToWorld = true;
        // No exit listener is added: the finger may leave the collider while pulling, and Update
        // ends this kind of drag when the pointer lifts.
        hoverable->onEntered.AddListener(Action<PointerPoint>(this, &Draggable::BeginDrag));
    }
}

void Draggable::Start() {
    gameController = Ref(GameController::Instance());
    // A mapping left without a ramp stands for the constant spring.
    if (springMapping.From[0] == springMapping.From[1]) springMapping.To = {springStrength, springStrength};
}

void Draggable::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!startOnBeginDrag) return;
    GameController* controller = GameController::Instance();
    if (controller && controller->inputBlocked) return;
    // Past the drag threshold the finger may have left the collider, and a
    // cast that hit nothing reads as the origin.
    const engine::RaycastResult& current = eventData.pointerCurrentRaycast;
    const engine::RaycastResult& cast = Hits(current, transform()) ? current : eventData.pointerPressRaycast;
    BeginDrag(PointerPoint(eventData.pointerId, cast.worldPosition));
}

// Movement is read from the pointer record in Update, which also serves drags that were started by
// a press or a hover.
void Draggable::OnDrag(engine::PointerEventData&) {}

void Draggable::OnEndDrag(engine::PointerEventData& eventData) {
    if (!startOnBeginDrag) return;
    // EndDrag looks only at the pointer id, so it does not matter if this cast hit nothing.
    EndDrag(PointerPoint(eventData.pointerId, eventData.pointerCurrentRaycast.worldPosition));
}

void Draggable::BeginDrag(PointerPoint point) {
    // Several start modes may fire for one touch, and a second finger may arrive; the first start
    // wins.
    if (IsDragging()) return;
    GameController* controller = gameController ? gameController.get() : GameController::Instance();
    if (requireWalkingEnabled && controller && (!controller->walkingEnabled || controller->inputBlocked)) return;
    if (lockWalking) {
        if (!controller)
            throw NullReferenceError("a walking-lock drag needs a game controller: " + GameUtil::Describe(this));
        // Taken after the refusals above, since returning later would leave walking locked without
        // a drag to unlock it.
        controller->LockWalking();
    }
    // A Hoverable gives its own feedback on entering.
    if (!startOnPointerEnter) Haptics::Get().Pulse(HapticType::Success);
    // The spring ramp, the follow factor, maxDragDuration and DragFlick's window are all measured
    // from this moment.
    dragStartTime = Time::time();
    pointerId = point.pointerId;
    // Seeds the movement tracking, so the first delta is measured from the start of this drag and
    // not from the end of an earlier one.
    pointerScreenPosition = RecordOf(pointerId).Position;

    // Created in both modes, because a set dragAnchor is what marks the drag as running; only the
    // physical mode adds a body and a joint to it.
    GameObject* anchor = GameObject::Create(gameObject()->name() + kAnchorSuffix);
    dragAnchor = Ref(anchor->transform());
    springJoint = nullptr;
    Rigidbody* anchorBody = nullptr;
    if (physical) {
        anchorBody = anchor->AddComponent<Rigidbody>();
        springJoint = Ref(anchor->AddComponent<SpringJoint>());
        anchorNotifier = Ref(anchor->AddComponent<JointBreakNotifier>());
        anchorNotifier->JointBreak += Action<>(this, &Draggable::OnAnchorJointBreak);
    }
    // Set again for each drag, as Release puts the body's own value back.
    body_->set_drag(dragDrag);

    const Vector3 grab =
        GrabPoint(*transform(), anchorAtPivot, dragPoint.get(), point.position, cornerA.get(), cornerB.get());
    dragAnchor->set_position(grab);
    // Keeps the pivot from jumping to the finger when the body is moved directly. With the pivot
    // at x 3 and the grab at x 2 the offset is 1, so a finger at x 5 sends the pivot to x 6. The z
    // part is dropped because PointerToWorld already supplies the depth.
    grabOffset = transform()->position() - grab;
    grabOffset.z = 0;
    dragCenter = grab;

    if (physical) {
        anchorBody->set_useGravity(false);
        // Kinematic, so the spring pulls the body towards the anchor while the anchor itself stays
        // where MoveDragTarget puts it.
        anchorBody->set_isKinematic(true);
        // Made after the anchor is in place, so the automatic connected
        // anchor holds the body where it was grabbed.
        springJoint->set_connectedBody(body_.get());
        springJoint->set_spring(springMapping.ToMin());
        springJoint->set_damper(damper);
        springJoint->set_breakForce(breakForce);
    }
    // Arms the settled event again, so coming to rest after this drag can be reported once more.
    settledRaised = false;
    onDragStarted.Invoke();
}

Vector3 Draggable::PointerToWorld(Vector2 screenPoint) const {
    return DragPointerToWorld(*this, screenPoint, depthOffset);
}

void Draggable::UpdatePointerDelta(Vector2 position) {
    const float dx = position.x - pointerScreenPosition.x;
    // Release may call this again for a position Update has already seen; without the test that
    // zero would wipe the direction a flick needs.
    if (dx != 0) pointerDeltaX = dx;
    pointerScreenPosition = position;
}

void Draggable::MoveDragTarget(Vector3 worldPoint) {
    const float t = Time::time() - dragStartTime;
    if (physical) {
        dragAnchor->set_position(worldPoint);
        // Once the ramp's end has passed, the spring keeps the last strength it was given.
        if (springJoint && t <= springMapping.From[1]) springJoint->set_spring(springMapping.Map(t));
        return;
    }
    const Vector3 target = worldPoint + grabOffset;
    const Vector3 current = transform()->position();
    // Covers a fraction of the remaining way per call: with a factor of 0.5 and a target 10 away,
    // the body moves 5, then 2.5.
    const Vector3 next = current + (target - current) * followMapping.Map(t);
    // The anchor takes the body's position, not the finger's, so that dragCenter in Update follows
    // the object.
    dragAnchor->set_position(next);
    if (body_)
        body_->MovePosition(next);
    else
        transform()->set_position(next);
}

void Draggable::Update() {
    if (IsDragging()) {
        // Read once and kept, so the end tests below judge the same pointer state that moved the
        // target.
        const PointerRecord record = RecordOf(pointerId);
        UpdatePointerDelta(record.Position);
        MoveDragTarget(PointerToWorld(record.Position));
        // The centre becomes the body's current position or, with a spring, the grabbed spot on
        // it, found from the joint's anchor in the body's local space. The distance test then
        // measures how far the finger has pulled ahead of the object; with the flag off it
        // measures from the original grab.
        if (moveCenterWithObject) {
            if (!physical)
                dragCenter = dragAnchor->position();
            else if (springJoint && springJoint->connectedBody())
                dragCenter = springJoint->connectedBody()->transform()->TransformPoint(springJoint->connectedAnchor());
        }
        // Zero switches this test off.
        if (endDragDistance > 0 && Vector3::Distance(dragCenter, PointerToWorld(record.Position)) > endDragDistance)
            EndDragNow();
        // A lifted touch is cleared at once, so an inactive record is a lift too.
        if (IsDragging() && startOnPointerEnter && (!record.Active || (record.Flags & PointerFlags::Up) != 0))
            EndDragNow();
        // IsDragging is asked again because an earlier test in this frame may have ended the drag.
        // A duration of zero sets no limit.
        if (IsDragging() && maxDragDuration > 0 && Time::time() - dragStartTime > maxDragDuration) EndDragNow();
    }
    // The flag is set even when nobody was told, and only BeginDrag clears it, so a body that is
    // woken by a collision and sleeps again is not reported twice.
    if (body_ && body_->IsSleeping() && !settledRaised) {
        // Only a segment switch above the body cares that it came to rest.
        if (GetComponentInParent<HoverValueSwitch>() && BodySettledEvent.listenerCount() > 0) BodySettledEvent.Invoke();
        settledRaised = true;
    }
}

void Draggable::EndDrag(PointerPoint point) {
    // Another finger's release must not end this drag; EndDragNow passes the check by handing in
    // the stored id.
    if (!IsDragging() || point.pointerId != pointerId) return;
    Release();
    if (lockWalking && gameController) gameController->UnlockWalking();
    auto* flick = GetComponent<DragFlick>();
    // Comes after Release, so the flick sees the final pointer direction and the restored drag.
    // Without an enabled DragFlick on this object no DragEnded listener is called, whereas
    // onDragEnded is raised for aborted drags too.
    if (flick && flick->enabled() && DragEnded.listenerCount() > 0) DragEnded.Invoke();
}

void Draggable::Release() {
    if (!IsDragging()) return;
    const PointerRecord record = RecordOf(pointerId);
    // Picks up movement since the last Update. An inactive record at the origin carries no
    // position: taking it as one would turn a finger at x 600 into a delta of -600 and throw the
    // body left.
    if (record.Active || record.Position != Vector2()) UpdatePointerDelta(record.Position);
    // Unhooked before the anchor goes, so a late break of the old joint cannot abort a newer drag.
    if (anchorNotifier) anchorNotifier->JointBreak -= Action<>(this, &Draggable::OnAnchorJointBreak);
    Object::Destroy(dragAnchor->gameObject());
    // From here IsDragging is false, so a listener of onDragEnded that calls Release or Abort does
    // not tear the drag down twice.
    dragAnchor = nullptr;
    springJoint = nullptr;
    anchorNotifier = nullptr;
    // A body added by this component keeps dragDrag between drags.
    if (savedDrag >= 0) body_->set_drag(savedDrag);
    Haptics::Get().Pulse(HapticType::Warning);
    onDragEnded.Invoke();
}

void Draggable::Abort() {
    if (!IsDragging()) return;
    Release();
    if (lockWalking && gameController) gameController->UnlockWalking();
}

void Draggable::OnAnchorJointBreak() { Abort(); }

// Disabling in the middle of a drag would otherwise leave the anchor pulling the body and the
// walking lock held; with no drag running this does nothing.
void Draggable::OnDisable() { Abort(); }

ENGINE_REGISTER(JointBreakNotifier) {}

ENGINE_REGISTER(Draggable) {
    type.Field("startOnBeginDrag", &Draggable::startOnBeginDrag)
        .Tooltip("Start draggin OnBeginDrag and end it OnEndDrag events")
        .Field("startOnPointerDown", &Draggable::startOnPointerDown)
        .Tooltip("Start draggin OnPointerDown and end it OnPointerUp events using a Tappable component")
        .Field("startOnPointerEnter", &Draggable::startOnPointerEnter)
        .Tooltip("Start draggin OnPointerEnter and end it OnPointerExit events using a Hoverable component")
        .Field("lockWalking", &Draggable::lockWalking)
        .Field("dragDrag", &Draggable::dragDrag)
        .Field("springStrength", &Draggable::springStrength)
        .Field("springMapping", &Draggable::springMapping)
        .Field("damper", &Draggable::damper)
        .Field("anchorAtPivot", &Draggable::anchorAtPivot)
        .Field("depthOffset", &Draggable::depthOffset)
        .Field("breakForce", &Draggable::breakForce)
        .Field("physical", &Draggable::physical)
        .Field("followMapping", &Draggable::followMapping)
        .Tooltip("Only for non-physical. [0,1] 0: no movement; 1: set object directly to mouse position ")
        .Field("cornerA", &Draggable::cornerA)
        .Field("cornerB", &Draggable::cornerB)
        .Field("endDragDistance", &Draggable::endDragDistance)
        .Field("moveCenterWithObject", &Draggable::moveCenterWithObject)
        .Tooltip(
            "Wheter or not to keep the center for the endDragDistance calculation at the position of "
            "OnBeginDrag or to move it along with the dragged object")
        .Field("maxDragDuration", &Draggable::maxDragDuration)
        .Hidden()
        .Field("requireWalkingEnabled", &Draggable::requireWalkingEnabled)
        .Tooltip("if true dragging wont work if walking is disabled in gameController")
        .Field("onDragStarted", &Draggable::onDragStarted)
        .Field("onDragEnded", &Draggable::onDragEnded)
        .Field("dragAnchor", &Draggable::dragAnchor)
        .RuntimeState()
        .Field("springJoint", &Draggable::springJoint)
        .RuntimeState()
        .Field("anchorNotifier", &Draggable::anchorNotifier)
        .RuntimeState()
        .Field("dragPoint", &Draggable::dragPoint)
        .RuntimeState()
        .Field("grabOffset", &Draggable::grabOffset)
        .RuntimeState()
        .Field("dragCenter", &Draggable::dragCenter)
        .RuntimeState()
        .Field("dragStartTime", &Draggable::dragStartTime)
        .RuntimeState()
        .Field("pointerId", &Draggable::pointerId)
        .RuntimeState()
        .Field("pointerScreenPosition", &Draggable::pointerScreenPosition)
        .RuntimeState()
        .Field("pointerDeltaX", &Draggable::pointerDeltaX)
        .RuntimeState()
        .Field("savedDrag", &Draggable::savedDrag)
        .RuntimeState()
        .Field("settledRaised", &Draggable::settledRaised)
        .RuntimeState()
        .Field("gameController", &Draggable::gameController)
        .RuntimeState()
        .Property("IsDragging", &Draggable::IsDragging);
}

}  // namespace game
