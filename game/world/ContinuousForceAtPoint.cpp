/*
 * Looks up the Rigidbody once in Awake and pushes it from FixedUpdate; on an object without one,
 * each step returns early.
 */
#include "game/world/ContinuousForceAtPoint.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void ContinuousForceAtPoint::Awake() { body = Ref(GetComponent<Rigidbody>()); }

void ContinuousForceAtPoint::FixedUpdate() {
    if (!body) return;
    const Vector3 at = point ? point->position() : transform()->position();
    // The direction is used unnormalized, so its length multiplies strength: length 2 with
    // strength 3 pushes like 6.
    body->AddForceAtPosition(direction * strength * Time::fixedDeltaTime(), at);
}

ENGINE_REGISTER(ContinuousForceAtPoint) {
    type.Field("point", &ContinuousForceAtPoint::point)
        .Field("direction", &ContinuousForceAtPoint::direction)
        .Field("strength", &ContinuousForceAtPoint::strength)
        .Field("body", &ContinuousForceAtPoint::body)
        .RuntimeState();
}

}  // namespace game
