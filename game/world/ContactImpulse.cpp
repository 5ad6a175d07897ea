/*
 * Applies a force to the rigidbody behind each collider that enters the trigger; colliders without
 * one are ignored.
 */
#include "game/world/ContactImpulse.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void ContactImpulse::OnTriggerEnter(Collider* other) {
    Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    // direction is not normalized, so its length scales the push too.
    if (body) body->AddForce(direction * strength);
}

ENGINE_REGISTER(ContactImpulse) {
    type.Field("direction", &ContactImpulse::direction).Field("strength", &ContactImpulse::strength);
}

}  // namespace game
