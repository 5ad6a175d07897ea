/*
 * Works from the global clock and not from a phase of its own, so objects with the same frequency
 * swell together.
 */
#include "game/world/OscillatingForce.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void OscillatingForce::Awake() { body = Ref(GetComponent<Rigidbody>()); }

// The frequency is in radians per second: at 1 a full swing takes about 6.28 seconds, and at time
// 0 the force is at half strength.
Vector3 OscillatingForce::ForceAt(float time) const {
    return direction * strength * (std::sin(time * frequency) + 1) * 0.5f;
}

void OscillatingForce::FixedUpdate() {
    if (!body) return;
    const Vector3 at = point ? point->position() : transform()->position();
    body->AddForceAtPosition(ForceAt(Time::time()), at);
}

ENGINE_REGISTER(OscillatingForce) {
    type.Field("point", &OscillatingForce::point)
        .Field("direction", &OscillatingForce::direction)
        .Field("strength", &OscillatingForce::strength)
        .Field("frequency", &OscillatingForce::frequency)
        .Field("body", &OscillatingForce::body)
        .RuntimeState();
}

}  // namespace game
