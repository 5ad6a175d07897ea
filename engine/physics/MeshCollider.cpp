/*
 * Describes a mesh, or its convex hull, as a collision shape; setters only store the value and
 * announce that the shape changed.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/internal/State.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

struct Access : MeshCollider {
    using MeshCollider::convex_;
    using MeshCollider::sharedMesh_;
};

}  // namespace

ENGINE_REGISTER(MeshCollider) {
    type.Field("sharedMesh", &Access::sharedMesh_)
        .Field("convex", &Access::convex_)
        .Tooltip("Collides as the mesh's convex hull");
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

Mesh* MeshCollider::sharedMesh() const { return sharedMesh_.get(); }

void MeshCollider::set_sharedMesh(Mesh* value) {
    sharedMesh_ = Ref(value);
    ShapeChanged();
}

void MeshCollider::set_convex(bool value) {
    convex_ = value;
    ShapeChanged();
}

// Id and version together identify the mesh's content, so an edited mesh gives a different
// description although the pointer is the same. Without a mesh only the kind is written, and the
// mesh fields stay as the caller passed them.
void MeshCollider::Describe(physics::ShapeDesc& desc) const {
    desc.kind = convex_ ? physics::ShapeKind::ConvexMesh : physics::ShapeKind::ConcaveMesh;
    if (const Mesh* mesh = sharedMesh_.get()) {
        desc.mesh = mesh;
        desc.meshId = mesh->GetInstanceID();
        desc.meshVersion = mesh->version();
    }
}

}  // namespace engine
