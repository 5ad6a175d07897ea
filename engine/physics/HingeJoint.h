// Lets the body turn about `axis` through `anchor` only, optionally within
// limits, pulled by a spring towards an angle, or driven by a motor.
// `angle` and the limits are the body's turn about the axis relative to the
// connected body since the joint was made (or connected), in degrees
// (-180..180), a zero that changes of limits, spring or motor keep; a
// positive angle turns the body about the axis by the engine's rule for
// Quaternion::AngleAxis.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
    ENGINE_OBJECT(HingeJoint, Joint)
public:
    HingeJoint() = default;

    bool useLimits() const { return useLimits_; }
    void set_useLimits(bool value);
    JointLimits limits() const { return limits_; }
    void set_limits(const JointLimits& value);
    bool useSpring() const { return useSpring_; }
    void set_useSpring(bool value);
    JointSpring spring() const { return spring_; }
    void set_spring(const JointSpring& value);
    bool useMotor() const { return useMotor_; }
    void set_useMotor(bool value);
    JointMotor motor() const { return motor_; }
    void set_motor(const JointMotor& value);

    float angle() const;
    // Degrees per second about the axis.
    float velocity() const;

protected:
    void Build(physics::JointBuild& build) override;

    bool useLimits_ = false;
    JointLimits limits_;
    bool useSpring_ = false;
    JointSpring spring_;
    bool useMotor_ = false;
    JointMotor motor_;
};

}  // namespace engine
