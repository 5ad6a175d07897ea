/*
 * Connects the Rigidbody component to its Bullet body. Settings are stored in the component and
 * passed on through Changed(), while velocity and pose are read from the Bullet body as long as
 * the simulation holds it. Live() makes that distinction: with no live state, accessors fall back
 * to stored values or the Transform, and forces are dropped. Enabling the component adds it to the
 * current simulation and disabling removes it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/Simulation.h"

namespace engine {

namespace {

// The using-declarations make the protected members public here, so that the registration below
// can name them in member pointers. No Access object is created.
struct Access : Rigidbody {
    using Rigidbody::angularDrag_;
    using Rigidbody::collisionDetectionMode_;
    using Rigidbody::constraints_;
    using Rigidbody::drag_;
    using Rigidbody::isKinematic_;
    using Rigidbody::mass_;
    using Rigidbody::maxAngularVelocity_;
    using Rigidbody::sleepThreshold_;
    using Rigidbody::useGravity_;
};

// The body's state while it takes part in the simulation.
physics::BodyState* Live(const std::unique_ptr<physics::BodyState>& state) {
    // State alone is not enough: it can exist with a null simulation, and callers dereference the
    // simulation and body without further checks.
    return state && state->simulation ? state.get() : nullptr;
}

// The body's inertia tensor in world axes, applied to v.
btVector3 WorldInertiaTimes(const physics::BodyState& b, const btVector3& v) {
    const btMatrix3x3& r = b.body->getWorldTransform().getBasis();
    // The tensor is diagonal only in the body's frame, so v is turned into that frame, scaled per
    // axis and turned back. With the body turned 90 degrees about z, v = (1, 0, 0) becomes (0, -1,
    // 0), is scaled by the y inertia and returns as (Iy, 0, 0).
    btVector3 local = r.transpose() * v;
    return r * (local * physics::ToBt(b.unitInertia * b.owner->mass()));
}

}  // namespace

// The velocities and centerOfMass are registered through their accessors because a plain member
// would not do: live velocities are in the Bullet body, and setting centerOfMass must also mark it
// explicit.
ENGINE_REGISTER(Rigidbody) {
    type.Field("mass", &Access::mass_)
        .Tooltip("In kilograms")
        .Field("drag", &Access::drag_)
        .Field("angularDrag", &Access::angularDrag_)
        .Field("useGravity", &Access::useGravity_)
        .Field("isKinematic", &Access::isKinematic_)
        .Tooltip("Moved by its transform, not by forces")
        .Field("constraints", &Access::constraints_)
        .Field("collisionDetectionMode", &Access::collisionDetectionMode_)
        .Field("maxAngularVelocity", &Access::maxAngularVelocity_)
        .Field("sleepThreshold", &Access::sleepThreshold_)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::set_velocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::set_angularVelocity)
        .Property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::set_centerOfMass)
        .Method("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp);
}

Rigidbody::Rigidbody() = default;
// Defined where BodyState is a complete type, which the unique_ptr needs in order to delete it.
Rigidbody::~Rigidbody() = default;

void Rigidbody::Changed() {
    // Outside the simulation there is nothing to update; the members keep the new settings.
    if (physics::BodyState* b = Live(state_)) b->simulation->BodyChanged(*this);
}

void Rigidbody::set_mass(float value) {
    // The lower bound keeps the mass above zero, so dividing a force by it stays defined.
    mass_ = std::max(value, 1e-7f);
    Changed();
}

void Rigidbody::set_drag(float value) {
    drag_ = std::max(value, 0.0f);
    Changed();
}

void Rigidbody::set_angularDrag(float value) {
    angularDrag_ = std::max(value, 0.0f);
    Changed();
}

void Rigidbody::set_useGravity(bool value) {
    useGravity_ = value;
    Changed();
}

void Rigidbody::set_isKinematic(bool value) {
    isKinematic_ = value;
    Changed();
}

void Rigidbody::set_constraints(RigidbodyConstraints value) {
    // Drops bits that are no constraint: 129 & 126 is 0, whereas 18 & 126 stays 18.
    constraints_ = value & RigidbodyConstraints::FreezeAll;
    Changed();
}

bool Rigidbody::freezeRotation() const {
    // True only if all three axes are frozen; X and Y alone give 48, not 112.
    return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::set_freezeRotation(bool value) {
    // Clearing removes single-axis rotation freezes as well and leaves the position bits: 126
    // becomes 14.
    set_constraints(value ? constraints_ | RigidbodyConstraints::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode value) {
    collisionDetectionMode_ = value;
    Changed();
}

void Rigidbody::set_maxAngularVelocity(float value) { maxAngularVelocity_ = std::max(value, 0.0f); }

void Rigidbody::set_sleepThreshold(float value) {
    sleepThreshold_ = std::max(value, 0.0f);
    Changed();
}

Vector3 Rigidbody::velocity() const {
    if (physics::BodyState* b = Live(state_)) return physics::FromBt(b->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::set_velocity(const Vector3& value) {
    physics::BodyState* b = Live(state_);
    if (!b) {
        velocity_ = value;
        return;
    }
    // A live kinematic body ignores the call; it is driven by its pose, not by a velocity.
    if (isKinematic_) return;
    b->body->setLinearVelocity(physics::ToBt(value));
    // Bullet does not wake a body when its velocity is set, and a sleeping one would not move.
    b->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (physics::BodyState* b = Live(state_)) return physics::FromBt(b->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::set_angularVelocity(const Vector3& value) {
    physics::BodyState* b = Live(state_);
    if (!b) {
        angularVelocity_ = value;
        return;
    }
    if (isKinematic_) return;
    b->body->setAngularVelocity(physics::ToBt(value));
    b->body->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    // The live state holds the centre in use, be it explicit or derived from the colliders;
    // outside the simulation a derived centre is unknown and reads as zero.
    if (physics::BodyState* b = Live(state_)) return b->centerOfMass;
    return explicitCenterOfMass_ ? centerOfMass_ : Vector3();
}

void Rigidbody::set_centerOfMass(const Vector3& value) {
    explicitCenterOfMass_ = true;
    centerOfMass_ = value;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    explicitCenterOfMass_ = false;
    Changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (physics::BodyState* b = Live(state_)) return physics::FromBt(b->body->getCenterOfMassPosition());
    // Only rotation and position are applied, not scale, because the offset is already in world
    // units.
    return transform()->position() + transform()->rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    // unitInertia is per kilogram, so the mass scales it. Without live state a mass of 2 gives (2,
    // 2, 2).
    if (physics::BodyState* b = Live(state_)) return b->unitInertia * mass_;
    return Vector3::one() * mass_;
}

Vector3 Rigidbody::position() const {
    physics::BodyState* b = Live(state_);
    if (!b) return transform()->position();
    Vector3 p;
    Quaternion q;
    // The Bullet body's origin is its centre of mass, so the object's position has to be converted
    // from it. The rotation needs no such step, and rotation() reads it directly.
    b->simulation->ObjectPose(*b, p, q);
    return p;
}

void Rigidbody::set_position(const Vector3& value) {
    if (physics::BodyState* b = Live(state_))
        b->simulation->Teleport(*b, value, rotation());
    else
        transform()->set_position(value);
}

Quaternion Rigidbody::rotation() const {
    physics::BodyState* b = Live(state_);
    if (!b) return transform()->rotation();
    return physics::FromBt(b->body->getWorldTransform().getRotation());
}

void Rigidbody::set_rotation(const Quaternion& value) {
    if (physics::BodyState* b = Live(state_))
        b->simulation->Teleport(*b, position(), value);
    else
        transform()->set_rotation(value);
}

void Rigidbody::MovePosition(const Vector3& position) {
    physics::BodyState* b = Live(state_);
    if (!b) {
        transform()->set_position(position);
        return;
    }
    // Only a request is recorded here, so position() still returns the old pose right after the
    // call, and a later call before the request is used replaces it.
    b->hasMovePosition = true;
    b->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    physics::BodyState* b = Live(state_);
    if (!b) {
        transform()->set_rotation(rotation);
        return;
    }
    b->hasMoveRotation = true;
    // Normalised so that the stored request is a pure rotation even if the caller's quaternion has
    // drifted from unit length.
    b->moveRotation = rotation.normalized();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    physics::BodyState* b = Live(state_);
    // Forces on a body that is kinematic or out of the simulation are discarded, not kept for
    // later.
    if (!b || isKinematic_) return;
    btRigidBody& body = *b->body;
    btVector3 f = physics::ToBt(force);
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it. For mass 2 and
            // acceleration 10 the force is 20, which yields 10 again; VelocityChange uses the same
            // trick with an impulse.
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(f * mass_);
            break;
    }
}

// Turns the force from the body's axes into world axes, which AddForce expects.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    physics::BodyState* b = Live(state_);
    if (!b || isKinematic_) return;
    btRigidBody& body = *b->body;
    btVector3 t = physics::ToBt(torque);
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The angular counterpart of multiplying by the mass: Bullet applies the inverse
            // inertia, so the inertia is applied first and the requested angular acceleration
            // remains.
            body.applyTorque(WorldInertiaTimes(*b, t));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.applyTorqueImpulse(WorldInertiaTimes(*b, t));
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    physics::BodyState* b = Live(state_);
    if (!b || isKinematic_) return;
    btRigidBody& body = *b->body;
    btVector3 f = physics::ToBt(force);
    // Bullet wants the point as an offset from the centre of mass in world axes, not as a world
    // position.
    btVector3 arm = physics::ToBt(position) - body.getCenterOfMassPosition();
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            // Only the mass is cancelled. The turning part, arm x force, grows with the mass too
            // but is still divided by the body's inertia.
            body.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            body.applyImpulse(f * mass_, arm);
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    physics::BodyState* b = Live(state_);
    if (!b || isKinematic_) return;
    // Used as the point of attack when the body has no colliders; the force then causes no spin.
    Vector3 point = worldCenterOfMass();
    if (!b->children.empty()) {
        // Starts from a real collider's bounds, so the box covers the colliders and nothing else;
        // meeting the first one again in the loop changes nothing.
        Bounds box = b->children.front()->owner->bounds();
        for (const physics::ColliderState* c : b->children) box.Encapsulate(c->owner->bounds());
        point = box.ClosestPoint(explosionPosition);
    }
    // The lowered centre affects both direction and falloff, but the point was chosen from the
    // true position. With the explosion at the origin, point (3, 0, 0), modifier 4, radius 10 and
    // force 100, away is (3, 4, 0), distance 5 and scale 0.5, so the force is (30, 40, 0).
    Vector3 centre = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 away = point - centre;
    float distance = away.magnitude();
    // A radius of zero or less means unlimited reach at full strength. This return also keeps
    // scale from going negative, which would pull the body inwards.
    if (explosionRadius > 0 && distance > explosionRadius) return;
    float scale = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    // When the point coincides with the centre there is no direction to normalise, so the push
    // goes straight up.
    Vector3 direction = distance > 0 ? away / distance : Vector3::up();
    AddForceAtPosition(direction * (explosionForce * scale), point, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    physics::BodyState* b = Live(state_);
    // Zero outside the simulation, even if velocity_ holds a value for the next entry.
    if (!b) return Vector3();
    btRigidBody& body = *b->body;
    // Adds the spin's share, angular velocity x offset, to the linear velocity; the offset is
    // taken from the centre of mass.
    return physics::FromBt(body.getVelocityInLocalPoint(physics::ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& relativePoint) const {
    // The point is converted with the Transform's pose, not with the simulated one that position()
    // and rotation() return.
    return GetPointVelocity(transform()->TransformPoint(relativePoint));
}

bool Rigidbody::IsSleeping() const {
    physics::BodyState* b = Live(state_);
    // Kinematic bodies and those outside the simulation never count as sleeping.
    return b && !isKinematic_ && !b->body->isActive();
}

void Rigidbody::Sleep() {
    physics::BodyState* b = Live(state_);
    if (!b || isKinematic_) return;
    // Velocities are cleared first, so that a later wake-up starts from rest instead of resuming
    // the old motion.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (physics::BodyState* b = Live(state_)) b->body->activate(true);
}

void Rigidbody::OnEngineEnable() { physics::Simulation::Current().AddBody(*this); }

void Rigidbody::OnEngineDisable() {
    // Uses the simulation that holds the body, not Current(), so removal does not depend on which
    // one is current. A body that never entered or has already left is skipped.
    if (physics::BodyState* b = Live(state_)) b->simulation->RemoveBody(*this);
}

}  // namespace engine
