// Cooking a collider's description into its geometry and Bullet shape:
// scaled primitives, convex hulls with their faces, and trees of triangles.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/internal/State.h"

namespace engine::physics {

// Cooks `desc` at `scale` into the geometry and its Bullet shape; with
// `convexOnly`, a non-convex mesh becomes its hull. Empty (kind None) when
// there is nothing to collide with. Problems are logged against `context`.
void Cook(Geometry& geometry, const ShapeDesc& desc, const Vector3& scale, bool convexOnly, const Object* context);

}  // namespace engine::physics
