// A capsule around `center`: `height` from end to end (caps included) along
// the axis `direction` names (0 X, 1 Y, 2 Z), `radius` across. A height
// below twice the radius gives a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_OBJECT(CapsuleCollider, Collider)
public:
    CapsuleCollider() = default;

    Vector3 center() const { return center_; }
    void set_center(const Vector3& value);
    float radius() const { return radius_; }
    void set_radius(float value);  // at least 0
    float height() const { return height_; }
    void set_height(float value);  // at least 0
    int direction() const { return direction_; }
    // Throws std::out_of_range outside 0..2.
    void set_direction(int value);

protected:
    void Describe(physics::ShapeDesc& desc) const override;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
