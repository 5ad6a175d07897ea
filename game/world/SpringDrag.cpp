#include "game/world/SpringDrag.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

void SpringDrag::Awake() {
    body = Ref(GetComponent<Rigidbody>());
    if (!body) {
        body = Ref(gameObject()->AddComponent<Rigidbody>());
        body->set_useGravity(false);
        body->set_drag(dragDrag);
        body->set_freezeRotation(true);
        savedDrag = -1;
    } else {
        savedDrag = body->drag();
    }
    dragPoint = nullptr;
    for (int i = 0; i < transform()->childCount() && !dragPoint; ++i)
        if (transform()->GetChild(i)->gameObject()->name() == Draggable::kDragPointName)
            dragPoint = Ref(transform()->GetChild(i));
}

void SpringDrag::OnBeginDrag(engine::PointerEventData& eventData) {
    if (IsDragging()) return;
    dragStartTime = Time::time();
    pointerId = eventData.pointerId;
    lastDeltaX = eventData.delta.x;
    GameObject* anchor = GameObject::Create(gameObject()->name() + Draggable::kAnchorSuffix);
    dragAnchor = Ref(anchor->transform());
    auto* anchorBody = anchor->AddComponent<Rigidbody>();
    auto* joint = anchor->AddComponent<SpringJoint>();
    // The break goes to the joint's own object, the anchor.
    notifier_ = Ref(anchor->AddComponent<JointBreakNotifier>());
    notifier_->JointBreak += Action<>(this, &SpringDrag::Release);
    body->set_drag(dragDrag);
    Vector3 grab;
    if (anchorAtPivot) {
        grab = transform()->position();
    } else if (dragPoint) {
        grab = dragPoint->position();
    } else {
        grab = eventData.pointerPressRaycast.worldPosition;
        if (cornerA && cornerB) grab = GameUtil::ClampPointToCorners(grab, cornerA->position(), cornerB->position());
    }
    dragAnchor->set_position(grab);
    anchorBody->set_isKinematic(true);
    anchorBody->set_useGravity(false);
    joint->set_connectedBody(body.get());
    joint->set_spring(spring);
    joint->set_damper(damper);
    joint->set_breakForce(breakForce);
}

void SpringDrag::OnDrag(engine::PointerEventData& eventData) {
    if (!IsDragging() || eventData.pointerId != pointerId) return;
    if (eventData.delta.x != 0) lastDeltaX = eventData.delta.x;
    Camera* camera = Camera::main();
    if (!camera) throw NullReferenceError("a drag needs a main camera: " + GameUtil::Describe(this));
    Vector3 p = GameUtil::ClampToRect({eventData.position.x, eventData.position.y, 0}, camera->pixelRect());
    p.z = transform()->position().z - camera->transform()->position().z - depthOffset;
    dragAnchor->set_position(camera->ScreenToWorldPoint(p));
}

void SpringDrag::OnEndDrag(engine::PointerEventData& eventData) {
    if (!IsDragging() || eventData.pointerId != pointerId) return;
    Release();
    // A release in a frame without movement throws the way the finger went.
    const float dx = eventData.delta.x != 0 ? eventData.delta.x : lastDeltaX;
    if (Time::time() - dragStartTime < flickTime)
        body->AddForce(Vector3::right() * Mathf::Sign(dx) * flickImpulse, ForceMode::Impulse);
}

void SpringDrag::Release() {
    if (!IsDragging()) return;
    if (notifier_) notifier_->JointBreak -= Action<>(this, &SpringDrag::Release);
    Object::Destroy(dragAnchor->gameObject());
    dragAnchor = nullptr;
    notifier_ = nullptr;
    pointerId = kNoPointer;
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
