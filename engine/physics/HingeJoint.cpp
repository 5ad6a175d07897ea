/*
 * Turns the hinge's settings into a Bullet six-axis spring constraint and reads the turn back from
 * it. Setters store a value and call Changed, which has the simulation remake the joint through
 * Build, where the settings are copied into Bullet. The readers go through Hinge and give 0 while
 * there is no constraint. Settings are in degrees, Bullet works in radians.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/State.h"

namespace engine {

namespace {

// The using-declarations make protected fields public here, so that registration can form pointers
// to them; such a pointer fits any HingeJoint.
struct Access : HingeJoint {
    using HingeJoint::limits_;
    using HingeJoint::motor_;
    using HingeJoint::spring_;
    using HingeJoint::useLimits_;
    using HingeJoint::useMotor_;
    using HingeJoint::useSpring_;
};

// Angular X of the joint frame, in Bullet's numbering of the six axes.
constexpr int kHingeAxis = 3;

// The cast rests on Build making this type. The pointer is borrowed: a changed setting replaces
// the constraint, so don't keep it.
btGeneric6DofSpring2Constraint* Hinge(const physics::JointState* state) {
    return state ? static_cast<btGeneric6DofSpring2Constraint*>(state->build.constraint.get()) : nullptr;
}

}  // namespace

ENGINE_REGISTER(HingeJoint) {
    type.Require<Rigidbody>()
        .Field("useLimits", &Access::useLimits_)
        .Field("limits", &Access::limits_)
        .Field("useSpring", &Access::useSpring_)
        .Field("spring", &Access::spring_)
        .Field("useMotor", &Access::useMotor_)
        .Field("motor", &Access::motor_);
}

void HingeJoint::set_useLimits(bool value) {
    useLimits_ = value;
    Changed();
}

void HingeJoint::set_limits(const JointLimits& value) {
    limits_ = value;
    Changed();
}

void HingeJoint::set_useSpring(bool value) {
    useSpring_ = value;
    Changed();
}

void HingeJoint::set_spring(const JointSpring& value) {
    spring_ = value;
    Changed();
}

void HingeJoint::set_useMotor(bool value) {
    useMotor_ = value;
    Changed();
}

void HingeJoint::set_motor(const JointMotor& value) {
    motor_ = value;
    Changed();
}

float HingeJoint::angle() const {
    btGeneric6DofSpring2Constraint* hinge = Hinge(state());
    if (!hinge) return 0;
    // Refreshes Bullet's cached frames from the bodies; getAngle only returns the cache. It counts
    // angular axes from 0, so the hinge is 0 here but 3 in the set calls.
    hinge->calculateTransforms();
    return hinge->getAngle(0) * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const {
    btGeneric6DofSpring2Constraint* hinge = Hinge(state());
    if (!hinge) return 0;
    hinge->calculateTransforms();
    btVector3 axis = hinge->getCalculatedTransformA().getBasis().getColumn(0);
    // Only spin along the axis counts: A at 2 rad/s about it, with B still, gives about 114.6.
    btVector3 relative = hinge->getRigidBodyA().getAngularVelocity() - hinge->getRigidBodyB().getAngularVelocity();
    return relative.dot(axis) * Mathf::Rad2Deg;
}

void HingeJoint::Build(physics::JointBuild& build) {
    auto hinge = std::make_unique<btGeneric6DofSpring2Constraint>(*build.a, *build.b, build.frameA, build.frameB);
    // Locked everywhere but about the axis (X of the joint frame).
    if (useLimits_) {
        // Limits of -45 and 90 degrees become about -0.785 and 1.571.
        hinge->setLimit(kHingeAxis, limits_.min * Mathf::Deg2Rad, limits_.max * Mathf::Deg2Rad);
        hinge->setBounce(kHingeAxis, limits_.bounciness);
    } else {
        // A lower limit above the upper one leaves the axis free in Bullet.
        hinge->setLimit(kHingeAxis, 1, -1);
    }
    if (useSpring_) {
        hinge->enableSpring(kHingeAxis, true);
        hinge->setStiffness(kHingeAxis, spring_.spring);
        hinge->setDamping(kHingeAxis, spring_.damper);
        hinge->setEquilibriumPoint(kHingeAxis, spring_.targetPosition * Mathf::Deg2Rad);
    }
    if (useMotor_) {
        hinge->enableMotor(kHingeAxis, true);
        hinge->setTargetVelocity(kHingeAxis, motor_.targetVelocity * Mathf::Deg2Rad);
        hinge->setMaxMotorForce(kHingeAxis, motor_.force);
    }
    build.constraint = std::move(hinge);
}

}  // namespace engine
