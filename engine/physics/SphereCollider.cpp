/*
 * Registers the sphere's centre and radius as named fields and describes them to the simulation;
 * each setter stores its value before it calls ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/internal/State.h"

namespace engine {

namespace {

struct Access : SphereCollider {
    using SphereCollider::center_;
    using SphereCollider::radius_;
};

}  // namespace

ENGINE_REGISTER(SphereCollider) { type.Field("center", &Access::center_).Field("radius", &Access::radius_); }

void SphereCollider::set_center(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void SphereCollider::set_radius(float value) {
    // With zero as the first argument NaN becomes 0 too, just as -2 does.
    radius_ = std::max(0.0f, value);
    ShapeChanged();
}

void SphereCollider::Describe(physics::ShapeDesc& desc) const {
    desc.kind = physics::ShapeKind::Sphere;
    desc.center = center_;
    desc.radius = radius_;
}

}  // namespace engine
