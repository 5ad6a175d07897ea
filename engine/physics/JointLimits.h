// The plain settings records joints are made of: angle limits, springs,
// motors, soft limits and drives. Angles are in degrees, angular velocities
// in degrees per second.
#pragma once

#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Mathf.h"

namespace engine {

struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
    float bounceMinVelocity = 0.2f;
    float contactDistance = 0;
};

struct JointSpring {
    float spring = 0;  // torque per radian (force per metre on linear axes)
    float damper = 0;  // against the relative velocity
    float targetPosition = 0;
};

// freeSpin is kept for scenes: the motor also brakes a body turning faster
// than its target.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;  // the most torque the motor may apply
    bool freeSpin = false;
};

struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
};

struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = Mathf::Infinity;
};

}  // namespace engine

ENGINE_DECLARE_RECORD(engine::JointLimits)
ENGINE_DECLARE_RECORD(engine::JointSpring)
ENGINE_DECLARE_RECORD(engine::JointMotor)
ENGINE_DECLARE_RECORD(engine::SoftJointLimit)
ENGINE_DECLARE_RECORD(engine::JointDrive)
