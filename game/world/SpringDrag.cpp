/*
 * Begin creates a temporary anchor object with its own body and spring joint, drag moves that
 * anchor, and release destroys it. dragAnchor doubles as the drag state: while it is set a drag is
 * running, and pointerId names the one pointer that may steer or end it. A drag ends through
 * OnEndDrag or through the joint breaking, and both go through Release. The body's own drag value
 * is swapped for dragDrag during the pull and put back afterwards.
 */
#include "game/world/SpringDrag.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/SpringJoint.h"
#include "game/world/DragSupport.h"

namespace game {

void SpringDrag::Awake() {
    const DragBody taken = TakeDragBody(*gameObject(), dragDrag);
    body = taken.body;
    savedDrag = taken.savedDrag;
    dragPoint = FindDragPoint(*transform());
}

void SpringDrag::OnBeginDrag(engine::PointerEventData& eventData) {
    // A second finger can't take over a running drag or create a second anchor.
    if (IsDragging()) return;
    dragStartTime = Time::time();
    pointerId = eventData.pointerId;
    // Seeds the throw direction in case no OnDrag with sideways movement follows.
    lastDeltaX = eventData.delta.x;
    GameObject* anchor = GameObject::Create(gameObject()->name() + Draggable::kAnchorSuffix);
    dragAnchor = Ref(anchor->transform());
    auto* anchorBody = anchor->AddComponent<Rigidbody>();
    auto* joint = anchor->AddComponent<SpringJoint>();
    // The break goes to the joint's own object, the anchor.
    notifier_ = Ref(anchor->AddComponent<JointBreakNotifier>());
    notifier_->JointBreak += Action<>(this, &SpringDrag::Release);
    body->set_drag(dragDrag);
    dragAnchor->set_position(GrabPoint(*transform(), anchorAtPivot, dragPoint.get(),
                                       eventData.pointerPressRaycast.worldPosition, cornerA.get(), cornerB.get()));
    // Being kinematic, the anchor isn't pulled back by the spring, so only the connected body
    // yields.
    anchorBody->set_isKinematic(true);
    anchorBody->set_useGravity(false);
    joint->set_connectedBody(body.get());
    joint->set_spring(spring);
    joint->set_damper(damper);
    joint->set_breakForce(breakForce);
}

void SpringDrag::OnDrag(engine::PointerEventData& eventData) {
    if (!IsDragging() || eventData.pointerId != pointerId) return;
    // Purely vertical movement leaves the last sideways direction in place for the throw.
    if (eventData.delta.x != 0) lastDeltaX = eventData.delta.x;
    dragAnchor->set_position(DragPointerToWorld(*this, eventData.position, depthOffset));
}

void SpringDrag::OnEndDrag(engine::PointerEventData& eventData) {
    if (!IsDragging() || eventData.pointerId != pointerId) return;
    // Release comes first so that a saved drag value is back on the body before the impulse acts.
    // It leaves dragStartTime and lastDeltaX alone, which the throw still needs.
    Release();
    // A release in a frame without movement throws the way the finger went.
    const float dx = eventData.delta.x != 0 ? eventData.delta.x : lastDeltaX;
    // With a flickTime of 0.5, a drag begun at 10.0 and ended at 10.3 throws, while one ended at
    // 10.5 doesn't. Only the sign of dx counts: -4 and -40 both give flickImpulse to the left.
    if (Time::time() - dragStartTime < flickTime)
        body->AddForce(Vector3::right() * Mathf::Sign(dx) * flickImpulse, ForceMode::Impulse);
}

void SpringDrag::Release() {
    // After a joint break the finger is still down; its later OnEndDrag finds no drag and returns,
    // so a broken drag ends without a throw.
    if (!IsDragging()) return;
    if (notifier_) notifier_->JointBreak -= Action<>(this, &SpringDrag::Release);
    // The joint and the notifier live on the anchor's object and go with it.
    Object::Destroy(dragAnchor->gameObject());
    // Cleared at once, so IsDragging turns false without waiting for the object's destruction.
    dragAnchor = nullptr;
    notifier_ = nullptr;
    pointerId = kNoPointer;
    // A negative savedDrag means that no value was saved.
    if (savedDrag >= 0) body->set_drag(savedDrag);
}

ENGINE_REGISTER(SpringDrag) {
    type.Field("dragDrag", &SpringDrag::dragDrag)
        .Field("spring", &SpringDrag::spring)
        .Field("damper", &SpringDrag::damper)
        .Field("anchorAtPivot", &SpringDrag::anchorAtPivot)
        .Field("depthOffset", &SpringDrag::depthOffset)
        .Field("breakForce", &SpringDrag::breakForce)
        .Field("flickImpulse", &SpringDrag::flickImpulse)
        .Field("flickTime", &SpringDrag::flickTime)
        .Field("cornerA", &SpringDrag::cornerA)
        .Field("cornerB", &SpringDrag::cornerB)
        .Field("body", &SpringDrag::body)
        .RuntimeState()
        .Field("dragAnchor", &SpringDrag::dragAnchor)
        .RuntimeState()
        .Field("dragPoint", &SpringDrag::dragPoint)
        .RuntimeState()
        .Field("savedDrag", &SpringDrag::savedDrag)
        .RuntimeState()
        .Field("dragStartTime", &SpringDrag::dragStartTime)
        .RuntimeState()
        .Field("pointerId", &SpringDrag::pointerId)
        .RuntimeState()
        .Field("lastDeltaX", &SpringDrag::lastDeltaX)
        .RuntimeState();
}

}  // namespace game
