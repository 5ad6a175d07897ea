/*
 * Registers the filter's shared mesh and gives out a private copy of it, made when asked for and
 * destroyed with the filter.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(MeshFilter) { type.Field("sharedMesh", &MeshFilter::sharedMesh); }

Mesh* MeshFilter::mesh() {
    // The copy is reused only while sharedMesh still points to it.
    if (instance_ && sharedMesh == instance_) return instance_.get();
    Mesh* own = World::current().Create<Mesh>();
    if (Mesh* shared = sharedMesh.get()) {
        own->CopyFrom(*shared);
        own->set_name(shared->name() + " Instance");
    }
    instance_ = Ref(own);
    sharedMesh = Ref(own);
    return own;
}

void MeshFilter::OnEngineDestroy() {
    if (Mesh* own = instance_.get()) Object::Destroy(own);
}

}  // namespace engine
