// What a ray or sphere query found: where, with which normal, how far along,
// and which collider; on a non-convex mesh collider also the triangle, the
// barycentric coordinate within it and the texture coordinate there.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

namespace physics {
struct HitWriter;
}

class RaycastHit {
public:
    RaycastHit();
    ~RaycastHit();
    RaycastHit(const RaycastHit&);
    RaycastHit& operator=(const RaycastHit&);

    Vector3 point() const { return point_; }
    void set_point(const Vector3& value) { point_ = value; }
    Vector3 normal() const { return normal_; }
    void set_normal(const Vector3& value) { normal_ = value; }
    float distance() const { return distance_; }
    void set_distance(float value) { distance_ = value; }
    Vector3 barycentricCoordinate() const { return barycentric_; }
    void set_barycentricCoordinate(const Vector3& value) { barycentric_ = value; }
    // -1 unless a non-convex mesh collider was hit.
    int triangleIndex() const { return triangleIndex_; }
    // Zero unless a non-convex mesh collider with texture coordinates was hit.
    Vector2 textureCoord() const { return textureCoord_; }

    // Null once the collider is destroyed.
    Collider* collider() const;
    Rigidbody* rigidbody() const;
    // The rigidbody's transform when the collider has one, else the collider's.
    Transform* transform() const;

private:
    friend struct physics::HitWriter;
    Vector3 point_;
    Vector3 normal_;
    Vector3 barycentric_;
    Vector2 textureCoord_;
    float distance_ = 0;
    int triangleIndex_ = -1;
    Ref<Collider> collider_;
};

}  // namespace engine
