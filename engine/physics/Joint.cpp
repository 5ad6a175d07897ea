/*
 * Holds the settings common to joints and passes their changes to the simulation. Enabling adds
 * the joint to the current simulation, and from then on state_ links the two. Setters that alter
 * the constraint end in Changed, which does nothing while no simulation holds the joint, so
 * settings can be made in any order beforehand.
 */
#include "engine/physics/Joint.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"

namespace engine {

namespace {

struct Access : Joint {
    using Joint::anchor_;
    using Joint::autoConfigureConnectedAnchor_;
    using Joint::axis_;
    using Joint::breakForce_;
    using Joint::breakTorque_;
    using Joint::connectedAnchor_;
    using Joint::connectedBody_;
    using Joint::enableCollision_;
};

}  // namespace

ENGINE_REGISTER(Joint) {
    type.Field("connectedBody", &Access::connectedBody_)
        .Tooltip("None: the joint holds to the world")
        .Field("anchor", &Access::anchor_)
        .Field("axis", &Access::axis_)
        .Field("autoConfigureConnectedAnchor", &Access::autoConfigureConnectedAnchor_)
        .Field("connectedAnchor", &Access::connectedAnchor_)
        .Field("breakForce", &Access::breakForce_)
        .Field("breakTorque", &Access::breakTorque_)
        .Field("enableCollision", &Access::enableCollision_);
}

// Defined here, where JointState is complete, because the header only declares it and unique_ptr
// needs the full type to delete it.
Joint::Joint() = default;
Joint::~Joint() = default;

Rigidbody* Joint::connectedBody() const { return connectedBody_.get(); }

void Joint::set_connectedBody(Rigidbody* value) {
    connectedBody_ = Ref(value);
    Changed(true);
}

void Joint::set_anchor(const Vector3& value) {
    anchor_ = value;
    Changed(true);
}

void Joint::set_connectedAnchor(const Vector3& value) {
    connectedAnchor_ = value;
    // No new connection: that would let auto-configuration overwrite the anchor just given.
    Changed();
}

void Joint::set_autoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor_ = value;
    // Switching on computes the connected anchor anew; switching off keeps the present one.
    Changed(value);
}

void Joint::set_axis(const Vector3& value) {
    axis_ = value;
    Changed();
}

// The break limits are only stored; the constraint is not remade for them.
void Joint::set_breakForce(float value) { breakForce_ = value; }

void Joint::set_breakTorque(float value) { breakTorque_ = value; }

void Joint::set_enableCollision(bool value) {
    enableCollision_ = value;
    Changed();
}

Vector3 Joint::currentForce() const { return state_ && state_->built ? state_->force : Vector3(); }

Vector3 Joint::currentTorque() const { return state_ && state_->built ? state_->torque : Vector3(); }

void Joint::OnEngineEnable() { physics::Simulation::Current().AddJoint(*this); }

void Joint::OnEngineDisable() {
    // Leaves the simulation recorded in the state, which need not be the current one.
    if (state_ && state_->simulation) state_->simulation->RemoveJoint(*this);
}

void Joint::Changed(bool connection) {
    if (state_ && state_->simulation) state_->simulation->JointChanged(*this, connection);
}

}  // namespace engine
