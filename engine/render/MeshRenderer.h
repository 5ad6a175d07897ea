// Draws the mesh of its game object's MeshFilter with its materials.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_OBJECT(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;

    bool GetDrawSource(const Camera& camera, DrawSource& out) override;
    Bounds localBounds() const override;

private:
    Mesh* FilterMesh() const;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
