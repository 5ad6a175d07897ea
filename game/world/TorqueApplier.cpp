/*
 * Offers two ways to turn the body: Apply uses the component's own axis and strength, while
 * ApplyPerSecond takes the torque from its caller. Both need the body found in Awake, do nothing
 * without it, and share `mode`.
 */
#include "game/world/TorqueApplier.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void TorqueApplier::set_Axis(Vector3 value) {
    axis = value;
    torque = axis * strength;
}

void TorqueApplier::set_Strength(float value) {
    strength = value;
    torque = axis * strength;
}

void TorqueApplier::Awake() {
    body = Ref(GetComponent<Rigidbody>());
    torque = axis * strength;
}

void TorqueApplier::Apply() {
    if (!body) return;
    // Recomputed because axis and strength are public and can be written without their setters.
    torque = axis * strength;
    body->AddTorque(torque, mode);
}

void TorqueApplier::ApplyPerSecond(Vector3 torquePerSecond, float amount) {
    if (!body) return;
    // Only the sign of axis.z matters here, not its size, and strength plays no part. A torque of
    // 10 about z with amount 0.5 and a 0.02 second step adds 0.1, or -0.1 when axis.z is negative.
    if (axis.z < 0) torquePerSecond = -torquePerSecond;
    body->AddTorque(torquePerSecond * amount * Time::deltaTime(), mode);
}

ENGINE_REGISTER(TorqueApplier) {
    type.Require<Rigidbody>()
        .Field("mode", &TorqueApplier::mode)
        .Field("axis", &TorqueApplier::axis)
        .Field("strength", &TorqueApplier::strength)
        .Field("body", &TorqueApplier::body)
        .RuntimeState()
        .Field("torque", &TorqueApplier::torque)
        .RuntimeState()
        .Property("Axis", &TorqueApplier::Axis, &TorqueApplier::set_Axis)
        .Property("Strength", &TorqueApplier::Strength, &TorqueApplier::set_Strength)
        .Method("Apply", &TorqueApplier::Apply);
}

}  // namespace game
