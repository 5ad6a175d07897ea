/*
 * Brakes a body on each physics step with a force that grows with its excess over a threshold
 * speed. It sets no hard cap: the velocity is never written, so a strong enough push can still
 * exceed the threshold.
 */
#include "game/world/VelocityLimiter.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void VelocityLimiter::Start() {
    body = Ref(GetComponent<Rigidbody>());
    sqrSpeedThreshold = speedThreshold * speedThreshold;
    if (!body) set_enabled(false);
}

Vector3 VelocityLimiter::BrakeForce(Vector3 velocity) const {
    if (horizontalOnly) {
        // Only x is judged and braked, so falling isn't slowed. With a threshold of 5 and a
        // strength of 2, an x velocity of -8 gives a force of +6.
        if (std::fabs(velocity.x) > speedThreshold)
            return {-brakeStrength * Mathf::Sign(velocity.x) * (std::fabs(velocity.x) - speedThreshold), 0, 0};
        return Vector3::zero();
    }
    // Comparing squares avoids a square root on steps where the body is slow enough.
    if (velocity.sqrMagnitude() > sqrSpeedThreshold)
        return -velocity.normalized() * (velocity.magnitude() - speedThreshold) * brakeStrength;
    return Vector3::zero();
}

void VelocityLimiter::FixedUpdate() {
    if (!body) return;
    // This mode applies no braking and logs the error on every physics step.
    if (unsupportedMode) {
        DebugLogger::LogError("this velocity limiter mode is not supported: " + GameUtil::GetPath(gameObject()), this);
        return;
    }
    body->AddForce(BrakeForce(body->velocity()));
}

ENGINE_REGISTER(VelocityLimiter) {
    type.Field("speedThreshold", &VelocityLimiter::speedThreshold)
        .Field("brakeStrength", &VelocityLimiter::brakeStrength)
        .Field("unsupportedMode", &VelocityLimiter::unsupportedMode)
        .Field("horizontalOnly", &VelocityLimiter::horizontalOnly)
        .Field("body", &VelocityLimiter::body)
        .RuntimeState()
        .Field("sqrSpeedThreshold", &VelocityLimiter::sqrSpeedThreshold)
        .RuntimeState();
}

}  // namespace game
