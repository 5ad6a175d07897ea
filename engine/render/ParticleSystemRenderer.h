// Draws the particles of the ParticleSystem on its object as quads of their
// size and colour facing the camera (each camera sees them face on). Without
// a material of its own it draws with the world's shared "Particles/Alpha
// Blended" material.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math/Color32.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
    ENGINE_OBJECT(ParticleSystemRenderer, Renderer)
public:
    ParticleSystemRenderer() = default;

    bool GetDrawSource(const Camera& camera, DrawSource& out) override;
    Bounds localBounds() const override;
    Material* defaultMaterial() const override;

private:
    // Kept from frame to frame, so drawing allocates only when more
    // particles live than ever before.
    std::unique_ptr<Mesh> mesh_;
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<int> triangles_;
};

}  // namespace engine
