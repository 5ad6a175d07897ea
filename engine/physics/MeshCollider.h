// A collider of a mesh's triangles, or, with `convex`, of their convex hull.
// The collider cooks the mesh when it is set and again when the mesh
// changes (its version moves on), at the next physics step or query.
// Ray hits on a non-convex mesh report the triangle, the barycentric
// coordinate and the texture coordinate; rays hit triangles from the front
// only (clockwise seen from the ray's side).
#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
    ENGINE_OBJECT(MeshCollider, Collider)
public:
    MeshCollider();
    ~MeshCollider() override;

    Mesh* sharedMesh() const;
    void set_sharedMesh(Mesh* value);
    bool convex() const { return convex_; }
    void set_convex(bool value);

protected:
    void Describe(physics::ShapeDesc& desc) const override;

    Ref<Mesh> sharedMesh_;
    bool convex_ = false;
};

}  // namespace engine
