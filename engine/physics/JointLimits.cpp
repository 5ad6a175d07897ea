/*
 * Registers the joint settings records field by field, under the names that serialisation and
 * tools see, while the structs themselves stay plain data.
 */
#include "engine/physics/JointLimits.h"

#include "engine/core/TypeBuilder.h"

// Registration stands outside the engine namespace, hence the qualified type; the second argument
// is the short registered name. Range applies to the field just before it, so a field inserted
// between bounciness and Range would take over the 0..1 bound.
ENGINE_REGISTER_RECORD(engine::JointLimits, JointLimits) {
    type.Field("min", &engine::JointLimits::min)
        .Field("max", &engine::JointLimits::max)
        .Field("bounciness", &engine::JointLimits::bounciness)
        .Range(0, 1)
        .Field("bounceMinVelocity", &engine::JointLimits::bounceMinVelocity)
        .Field("contactDistance", &engine::JointLimits::contactDistance);
}

ENGINE_REGISTER_RECORD(engine::JointSpring, JointSpring) {
    type.Field("spring", &engine::JointSpring::spring)
        .Field("damper", &engine::JointSpring::damper)
        .Field("targetPosition", &engine::JointSpring::targetPosition);
}

ENGINE_REGISTER_RECORD(engine::JointMotor, JointMotor) {
    type.Field("targetVelocity", &engine::JointMotor::targetVelocity)
        .Field("force", &engine::JointMotor::force)
        .Field("freeSpin", &engine::JointMotor::freeSpin);
}

// As in JointLimits, Range must stay directly behind bounciness; limit and contactDistance carry
// no bound.
ENGINE_REGISTER_RECORD(engine::SoftJointLimit, SoftJointLimit) {
    type.Field("limit", &engine::SoftJointLimit::limit)
        .Field("bounciness", &engine::SoftJointLimit::bounciness)
        .Range(0, 1)
        .Field("contactDistance", &engine::SoftJointLimit::contactDistance);
}

ENGINE_REGISTER_RECORD(engine::JointDrive, JointDrive) {
    type.Field("positionSpring", &engine::JointDrive::positionSpring)
        .Field("positionDamper", &engine::JointDrive::positionDamper)
        .Field("maximumForce", &engine::JointDrive::maximumForce);
}
