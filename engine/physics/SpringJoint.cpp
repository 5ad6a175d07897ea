/*
 * Computes a damped spring force from the two anchors' world positions and velocities and applies
 * it straight to the Bullet bodies. Build adds no constraint, so ApplyForces has to run again for
 * each step. The setters only clamp and store; the next ApplyForces picks the new values up.
 */
#include "engine/physics/SpringJoint.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/State.h"

namespace engine {

namespace {

struct Access : SpringJoint {
    using SpringJoint::damper_;
    using SpringJoint::maxDistance_;
    using SpringJoint::minDistance_;
    using SpringJoint::spring_;
    using SpringJoint::tolerance_;
};

}  // namespace

ENGINE_REGISTER(SpringJoint) {
    type.Require<Rigidbody>()
        .Field("spring", &Access::spring_)
        .Tooltip("Force per metre outside the range")
        .Field("damper", &Access::damper_)
        .Field("minDistance", &Access::minDistance_)
        .Field("maxDistance", &Access::maxDistance_)
        .Field("tolerance", &Access::tolerance_);
}

void SpringJoint::set_spring(float value) { spring_ = std::max(0.0f, value); }
void SpringJoint::set_damper(float value) { damper_ = std::max(0.0f, value); }
void SpringJoint::set_minDistance(float value) { minDistance_ = std::max(0.0f, value); }
void SpringJoint::set_maxDistance(float value) { maxDistance_ = std::max(0.0f, value); }
void SpringJoint::set_tolerance(float value) { tolerance_ = std::max(0.0f, value); }

// The simulation has no spring constraint: the joint applies its force
// itself before each step.
void SpringJoint::Build(physics::JointBuild&) {}

void SpringJoint::ApplyForces(physics::JointBuild& build) {
    btRigidBody& a = *build.a;
    btRigidBody& b = *build.b;
    btVector3 pa = a.getWorldTransform() * build.frameA.getOrigin();
    btVector3 pb = b.getWorldTransform() * build.frameB.getOrigin();
    btVector3 along = pb - pa;
    float distance = along.length();
    float stretch;
    // The tolerance decides when the spring acts, but the stretch counts from the limit itself.
    // With a maximum of 2 and tolerance 0.025, a distance of 2.02 gives nothing and 2.03 a stretch
    // of 0.03. Below the minimum the stretch is negative, which pushes the anchors apart.
    if (distance > maxDistance_ + tolerance_)
        stretch = distance - maxDistance_;
    else if (distance < minDistance_ - tolerance_)
        stretch = distance - minDistance_;
    else
        return;
    // Coinciding anchors have no direction to divide out, so up stands in.
    btVector3 direction = distance > 1e-6f ? along / distance : btVector3(0, 1, 0);
    btVector3 armA = pa - a.getCenterOfMassPosition();
    btVector3 armB = pb - b.getCenterOfMassPosition();
    // Positive while the anchors move apart, so damping then adds to the pull on a.
    float separating = (b.getVelocityInLocalPoint(armB) - a.getVelocityInLocalPoint(armA)).dot(direction);
    btVector3 force = direction * (spring_ * stretch + damper_ * separating);
    a.activate(true);
    a.applyForce(force, armA);
    if (!b.isStaticOrKinematicObject()) {
        b.activate(true);
        b.applyForce(-force, armB);
    }
    build.force = physics::FromBt(force);
}

}  // namespace engine
