/*
 * Turns push requests into forces on a rigidbody. Apply, ApplyAt and ApplyAtPointer all end in
 * ApplyAtScaled, which works out `force` afresh and picks the centre or the given point;
 * ApplyPlanar goes to the body directly. Awake finds the body before Start connects the trigger,
 * and a push without a body does nothing.
 */
#include "game/world/ForceApplier.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void ForceApplier::set_Direction(Vector3 value) {
    direction = value;
    force = direction * strength;
}

void ForceApplier::set_Strength(float value) {
    strength = value;
    force = direction * strength;
}

// Early, so that an event raised before Start already finds the body.
void ForceApplier::Awake() { body = Ref(GetComponent<Rigidbody>()); }

void ForceApplier::Start() {
    force = direction * strength;
    trigger.SetListener(Action<>(this, &ForceApplier::Apply));
}

void ForceApplier::Apply() { ApplyAtScaled(transform()->position(), 1); }

void ForceApplier::ApplyAt(Vector3 point) { ApplyAtScaled(point, 1); }

void ForceApplier::ApplyAtPointer(PointerPoint point) { ApplyAtScaled(point.position, 1); }

// With direction (0, 1, 0), strength 10 and scale 0.5 the body gets (0, 5, 0), while `force` keeps
// the unscaled (0, 10, 0). With atCentre the point is ignored.
void ForceApplier::ApplyAtScaled(Vector3 point, float scale) {
    if (!body) return;
    // Fields may have been written directly since the last push.
    force = direction * strength;
    if (atCentre)
        body->AddForce(force * scale, mode);
    else
        body->AddForceAtPosition(force * scale, point, mode);
}

// Uses `mode` but neither `strength` nor atCentre: (3, 4) at scale 2 pushes (6, 8, 0).
void ForceApplier::ApplyPlanar(float x, float y, float scale) {
    if (body) body->AddForce(Vector3(x, y, 0) * scale, mode);
}

ENGINE_REGISTER(ForceApplier) {
    type.Require<Rigidbody>()
        .Field("mode", &ForceApplier::mode)
        .Field("atCentre", &ForceApplier::atCentre)
        .Field("direction", &ForceApplier::direction)
        .Field("strength", &ForceApplier::strength)
        .Field("trigger", &ForceApplier::trigger)
        .Field("body", &ForceApplier::body)
        .RuntimeState()
        .Field("force", &ForceApplier::force)
        .RuntimeState()
        .Property("Direction", &ForceApplier::Direction, &ForceApplier::set_Direction)
        .Property("Strength", &ForceApplier::Strength, &ForceApplier::set_Strength)
        .Method("Apply", &ForceApplier::Apply)
        .Method("ApplyAt", &ForceApplier::ApplyAt)
        .Method("ApplyAtPointer", &ForceApplier::ApplyAtPointer);
}

}  // namespace game
