// Base of the shapes the simulation and the queries see. A collider belongs
// to the nearest Rigidbody on its object or above it (found when either
// joins the simulation); without one it is static and follows its transform
// when that moves. Triggers report overlaps (OnTriggerEnter, Stay, Exit)
// instead of colliding.
//
// Rules kept from the engine this mirrors:
// - Rays that start inside a collider do not hit it.
// - Shapes scale with the transform's lossyScale: spheres by its largest
//   axis, capsules' radius by the largest of the two axes across them.
// - A collider that stops taking part (disabled, its object deactivated or
//   destroyed) while it touches others ends those touches at once: both
//   sides get OnCollisionExit or OnTriggerExit, with this collider still
//   readable, unless the receiver is itself going away.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class PhysicMaterial;
class RaycastHit;
class Rigidbody;

namespace physics {
struct ColliderState;
struct ShapeDesc;
class Simulation;
}  // namespace physics

class Collider : public Behaviour {
    ENGINE_OBJECT(Collider, Behaviour)
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);

    PhysicMaterial* sharedMaterial() const;
    void set_sharedMaterial(PhysicMaterial* value);
    // This collider's own copy of the shared material (or of the defaults),
    // made on first use and destroyed with the collider.
    PhysicMaterial* material();
    void set_material(PhysicMaterial* value) { set_sharedMaterial(value); }

    // Null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The world-space box around the shape; empty while the collider is not
    // in the simulation.
    Bounds bounds() const;

    // Casts against this collider alone, whatever its layer or trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;
    // The point of the shape nearest `position`: the position itself when it
    // is inside. The position too while the collider is not in the simulation.
    Vector3 ClosestPoint(const Vector3& position) const;
    Vector3 ClosestPointOnBounds(const Vector3& position) const;

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

    // The shape in the collider's own terms, before the transform's scale.
    virtual void Describe(physics::ShapeDesc& desc) const = 0;
    // A shape field changed: the simulation takes it now.
    void ShapeChanged();

    // Serialised; protected so that code goes through the accessors.
    bool isTrigger_ = false;
    Ref<PhysicMaterial> sharedMaterial_;

private:
    friend class physics::Simulation;
    Ref<PhysicMaterial> instance_;
    std::unique_ptr<physics::ColliderState> state_;
};

}  // namespace engine
