// Draws a sprite as a quad at its game object, tinted by `color` (through
// the vertex colours) and optionally mirrored about its pivot. Without a
// material of its own it draws with the world's shared "Sprites/Default"
// material, which scene files never need to name.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
    ENGINE_OBJECT(SpriteRenderer, Renderer)
public:
    SpriteRenderer() = default;

    Ref<engine::Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    bool GetDrawSource(const Camera& camera, DrawSource& out) override;
    Bounds localBounds() const override;
    Material* defaultMaterial() const override;

private:
    void Rebuild();

    std::unique_ptr<Mesh> quad_;
    MaterialPropertyBlock builtin_;
    // What the quad was built from.
    const engine::Sprite* builtSprite_ = nullptr;
    Color builtColor_;
    bool builtFlipX_ = false;
    bool builtFlipY_ = false;
};

}  // namespace engine
