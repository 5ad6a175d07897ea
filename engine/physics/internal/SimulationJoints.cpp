/*
 * Keeps Bullet's constraints in step with the joints of one simulation. Adding or changing a joint
 * ends in BuildJoint, which leaves the joint dirty while a body it needs is not live, and
 * otherwise works out the frames, lets the joint make its constraint and links its state into the
 * bodies. ClearJoint undoes that, and a built joint passes through it before it is built again.
 * BreakJoints reads the loads that a step left behind, so it belongs after the step.
 */
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics {

void Simulation::AddJoint(Joint& joint) {
    if (!joint.state_) joint.state_ = std::make_unique<JointState>();
    JointState& j = *joint.state_;
    j.owner = &joint;
    j.simulation = this;
    j.dirty = true;
    j.broken = false;
    // The angles of a joint added again count from its pose now. anchorConfigured is not reset, so
    // a connected anchor worked out earlier survives removal and re-adding.
    j.referenceKept = false;
    joints_.push_back(&j);
    BuildJoint(j);
}

void Simulation::RemoveJoint(Joint& joint) {
    // The joint must have been added before, as its state is used without a null check. The state
    // itself stays with the joint.
    JointState& j = *joint.state_;
    if (j.simulation != this) return;
    ClearJoint(j);
    std::erase(joints_, &j);
    j.simulation = nullptr;
}

void Simulation::JointChanged(Joint& joint, bool connectionChanged) {
    JointState* j = joint.state_.get();
    if (!j || j->simulation != this) return;
    // Both values are relative to the old connected body, so neither fits a new one. Other changes
    // keep them.
    if (connectionChanged) j->anchorConfigured = j->referenceKept = false;
    j->dirty = true;
    BuildJoint(*j);
}

void Simulation::ClearJoint(JointState& j) {
    if (j.build.constraint) {
        // The world holds a bare pointer to the constraint, so it must let go before the
        // constraint is freed.
        world_->removeConstraint(j.build.constraint.get());
        j.build.constraint.reset();
    } else if (j.built && j.a && j.b) {
        j.a->body->setIgnoreCollisionCheck(j.b->body.get(), false);
    }
    if (j.a) std::erase(j.a->joints, &j);
    if (j.b) std::erase(j.b->joints, &j);
    j.a = j.b = nullptr;
    j.built = false;
    j.dirty = true;
}

// Gives null for a body that is absent, has no state, belongs to another simulation or is out of
// the world, so callers need one test only.
BodyState* Simulation::LiveState(const Rigidbody* rb) const {
    BodyState* b = rb ? rb->state_.get() : nullptr;
    return b && b->simulation == this && b->inWorld ? b : nullptr;
}

void Simulation::BuildJoint(JointState& j) {
    if (j.built) ClearJoint(j);
    j.dirty = true;
    if (j.broken) return;
    Joint& joint = *j.owner;
    BodyState* a = LiveState(joint.GetComponent<Rigidbody>());
    if (!a) return;
    BodyState* b = nullptr;
    if (Rigidbody* other = joint.connectedBody_.get()) {
        b = LiveState(other);
        // The body exists but is not live, so the joint waits; going on with a null b would tie it
        // to the world.
        if (!b) return;
        if (b == a) {
            if (!j.warned) Debug::LogError("a joint cannot connect a body to itself", &joint);
            j.warned = true;
            return;
        }
    } else if (joint.connectedBody_.IsStale()) {
        // A stale reference is not the same as none, which would pin body A to the world.
        return;
    }

    Transform* ta = a->owner->transform();
    Vector3 worldAnchor = ta->TransformPoint(joint.anchor_);
    Vector3 x = ta->TransformDirection(joint.axis_);
    Vector3 y = ta->TransformDirection(joint.frameSecondaryAxis());
    // A zero axis gives OrthoNormalize no direction to start from. The limit is on the squared
    // length, so it catches axes shorter than about 1e-6.
    if (x.sqrMagnitude() < 1e-12f) x = ta->right();
    Vector3 z;
    Vector3::OrthoNormalize(x, y, z);
    // Bullet takes the matrix row by row, so x, y and z end up as its columns and the joint's own
    // X axis maps to the world direction x.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    // Worked out once per connection, or a rebuild after the bodies drifted would hide the drift.
    // With an unrotated, unscaled B at (2,0,0) and the anchor at (3,1,0), the result is (1,1,0);
    // with no B it stays (3,1,0), in world space.
    if (joint.autoConfigureConnectedAnchor_ && !j.anchorConfigured)
        joint.connectedAnchor_ = b ? b->owner->transform()->InverseTransformPoint(worldAnchor) : worldAnchor;
    j.anchorConfigured = true;
    Vector3 worldConnected = b ? b->owner->transform()->TransformPoint(joint.connectedAnchor_) : joint.connectedAnchor_;

    JointBuild& build = j.build;
    build.a = a->body.get();
    build.b = b ? b->body.get() : &btTypedConstraint::getFixedBody();
    // A transform moved since the last step teleports its body at the next
    // one, so the joint's frames are taken from the transforms, not from
    // where the bodies were left.
    auto poseOf = [](const BodyState& s) {
        const Transform* t = s.owner->transform();
        const Quaternion q = t->rotation().normalized();
        return Pose(t->position() + q * s.centerOfMass, q);
    };
    build.frameA = poseOf(*a).inverse() * btTransform(basis, ToBt(worldAnchor));
    btTransform worldB = b ? poseOf(*b) : btTransform::getIdentity();
    build.frameB = worldB.inverse() * btTransform(basis, ToBt(worldConnected));
    const Vector3 secondary = joint.frameSecondaryAxis();
    // Suppose a hinge has turned 30 degrees and then gets a new limit. The frameB just computed
    // follows A's present pose and would make that angle zero; the kept one still reads 30.
    if (j.referenceKept && j.referenceAnchor == joint.anchor_ && j.referenceAxis == joint.axis_ &&
        j.referenceSecondary == secondary && j.referenceConnected == joint.connectedAnchor_) {
        build.frameB = j.referenceFrameB;
    } else {
        j.referenceKept = true;
        j.referenceFrameB = build.frameB;
        j.referenceAnchor = joint.anchor_;
        j.referenceAxis = joint.axis_;
        j.referenceSecondary = secondary;
        j.referenceConnected = joint.connectedAnchor_;
    }
    build.constraint.reset();
    World::current().Guard(&joint, "joint", [&] { joint.Build(build); });
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    if (build.constraint) {
        // Clears the loads of an earlier constraint, which BreakJoints could otherwise take for
        // new ones.
        j.feedback = btJointFeedback();
        build.constraint->setJointFeedback(&j.feedback);
        build.constraint->enableFeedback(true);
        world_->addConstraint(build.constraint.get(), !joint.enableCollision_);
    } else if (b && !joint.enableCollision_) {
        // With no constraint there is no addConstraint flag to stop the pair colliding, so it is
        // set on the body, and ClearJoint takes it back.
        a->body->setIgnoreCollisionCheck(b->body.get(), true);
    }
    // A sleeping body would not respond to the new joint.
    a->body->activate(true);
    if (b) b->body->activate(true);
    j.built = true;
    j.dirty = false;
}

void Simulation::BreakJoints() {
    broken_.clear();
    for (JointState* j : joints_) {
        if (!j->built) continue;
        if (j->build.constraint) {
            // Bullet gives the torque about the centre of mass; the joint's
            // is about its anchor.
            btRigidBody& a = *j->build.a;
            btVector3 force = j->feedback.m_appliedForceBodyA;
            btVector3 anchor = a.getWorldTransform() * j->build.frameA.getOrigin();
            j->force = FromBt(force);
            // Moves the torque from the centre of mass to the anchor. With the centre at the
            // origin, the anchor at (1,0,0) and a force of (0,10,0) there, Bullet's torque is
            // (0,0,10) and the added term (0,0,-10), so a pure pull at the anchor counts as no
            // torque.
            j->torque = FromBt(j->feedback.m_appliedTorqueBodyA + (a.getCenterOfMassPosition() - anchor).cross(force));
        } else {
            j->force = j->build.force;
            j->torque = Vector3();
        }
        const Joint& joint = *j->owner;
        // The test is strict: a load equal to the limit holds, and an infinite limit never breaks.
        // Breaking waits for the second loop, since OnJointBreak runs game code that may change
        // joints_.
        if (j->force.magnitude() > joint.breakForce_ || j->torque.magnitude() > joint.breakTorque_)
            broken_.push_back(j->owner->life());
    }
    for (const auto& life : broken_) {
        auto* joint = static_cast<Joint*>(life->object);
        // An earlier handler may have destroyed this joint or taken it out of the simulation.
        if (!joint || !joint->state_ || joint->state_->simulation != this) continue;
        JointState& j = *joint->state_;
        // Copied now, because a handler may destroy the joint and its state while others still
        // need the value.
        float force = j.force.magnitude();
        ClearJoint(j);
        // Stops BuildJoint from making the joint again; only AddJoint clears it.
        j.broken = true;
        GameObject* go = joint->gameObject();
        const auto& components = go->components();
        // The size is read afresh on each pass because handlers may add or remove components, and
        // the loop ends once the joint itself is gone.
        for (size_t i = 0; i < components.size() && life->object; ++i) {
            Component* c = components[i].get();
            if (!c->GetType().Overrides(Message::OnJointBreak)) continue;
            auto* b = static_cast<MonoBehaviour*>(c);
            if (!b->isActiveAndEnabled()) continue;
            World::current().Guard(b, "OnJointBreak", [&] { b->OnJointBreak(force); });
        }
        if (life->object) Object::Destroy(joint);
    }
}

}  // namespace engine::physics
