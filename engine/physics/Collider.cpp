/*
 * Links a collider component to its state in the physics simulation. Enabling adds it to the
 * current simulation and disabling removes it from the one it joined; in between, shape changes
 * are forwarded and geometric queries are answered from the live state, with PrepareQuery called
 * before the collider's frame is read. Outside the simulation, queries return neutral answers.
 */
#include "engine/physics/Collider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/physics/internal/Simulation.h"

namespace engine {

namespace {

struct Access : Collider {
    using Collider::isTrigger_;
    using Collider::sharedMaterial_;
};

// The collider's state while it takes part in the simulation.
physics::ColliderState* Live(const std::unique_ptr<physics::ColliderState>& state) {
    // Null both when no state exists and when the state has no simulation, so callers need a
    // single test.
    return state && state->simulation ? state.get() : nullptr;
}

}  // namespace

// A component that needs some collider gets a box unless it already has one.
ENGINE_REGISTER(Collider) {
    type.DefaultImplementation<BoxCollider>()
        .Field("isTrigger", &Access::isTrigger_)
        .Tooltip("Reports overlaps instead of colliding")
        .Field("sharedMaterial", &Access::sharedMaterial_);
}

// Defined here, where ColliderState is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::set_isTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

PhysicMaterial* Collider::sharedMaterial() const { return sharedMaterial_.get(); }

void Collider::set_sharedMaterial(PhysicMaterial* value) { sharedMaterial_ = Ref(value); }

PhysicMaterial* Collider::material() {
    PhysicMaterial* shared = sharedMaterial_.get();
    if (shared && shared == instance_.get()) return shared;
    // Only the copy this collider made is its own; one it was handed is copied again.
    PhysicMaterial* copy = shared ? World::current().Create<PhysicMaterial>(*shared)
                                  : World::current().Create<PhysicMaterial>(std::string("Default (Instance)"));
    // Both references take the copy, so the next call finds them equal and returns it without
    // copying again.
    instance_ = Ref(copy);
    sharedMaterial_ = Ref(copy);
    return copy;
}

Rigidbody* Collider::attachedRigidbody() const {
    physics::ColliderState* c = Live(state_);
    return c && c->body ? c->body->owner : nullptr;
}

Bounds Collider::bounds() const {
    physics::ColliderState* c = Live(state_);
    if (!c) return Bounds();
    c->simulation->PrepareQuery();
    return physics::ShapeBounds(*c, c->simulation->FrameOf(*c));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    physics::ColliderState* c = Live(state_);
    Vector3 direction = ray.direction.normalized();
    // The direction is normalised, so maxDistance is in world units: direction (0, 0, 5) with a
    // maximum of 3 reaches 3 units, not 15. These early misses leave hitInfo untouched.
    if (!c || maxDistance < 0 || direction == Vector3::zero()) return false;
    c->simulation->PrepareQuery();
    return physics::RaycastShape(*c, c->simulation->FrameOf(*c), ray.origin, direction, maxDistance, hitInfo);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    physics::ColliderState* c = Live(state_);
    if (!c) return position;
    c->simulation->PrepareQuery();
    bool inside;
    return physics::ClosestPoint(*c, c->simulation->FrameOf(*c), position, inside);
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
    // Without this test, bounds() would give its default box and the answer would come from that
    // instead of `position`.
    if (!Live(state_)) return position;
    return bounds().ClosestPoint(position);
}

void Collider::OnEngineEnable() { physics::Simulation::Current().AddCollider(*this); }

void Collider::OnEngineDisable() {
    // Goes through the simulation held in the state, not Current(), so the collider leaves the one
    // it joined.
    if (physics::ColliderState* c = Live(state_)) c->simulation->RemoveCollider(*this);
}

void Collider::OnEngineDestroy() {
    // Only the copy made by material() is destroyed; a material that was merely assigned may have
    // other users.
    if (PhysicMaterial* own = instance_.get()) Object::Destroy(own);
}

void Collider::ShapeChanged() {
    if (physics::ColliderState* c = Live(state_)) c->simulation->ColliderChanged(*this);
}

}  // namespace engine
