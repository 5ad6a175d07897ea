#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(MeshRenderer) {}

Mesh* MeshRenderer::FilterMesh() const {
    // The filter is looked up again only when the one found has gone.
    if (!filter_) filter_ = Ref(gameObject()->GetComponent<MeshFilter>());
    return filter_ ? filter_->sharedMesh.get() : nullptr;
}

bool MeshRenderer::GetDrawSource(const Camera&, DrawSource& out) {
    out.mesh = FilterMesh();
    out.localToWorld = transform()->localToWorldMatrix();
    return out.mesh && out.mesh->vertexCount() > 0;
}

Bounds MeshRenderer::localBounds() const {
    Mesh* mesh = FilterMesh();
    return mesh ? mesh->bounds() : Bounds();
}

}  // namespace engine
