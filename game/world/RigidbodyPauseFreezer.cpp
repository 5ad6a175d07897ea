/*
 * Saves a body's motion on one walking event and restores it on the other, with frozen pairing the
 * two so that repeated events change nothing.
 */
#include "game/world/RigidbodyPauseFreezer.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameController.h"

namespace game {

void RigidbodyPauseFreezer::Start() {
    body = Ref(GetComponent<Rigidbody>());
    if (body) wasKinematic = body->isKinematic();
    if (GameController* controller = GameController::Instance()) {
        controller->onWalkingDisabled.AddListener(Action<>(this, &RigidbodyPauseFreezer::Freeze));
        controller->onWalkingEnabled.AddListener(Action<>(this, &RigidbodyPauseFreezer::Unfreeze));
    }
}

void RigidbodyPauseFreezer::Freeze() {
    // A second freeze would read the body as kinematic already, and Unfreeze would then leave it
    // so.
    if (frozen || !body) return;
    frozen = true;
    // Read again here, since the state may have changed since Start.
    wasKinematic = body->isKinematic();
    savedVelocity = body->velocity();
    savedAngularVelocity = body->angularVelocity();
    body->set_isKinematic(true);
}

void RigidbodyPauseFreezer::Unfreeze() {
    if (!frozen || !body) return;
    frozen = false;
    // The order matters: the body must be dynamic again before it is given velocities, as a
    // kinematic body does not keep them.
    body->set_isKinematic(wasKinematic);
    if (!wasKinematic) {
        body->WakeUp();
        body->set_velocity(savedVelocity);
        body->set_angularVelocity(savedAngularVelocity);
    }
}

ENGINE_REGISTER(RigidbodyPauseFreezer) {
    type.Require<Rigidbody>()
        .Field("body", &RigidbodyPauseFreezer::body)
        .RuntimeState()
        .Field("wasKinematic", &RigidbodyPauseFreezer::wasKinematic)
        .RuntimeState()
        .Field("savedVelocity", &RigidbodyPauseFreezer::savedVelocity)
        .RuntimeState()
        .Field("savedAngularVelocity", &RigidbodyPauseFreezer::savedAngularVelocity)
        .RuntimeState()
        .Field("frozen", &RigidbodyPauseFreezer::frozen)
        .RuntimeState();
}

}  // namespace game
