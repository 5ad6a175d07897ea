// Base of the joints that tie this object's Rigidbody to `connectedBody`,
// or to the world when there is none. `anchor` and `axis` are in this
// object's frame; `connectedAnchor` in the connected body's frame (world
// coordinates without one). With autoConfigureConnectedAnchor the connected
// anchor is set, when the joint is made, to where the anchor is.
//
// Rules kept from the engine this mirrors:
// - The joint frame: X along `axis`, Y along the secondary axis (up by
//   default) made perpendicular, Z across both.
// - When the joint's constraint force passes breakForce (or its torque
//   breakTorque) in a physics step, the joint breaks: behaviours of its
//   object get OnJointBreak(the force), then the joint is destroyed.
// - While the connected body is out of the simulation the joint holds
//   nothing; once that body is destroyed the joint stays inert (it does not
//   fall back to the world) until connectedBody is set again.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/JointLimits.h"

namespace engine {

class Rigidbody;

namespace physics {
struct JointBuild;
struct JointState;
class Simulation;
}  // namespace physics

class Joint : public Component {
    ENGINE_OBJECT(Joint, Component)
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const;
    void set_connectedBody(Rigidbody* value);
    Vector3 anchor() const { return anchor_; }
    void set_anchor(const Vector3& value);
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void set_connectedAnchor(const Vector3& value);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void set_autoConfigureConnectedAnchor(bool value);
    Vector3 axis() const { return axis_; }
    void set_axis(const Vector3& value);
    float breakForce() const { return breakForce_; }
    void set_breakForce(float value);
    float breakTorque() const { return breakTorque_; }
    void set_breakTorque(float value);
    bool enableCollision() const { return enableCollision_; }
    void set_enableCollision(bool value);

    // What the joint applied to its body in the last physics step.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

    // Makes the constraint, or (for joints the simulation has no constraint
    // for) says so; called whenever the joint is (re)made.
    virtual void Build(physics::JointBuild& build) = 0;
    // Forces the joint applies itself, before each physics step.
    virtual void ApplyForces(physics::JointBuild&) {}
    // Adjusts the constraint for the coming step of `dt` seconds.
    virtual void PrepareStep(physics::JointBuild&, float /*dt*/) {}
    // A setting changed: the simulation remakes the joint now. With
    // `connection`, an auto-configured connected anchor is set anew.
    void Changed(bool connection = false);
    // The secondary axis of the joint frame.
    virtual Vector3 frameSecondaryAxis() const { return Vector3::up(); }
    // Null while the joint holds nothing.
    physics::JointState* state() const { return state_.get(); }

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    Vector3 axis_{1, 0, 0};
    float breakForce_ = Mathf::Infinity;
    float breakTorque_ = Mathf::Infinity;
    bool enableCollision_ = false;

private:
    friend class physics::Simulation;
    std::unique_ptr<physics::JointState> state_;
};

}  // namespace engine
