#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/State.h"

namespace engine {

namespace {

struct Access : ConfigurableJoint {
    using ConfigurableJoint::angularXDrive_;
    using ConfigurableJoint::angularXMotion_;
    using ConfigurableJoint::angularYLimit_;
    using ConfigurableJoint::angularYMotion_;
    using ConfigurableJoint::angularYZDrive_;
    using ConfigurableJoint::angularZLimit_;
    using ConfigurableJoint::angularZMotion_;
    using ConfigurableJoint::highAngularXLimit_;
    using ConfigurableJoint::linearLimit_;
    using ConfigurableJoint::lowAngularXLimit_;
    using ConfigurableJoint::secondaryAxis_;
    using ConfigurableJoint::targetPosition_;
    using ConfigurableJoint::targetRotation_;
    using ConfigurableJoint::xDrive_;
    using ConfigurableJoint::xMotion_;
    using ConfigurableJoint::yDrive_;
    using ConfigurableJoint::yMotion_;
    using ConfigurableJoint::zDrive_;
    using ConfigurableJoint::zMotion_;
};

// Bullet's 6-DOF limits: equal bounds lock an axis, crossed bounds free it.
void SetMotion(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion, float lo, float hi) {
    switch (motion) {
        case ConfigurableJointMotion::Locked:
            c.setLimit(axis, 0, 0);
            break;
        case ConfigurableJointMotion::Limited:
            c.setLimit(axis, lo, hi);
            break;
        case ConfigurableJointMotion::Free:
            c.setLimit(axis, 1, -1);
            break;
    }
}

void SetDrive(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion, const JointDrive& drive,
              float target) {
    if (motion == ConfigurableJointMotion::Locked || (drive.positionSpring <= 0 && drive.positionDamper <= 0)) return;
    c.enableSpring(axis, true);
    c.setStiffness(axis, drive.positionSpring);
    c.setDamping(axis, drive.positionDamper);
    c.setEquilibriumPoint(axis, target);
}

}  // namespace

ENGINE_REGISTER(ConfigurableJoint) {
    type.Require<Rigidbody>()
        .Field("secondaryAxis", &Access::secondaryAxis_)
        .Field("xMotion", &Access::xMotion_)
        .Field("yMotion", &Access::yMotion_)
        .Field("zMotion", &Access::zMotion_)
        .Field("angularXMotion", &Access::angularXMotion_)
        .Field("angularYMotion", &Access::angularYMotion_)
        .Field("angularZMotion", &Access::angularZMotion_)
        .Field("linearLimit", &Access::linearLimit_)
        .Field("lowAngularXLimit", &Access::lowAngularXLimit_)
        .Field("highAngularXLimit", &Access::highAngularXLimit_)
        .Field("angularYLimit", &Access::angularYLimit_)
        .Field("angularZLimit", &Access::angularZLimit_)
        .Field("xDrive", &Access::xDrive_)
        .Field("yDrive", &Access::yDrive_)
        .Field("zDrive", &Access::zDrive_)
        .Field("angularXDrive", &Access::angularXDrive_)
        .Field("angularYZDrive", &Access::angularYZDrive_)
        .Field("targetPosition", &Access::targetPosition_)
        .Field("targetRotation", &Access::targetRotation_);
}

void ConfigurableJoint::set_xMotion(ConfigurableJointMotion value) {
    xMotion_ = value;
    Changed();
}

void ConfigurableJoint::set_yMotion(ConfigurableJointMotion value) {
    yMotion_ = value;
    Changed();
}

void ConfigurableJoint::set_zMotion(ConfigurableJointMotion value) {
    zMotion_ = value;
    Changed();
}

void ConfigurableJoint::set_angularXMotion(ConfigurableJointMotion value) {
    angularXMotion_ = value;
    Changed();
}

void ConfigurableJoint::set_angularYMotion(ConfigurableJointMotion value) {
    angularYMotion_ = value;
    Changed();
}

void ConfigurableJoint::set_angularZMotion(ConfigurableJointMotion value) {
    angularZMotion_ = value;
    Changed();
}

void ConfigurableJoint::set_secondaryAxis(const Vector3& value) {
    secondaryAxis_ = value;
    Changed();
}

void ConfigurableJoint::set_linearLimit(const SoftJointLimit& value) {
    linearLimit_ = value;
    Changed();
}

void ConfigurableJoint::set_lowAngularXLimit(const SoftJointLimit& value) {
    lowAngularXLimit_ = value;
    Changed();
}

void ConfigurableJoint::set_highAngularXLimit(const SoftJointLimit& value) {
    highAngularXLimit_ = value;
    Changed();
}

void ConfigurableJoint::set_angularYLimit(const SoftJointLimit& value) {
    angularYLimit_ = value;
    Changed();
}

void ConfigurableJoint::set_angularZLimit(const SoftJointLimit& value) {
    angularZLimit_ = value;
    Changed();
}

void ConfigurableJoint::set_xDrive(const JointDrive& value) {
    xDrive_ = value;
    Changed();
}

void ConfigurableJoint::set_yDrive(const JointDrive& value) {
    yDrive_ = value;
    Changed();
}

void ConfigurableJoint::set_zDrive(const JointDrive& value) {
    zDrive_ = value;
    Changed();
}

void ConfigurableJoint::set_angularXDrive(const JointDrive& value) {
    angularXDrive_ = value;
    Changed();
}

void ConfigurableJoint::set_angularYZDrive(const JointDrive& value) {
    angularYZDrive_ = value;
    Changed();
}

void ConfigurableJoint::set_targetPosition(const Vector3& value) {
    targetPosition_ = value;
    Changed();
}

void ConfigurableJoint::set_targetRotation(const Quaternion& value) {
    targetRotation_ = value;
    Changed();
}

// Bullet's angles, like the engine's, turn this body against the connected
// one; its linear offsets run the other way, from this anchor to the
// connected one, so linear targets change sign.
void ConfigurableJoint::Build(physics::JointBuild& build) {
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*build.a, *build.b, build.frameA, build.frameB);
    float limit = linearLimit_.limit;
    SetMotion(*c, 0, xMotion_, -limit, limit);
    SetMotion(*c, 1, yMotion_, -limit, limit);
    SetMotion(*c, 2, zMotion_, -limit, limit);
    float deg = Mathf::Deg2Rad;
    // The middle of Bullet's X-Y-Z angles cannot pass a quarter turn.
    float y = std::min(angularYLimit_.limit, 89.9f) * deg;
    float z = angularZLimit_.limit * deg;
    SetMotion(*c, 3, angularXMotion_, lowAngularXLimit_.limit * deg, highAngularXLimit_.limit * deg);
    SetMotion(*c, 4, angularYMotion_, -y, y);
    SetMotion(*c, 5, angularZMotion_, -z, z);
    c->setBounce(3, highAngularXLimit_.bounciness);
    c->setBounce(4, angularYLimit_.bounciness);
    c->setBounce(5, angularZLimit_.bounciness);
    for (int i = 0; i < 3; ++i) c->setBounce(i, linearLimit_.bounciness);

    SetDrive(*c, 0, xMotion_, xDrive_, -targetPosition_.x);
    SetDrive(*c, 1, yMotion_, yDrive_, -targetPosition_.y);
    SetDrive(*c, 2, zMotion_, zDrive_, -targetPosition_.z);
    // Bullet reads its angles off the relative frame of the connected body
    // in this one, which for the target is the target's inverse.
    btVector3 angles;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(physics::ToBt(Quaternion::Inverse(targetRotation_))),
                                                     angles);
    SetDrive(*c, 3, angularXMotion_, angularXDrive_, angles.x());
    SetDrive(*c, 4, angularYMotion_, angularYZDrive_, angles.y());
    SetDrive(*c, 5, angularZMotion_, angularYZDrive_, angles.z());
    build.constraint = std::move(c);
}

// Bullet closes a limited axis's range softly: near an end it lets the body
// cover only a fifth of the remaining distance a step, so a body rising
// towards its upper end slows long before it. Here the axis is free while
// the step cannot reach an end, and held exactly at the end it would reach
// or pass, so that the body runs at full speed up to the end and stops there.
void ConfigurableJoint::PrepareStep(physics::JointBuild& build, float dt) {
    const ConfigurableJointMotion motions[] = {xMotion_, yMotion_, zMotion_};
    const float limit = linearLimit_.limit;
    // A range of zero stays the lock it was built as.
    if (limit <= 0 || std::none_of(std::begin(motions), std::end(motions),
                                   [](ConfigurableJointMotion m) { return m == ConfigurableJointMotion::Limited; }))
        return;
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(*build.constraint);
    c.calculateTransforms();
    const btVector3 pivotA = c.getCalculatedTransformA().getOrigin();
    const btVector3 pivotB = c.getCalculatedTransformB().getOrigin();
    // Where the pivots are headed in this step: their speeds now, and what
    // the forces and gravity of the step will add, so that a body resting
    // on an end is held there rather than let go to sag past it.
    auto velocity = [dt](const btRigidBody& body, const btVector3& pivot) {
        btVector3 v = body.getVelocityInLocalPoint(pivot - body.getCenterOfMassPosition());
        if (body.getInvMass() > 0) v += (body.getTotalForce() * body.getInvMass() + body.getGravity()) * dt;
        return v;
    };
    const btVector3 relative = velocity(*build.b, pivotB) - velocity(*build.a, pivotA);
    for (int i = 0; i < 3; ++i) {
        if (motions[i] != ConfigurableJointMotion::Limited) continue;
        const btVector3 axis = c.getCalculatedTransformA().getBasis().getColumn(i);
        const float offset = c.getRelativePivotPosition(i);
        const float next = offset + float(relative.dot(axis)) * dt;
        if (next > limit || next < -limit) {
            const float end = next > limit ? limit : -limit;
            c.setLimit(i, end, end);
            c.setParam(BT_CONSTRAINT_STOP_ERP, 1, i);
        } else {
            c.setLimit(i, 1, -1);
        }
    }
}

}  // namespace engine
