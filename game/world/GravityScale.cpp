/*
 * Works out a constant extra pull at start and adds it to the body each physics step.
 */
#include "game/world/GravityScale.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics.h"

namespace game {

void GravityScale::Start() {
    body = Ref(GetComponent<Rigidbody>());
    // Gravity (0, -10, 0) and factor 0.5 give (0, -5, 0); changing `factor` later has no effect.
    scaledGravity = Physics::gravity() * factor;
}

void GravityScale::FixedUpdate() {
    if (body) body->AddForce(scaledGravity, ForceMode::Force);
}

ENGINE_REGISTER(GravityScale) {
    type.Require<Rigidbody>()
        .Field("factor", &GravityScale::factor)
        .Field("body", &GravityScale::body)
        .RuntimeState()
        .Field("scaledGravity", &GravityScale::scaledGravity)
        .RuntimeState();
}

}  // namespace game
