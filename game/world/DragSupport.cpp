/*
 * Stateless helpers for setting up a drag and placing its target. The body and drag point are
 * looked up ahead of a drag, the grab point is chosen when it starts, and the pointer conversion
 * serves while it runs.
 */
#include "game/world/DragSupport.h"

#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/world/Draggable.h"

namespace game {

DragBody TakeDragBody(GameObject& object, float dragDrag) {
    // An existing body comes back unchanged; only an added one gets the settings below.
    if (auto* body = object.GetComponent<Rigidbody>()) return {Ref(body), body->drag()};
    auto* body = object.AddComponent<Rigidbody>();
    body->set_useGravity(false);
    body->set_drag(dragDrag);
    body->set_freezeRotation(true);
    return {Ref(body), -1};
}

Ref<Transform> FindDragPoint(const Transform& object) {
    for (int i = 0; i < object.childCount(); ++i)
        if (object.GetChild(i)->gameObject()->name() == Draggable::kDragPointName) return Ref(object.GetChild(i));
    return {};
}

Vector3 GrabPoint(const Transform& object, bool anchorAtPivot, const Transform* dragPoint, Vector3 hit,
                  const Transform* cornerA, const Transform* cornerB) {
    // The order is the priority: pivot, then drag point, then corners.
    if (anchorAtPivot) return object.position();
    if (dragPoint) return dragPoint->position();
    if (cornerA && cornerB) return GameUtil::ClampPointToCorners(hit, cornerA->position(), cornerB->position());
    return hit;
}

Vector3 DragPointerToWorld(const Component& owner, Vector2 screenPoint, float depthOffset) {
    Camera* camera = Camera::main();
    if (!camera) throw NullReferenceError("a drag needs a main camera: " + GameUtil::Describe(&owner));
    Vector3 clamped = GameUtil::ClampToRect({screenPoint.x, screenPoint.y, 0}, camera->pixelRect());
    // ScreenToWorldPoint takes z as the distance from the camera. With the object at 0, the camera
    // at -10 and an offset of 2 this is 8, which assumes a camera looking along world z.
    clamped.z = owner.transform()->position().z - camera->transform()->position().z - depthOffset;
    return camera->ScreenToWorldPoint(clamped);
}

}  // namespace game
