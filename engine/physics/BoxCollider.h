// A box of `size`, centred on `center` in the object's frame.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_OBJECT(BoxCollider, Collider)
public:
    BoxCollider() = default;

    Vector3 center() const { return center_; }
    void set_center(const Vector3& value);
    Vector3 size() const { return size_; }
    void set_size(const Vector3& value);  // each axis at least 0

protected:
    void Describe(physics::ShapeDesc& desc) const override;

    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
