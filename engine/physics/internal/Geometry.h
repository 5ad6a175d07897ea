// Shapes: cooking a collider's description into its geometry and Bullet
// shape, and the exact per-shape tests the queries are made of. Every test
// takes the collider's world frame (see Simulation::FrameOf).
#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/State.h"

namespace engine::physics {

// Writes the query results into hits.
struct HitWriter {
    static void Set(RaycastHit& hit, const Vector3& point, const Vector3& normal, float distance, Collider* collider);
    static void SetTriangle(RaycastHit& hit, int triangle, const Vector3& barycentric, const Vector2& uv);
};

// The ray from origin along the unit direction, up to maxDistance; false on
// a miss and when the origin is inside a solid shape.
bool RaycastShape(const ColliderState& c, const btTransform& frame, const Vector3& origin, const Vector3& direction,
                  float maxDistance, RaycastHit& hit);

// The point of the shape nearest p, and whether p is inside (then p itself).
// Non-convex meshes have only a surface; `within` bounds the search there.
Vector3 ClosestPoint(const ColliderState& c, const btTransform& frame, const Vector3& p, bool& inside,
                     float within = Mathf::Infinity);

bool OverlapsSphere(const ColliderState& c, const btTransform& frame, const Vector3& center, float radius);

// A sphere of `radius` from origin along the unit direction; false on a
// miss and when the sphere already overlaps the shape at the origin.
bool SphereCastShape(const ColliderState& c, const btTransform& frame, const Vector3& origin, float radius,
                     const Vector3& direction, float maxDistance, RaycastHit& hit);

Bounds ShapeBounds(const ColliderState& c, const btTransform& frame);

}  // namespace engine::physics
