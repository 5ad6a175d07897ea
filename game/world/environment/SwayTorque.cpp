/*
 * Start draws a random amplitude and phase, and each physics step then turns the body towards a
 * sine target with a torque damped by its spin.
 */
#include "game/world/environment/SwayTorque.h"

#include <cmath>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"

namespace game {

void SwayTorque::Start() {
    body = Ref(GetComponent<Rigidbody>());
    amplitude = engine::Random::Range(amplitudeRange.x, amplitudeRange.y);
    phase = engine::Random::Range(0.0f, 6.2831855f);
    disableOn.SetListener(Action<>(this, [this] { set_enabled(false); }));
    enableOn.SetListener(Action<>(this, [this] { set_enabled(true); }));
}

void SwayTorque::FixedUpdate() {
    if (!body) return;
    const float s = std::sin(engine::Time::time() * swaySpeed + phase);
    // Redrawn where the target passes zero, so a new amplitude does not make it jump.
    if (previousSine < 0 && s > 0) amplitude = engine::Random::Range(amplitudeRange.x, amplitudeRange.y);
    previousSine = s;
    // The shorter way round, since Euler angles wrap: from 359 to a target of 2 the error is 3,
    // not -357.
    const float error = Mathf::DeltaAngle(transform()->eulerAngles().z, amplitude * s);
    body->AddTorque(0, 0, (error - body->angularVelocity().z) * gain, ForceMode::Force);
}

ENGINE_REGISTER(SwayTorque) {
    type.Field("swaySpeed", &SwayTorque::swaySpeed)
        .Field("amplitudeRange", &SwayTorque::amplitudeRange)
        .Field("gain", &SwayTorque::gain)
        .Field("disableOn", &SwayTorque::disableOn)
        .Field("enableOn", &SwayTorque::enableOn);
}

}  // namespace game
