// A body the simulation moves: gravity, forces, drag, and the contacts of
// its colliders (those on its object and on children without a rigidbody of
// their own). Dynamic bodies write their pose back to the transform after
// every physics step; kinematic bodies follow their transform (or
// MovePosition and MoveRotation) and push dynamic ones without being pushed.
//
// Rules kept from the engine this mirrors:
// - Forces and torques gather until the next physics step and then act for
//   one step: Force and Acceleration over the step's time, Impulse and
//   VelocityChange at once; Force and Impulse divide by the mass.
// - A transform moved by code between steps teleports its dynamic body at
//   the next step.
// - drag slows the velocity by the factor (1 - drag * dt) per step (at least
//   0); angularDrag the same for the angular velocity, which is also held to
//   maxAngularVelocity (7 rad/s by default).
// - constraints freeze motion along or about the world axes.
// - Without an explicit centerOfMass, the centre of mass is the volume-
//   weighted centre of the colliders, and the inertia that of solid shapes
//   of the body's mass (one per kilogram about each axis without colliders).
// - A body sleeps after resting for two seconds below sleepThreshold (a
//   kinetic energy per unit mass); forces, velocity changes and moves wake it.
// - A non-convex MeshCollider only joins a kinematic body; on a dynamic body
//   it is treated as convex, with a warning.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Serializer.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~int(a) & int(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }

// Discrete tests contacts at the step's poses; the continuous modes also
// sweep a sphere inside the body's colliders, so fast bodies do not pass
// through thin ones.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

namespace physics {
struct BodyState;
class Simulation;
}  // namespace physics

class Rigidbody : public Component {
    ENGINE_OBJECT(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float value);  // at least 1e-7
    float drag() const { return drag_; }
    void set_drag(float value);  // at least 0
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float value);  // at least 0
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints value);
    bool freezeRotation() const;
    void set_freezeRotation(bool value);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void set_collisionDetectionMode(CollisionDetectionMode value);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void set_maxAngularVelocity(float value);  // at least 0
    float sleepThreshold() const { return sleepThreshold_; }
    void set_sleepThreshold(float value);  // at least 0

    Vector3 velocity() const;
    void set_velocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void set_angularVelocity(const Vector3& value);

    // Relative to the transform, in world units.
    Vector3 centerOfMass() const;
    void set_centerOfMass(const Vector3& value);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // The diagonal of the inertia tensor in the body's frame.
    Vector3 inertiaTensor() const;

    // The body's pose; setting it teleports the body and its transform.
    Vector3 position() const;
    void set_position(const Vector3& value);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& value);
    // Moves the body to the pose at the next physics step: kinematic bodies
    // sweep there (pushing what is in the way), dynamic ones teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddTorque(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddTorque({x, y, z}, mode); }
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A force away from the explosion, falling linearly to nothing at
    // explosionRadius (0: no falloff), applied at the point of the body's
    // bounds nearest the explosion, which upwardsModifier lowers.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // The velocity of the body at a world point, and at a point in its own frame.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& relativePoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

    // Serialised; protected so that code goes through the accessors.
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    float maxAngularVelocity_ = 7;
    float sleepThreshold_ = 0.005f;

private:
    friend class physics::Simulation;
    // Settings changed: the simulation takes them now.
    void Changed();

    // Kept while the body is out of the simulation, and given to it on entry.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool explicitCenterOfMass_ = false;
    Vector3 centerOfMass_;
    std::unique_ptr<physics::BodyState> state_;
};

}  // namespace engine

ENGINE_ENUM(engine::ForceMode, {"Force", int64_t(engine::ForceMode::Force)},
            {"Impulse", int64_t(engine::ForceMode::Impulse)},
            {"VelocityChange", int64_t(engine::ForceMode::VelocityChange)},
            {"Acceleration", int64_t(engine::ForceMode::Acceleration)})
ENGINE_ENUM(engine::RigidbodyConstraints, {"None", int64_t(engine::RigidbodyConstraints::None)},
            {"FreezePositionX", int64_t(engine::RigidbodyConstraints::FreezePositionX)},
            {"FreezePositionY", int64_t(engine::RigidbodyConstraints::FreezePositionY)},
            {"FreezePositionZ", int64_t(engine::RigidbodyConstraints::FreezePositionZ)},
            {"FreezeRotationX", int64_t(engine::RigidbodyConstraints::FreezeRotationX)},
            {"FreezeRotationY", int64_t(engine::RigidbodyConstraints::FreezeRotationY)},
            {"FreezeRotationZ", int64_t(engine::RigidbodyConstraints::FreezeRotationZ)},
            {"FreezePosition", int64_t(engine::RigidbodyConstraints::FreezePosition)},
            {"FreezeRotation", int64_t(engine::RigidbodyConstraints::FreezeRotation)},
            {"FreezeAll", int64_t(engine::RigidbodyConstraints::FreezeAll)})
ENGINE_ENUM(engine::CollisionDetectionMode, {"Discrete", int64_t(engine::CollisionDetectionMode::Discrete)},
            {"Continuous", int64_t(engine::CollisionDetectionMode::Continuous)},
            {"ContinuousDynamic", int64_t(engine::CollisionDetectionMode::ContinuousDynamic)},
            {"ContinuousSpeculative", int64_t(engine::CollisionDetectionMode::ContinuousSpeculative)})
