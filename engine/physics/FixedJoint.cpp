/*
 * Builds a Bullet fixed constraint from the two bodies and frames in the joint build, which then
 * owns it.
 */
#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/State.h"

namespace engine {

ENGINE_REGISTER(FixedJoint) { type.Require<Rigidbody>(); }

void FixedJoint::Build(physics::JointBuild& build) {
    build.constraint = std::make_unique<btFixedConstraint>(*build.a, *build.b, build.frameA, build.frameB);
}

}  // namespace engine
