// Rocks a body back and forth about its z axis: a torque steers its angle
// towards a sine of the game time whose amplitude is redrawn each time the
// sine rises through zero. Scene events switch it off and on.
#pragma once

#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"

namespace game {

class SwayTorque : public MonoBehaviour {
    ENGINE_OBJECT(SwayTorque, MonoBehaviour)
public:
    // Radians per second of game time.
    float swaySpeed = 0.1f;
    // Degrees.
    Vector2 amplitudeRange{2, 5};
    // Torque per degree of error.
    float gain = 1.0f;
    EventSubscription<> disableOn;
    EventSubscription<> enableOn;

    Ref<Rigidbody> body;
    float amplitude = 0;
    float previousSine = 0;
    float phase = 0;

    void Start() override;
    // A physics step, so that the torque does not depend on the frame rate.
    void FixedUpdate() override;
};

}  // namespace game
