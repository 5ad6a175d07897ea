#include "game/world/PointerFlickForce.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "game/framework/GameUtil.h"

namespace game {

void PointerFlickForce::Awake() { body = Ref(GetComponent<Rigidbody>()); }

// Past the drag threshold the finger may already be off the object, so the
// press's own hit stands in then.
void PointerFlickForce::OnBeginDrag(engine::PointerEventData& eventData) {
    const engine::RaycastResult& current = eventData.pointerCurrentRaycast;
    const bool onThis = current.isValid() && current.gameObject.get() == gameObject();
    pressPoint = onThis ? current.worldPosition : eventData.pointerPressRaycast.worldPosition;
}

// A release over nothing is taken at the press's depth, so the push is the
// finger's own movement and not a pull towards the world's origin.
void PointerFlickForce::OnEndDrag(engine::PointerEventData& eventData) {
    Vector3 release;
    if (eventData.pointerCurrentRaycast.isValid()) {
        release = eventData.pointerCurrentRaycast.worldPosition;
    } else {
        Camera* camera = eventData.pressEventCamera();
        if (!camera) camera = Camera::main();
        if (!camera) return;
        release = GameUtil::ScreenToWorldAtDepth(camera, eventData.position, pressPoint.z);
    }
    force = (release - pressPoint) * strength;
    if (body) body->AddForceAtPosition(force, pressPoint);
}

ENGINE_REGISTER(PointerFlickForce) {
    type.Require<Rigidbody>()
        .Field("strength", &PointerFlickForce::strength)
        .Field("body", &PointerFlickForce::body)
        .RuntimeState()
        .Field("pressPoint", &PointerFlickForce::pressPoint)
        .RuntimeState()
        .Field("force", &PointerFlickForce::force)
        .RuntimeState();
}

}  // namespace game
