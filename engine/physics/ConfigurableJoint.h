// A joint whose six degrees of freedom (along and about the joint frame's
// axes) are each locked, limited or free, with spring drives towards a
// target position and rotation.
//
// Rules of this engine:
// - Limited linear axes share linearLimit.limit (from -limit to +limit);
//   angular X is limited from lowAngularXLimit to highAngularXLimit, Y and Z
//   symmetrically by angularYLimit and angularZLimit (Y at most 90 degrees).
// - Drives are damped springs on the free or limited axes: the linear ones
//   pull the anchor to targetPosition (in the joint frame, from the connected
//   anchor), the angular ones turn the body to targetRotation (the body's
//   rotation in the joint frame relative to the connected body).
//   maximumForce is not enforced.
#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/physics/Joint.h"

namespace engine {

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

class ConfigurableJoint : public Joint {
    ENGINE_OBJECT(ConfigurableJoint, Joint)
public:
    ConfigurableJoint() = default;

    Vector3 secondaryAxis() const { return secondaryAxis_; }
    void set_secondaryAxis(const Vector3& value);

    ConfigurableJointMotion xMotion() const { return xMotion_; }
    void set_xMotion(ConfigurableJointMotion value);
    ConfigurableJointMotion yMotion() const { return yMotion_; }
    void set_yMotion(ConfigurableJointMotion value);
    ConfigurableJointMotion zMotion() const { return zMotion_; }
    void set_zMotion(ConfigurableJointMotion value);
    ConfigurableJointMotion angularXMotion() const { return angularXMotion_; }
    void set_angularXMotion(ConfigurableJointMotion value);
    ConfigurableJointMotion angularYMotion() const { return angularYMotion_; }
    void set_angularYMotion(ConfigurableJointMotion value);
    ConfigurableJointMotion angularZMotion() const { return angularZMotion_; }
    void set_angularZMotion(ConfigurableJointMotion value);

    SoftJointLimit linearLimit() const { return linearLimit_; }
    void set_linearLimit(const SoftJointLimit& value);
    SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
    void set_lowAngularXLimit(const SoftJointLimit& value);
    SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
    void set_highAngularXLimit(const SoftJointLimit& value);
    SoftJointLimit angularYLimit() const { return angularYLimit_; }
    void set_angularYLimit(const SoftJointLimit& value);
    SoftJointLimit angularZLimit() const { return angularZLimit_; }
    void set_angularZLimit(const SoftJointLimit& value);

    JointDrive xDrive() const { return xDrive_; }
    void set_xDrive(const JointDrive& value);
    JointDrive yDrive() const { return yDrive_; }
    void set_yDrive(const JointDrive& value);
    JointDrive zDrive() const { return zDrive_; }
    void set_zDrive(const JointDrive& value);
    JointDrive angularXDrive() const { return angularXDrive_; }
    void set_angularXDrive(const JointDrive& value);
    JointDrive angularYZDrive() const { return angularYZDrive_; }
    void set_angularYZDrive(const JointDrive& value);

    Vector3 targetPosition() const { return targetPosition_; }
    void set_targetPosition(const Vector3& value);
    Quaternion targetRotation() const { return targetRotation_; }
    void set_targetRotation(const Quaternion& value);

protected:
    void Build(physics::JointBuild& build) override;
    void PrepareStep(physics::JointBuild& build, float dt) override;
    Vector3 frameSecondaryAxis() const override { return secondaryAxis_; }

    Vector3 secondaryAxis_{0, 1, 0};
    ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion_ = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit_;
    SoftJointLimit lowAngularXLimit_;
    SoftJointLimit highAngularXLimit_;
    SoftJointLimit angularYLimit_;
    SoftJointLimit angularZLimit_;
    JointDrive xDrive_;
    JointDrive yDrive_;
    JointDrive zDrive_;
    JointDrive angularXDrive_;
    JointDrive angularYZDrive_;
    Vector3 targetPosition_;
    Quaternion targetRotation_ = Quaternion::identity();
};

}  // namespace engine

ENGINE_ENUM(engine::ConfigurableJointMotion, {"Locked", int64_t(engine::ConfigurableJointMotion::Locked)},
            {"Limited", int64_t(engine::ConfigurableJointMotion::Limited)},
            {"Free", int64_t(engine::ConfigurableJointMotion::Free)})
