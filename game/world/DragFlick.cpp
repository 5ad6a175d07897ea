/*
 * Listens to the Draggable's DragEnded while enabled and answers a short drag with one impulse.
 * Draggable raises that event after its release work, so the body has its own drag back by then;
 * aborted drags do not raise it.
 */
#include "game/world/DragFlick.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/world/Draggable.h"

namespace game {

void DragFlick::Awake() { draggable = Ref(GetComponent<Draggable>()); }

void DragFlick::OnEnable() {
    if (draggable) draggable->DragEnded += Action<>(this, &DragFlick::OnDragEnded);
}

void DragFlick::OnDisable() {
    if (draggable) draggable->DragEnded -= Action<>(this, &DragFlick::OnDragEnded);
}

void DragFlick::OnDragEnded() {
    // A drag lasting exactly flickWindow no longer counts as a flick.
    if (!draggable || !(Time::time() - draggable->dragStartTime < flickWindow)) return;
    Rigidbody* body = draggable->Body();
    if (!body) return;
    // Only the sign of the movement matters: 3 or 300 pixels to the left both give -impulse.
    const Vector3 force = Vector3::right() * Mathf::Sign(draggable->pointerDeltaX) * impulse;
    if (forcePoint)
        body->AddForceAtPosition(force, forcePoint->position(), ForceMode::Impulse);
    else
        body->AddForce(force, ForceMode::Impulse);
}

ENGINE_REGISTER(DragFlick) {
    type.Require<Draggable>()
        .Field("impulse", &DragFlick::impulse)
        .Field("flickWindow", &DragFlick::flickWindow)
        .Field("forcePoint", &DragFlick::forcePoint)
        .Field("draggable", &DragFlick::draggable)
        .RuntimeState();
}

}  // namespace game
