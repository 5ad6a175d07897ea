/*
 * Stores a box's centre and size, reports each change through ShapeChanged, and copies both into
 * the shape description when Describe is called.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/internal/State.h"

namespace engine {

namespace {

struct Access : BoxCollider {
    using BoxCollider::center_;
    using BoxCollider::size_;
};

}  // namespace

ENGINE_REGISTER(BoxCollider) { type.Field("center", &Access::center_).Field("size", &Access::size_); }

void BoxCollider::set_center(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void BoxCollider::set_size(const Vector3& value) {
    // Negative axes become 0 one by one: (2, -1, 3) is stored as (2, 0, 3).
    size_ = Vector3::Max(value, Vector3::zero());
    ShapeChanged();
}

void BoxCollider::Describe(physics::ShapeDesc& desc) const {
    desc.kind = physics::ShapeKind::Box;
    desc.center = center_;
    desc.size = size_;
}

}  // namespace engine
