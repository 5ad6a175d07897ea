// Brakes its body above a speed: every physics step a force against the
// velocity grows with the excess, in all directions or along x only.
#pragma once

#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class VelocityLimiter : public MonoBehaviour {
    ENGINE_OBJECT(VelocityLimiter, MonoBehaviour)
public:
    float speedThreshold = 0;
    float brakeStrength = 1;
    // A mode this game does not support: it logs an error every step.
    bool unsupportedMode = false;
    bool horizontalOnly = false;

    Ref<Rigidbody> body;
    float sqrSpeedThreshold = 0;

    void Start() override;
    void FixedUpdate() override;
    // The force of one step for a velocity.
    Vector3 BrakeForce(Vector3 velocity) const;
};

}  // namespace game
