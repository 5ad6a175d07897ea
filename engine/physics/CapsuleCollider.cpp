/*
 * Keeps a capsule's centre, radius, height and axis, and copies them into a shape description when
 * Describe is called. The setters clamp the sizes and reject a bad axis, then call ShapeChanged so
 * that a collider in the simulation is updated at once.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/internal/State.h"

namespace engine {

namespace {

struct Access : CapsuleCollider {
    using CapsuleCollider::center_;
    using CapsuleCollider::direction_;
    using CapsuleCollider::height_;
    using CapsuleCollider::radius_;
};

}  // namespace

ENGINE_REGISTER(CapsuleCollider) {
    type.Field("center", &Access::center_)
        .Field("radius", &Access::radius_)
        .Field("height", &Access::height_)
        .Field("direction", &Access::direction_)
        .Tooltip("The axis along the capsule: 0 X, 1 Y, 2 Z")
        .Range(0, 2);
}

void CapsuleCollider::set_center(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::set_radius(float value) {
    // A NaN is stored as 0 too, because std::max returns its first argument when the comparison
    // fails.
    radius_ = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::set_height(float value) {
    height_ = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::set_direction(int value) {
    // Tested before the store, so a throw leaves the old axis in place and the simulation is not
    // told of a change.
    if (value < 0 || value > 2)
        throw std::out_of_range("capsule direction " + std::to_string(value) + " is not 0, 1 or 2");
    direction_ = value;
    ShapeChanged();
}

void CapsuleCollider::Describe(physics::ShapeDesc& desc) const {
    desc.kind = physics::ShapeKind::Capsule;
    desc.center = center_;
    desc.radius = radius_;
    desc.height = height_;
    // A file may hold any number; the shape takes the nearest axis.
    desc.direction = std::clamp(direction_, 0, 2);
}

}  // namespace engine
