// A sphere of `radius` around `center` in the object's frame.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_OBJECT(SphereCollider, Collider)
public:
    SphereCollider() = default;

    Vector3 center() const { return center_; }
    void set_center(const Vector3& value);
    float radius() const { return radius_; }
    void set_radius(float value);  // at least 0

protected:
    void Describe(physics::ShapeDesc& desc) const override;

    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
