// Scrolls a texture of one of its renderer's materials (its own instance of
// it) at a constant speed, wrapping the offset into 0..1. Only axes with a
// speed above 0 move.
#pragma once

#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/framework/Common.h"

namespace game {

class UvScroller : public MonoBehaviour {
    ENGINE_OBJECT(UvScroller, MonoBehaviour)
public:
    int materialIndex = 0;
    // Texture widths per second of scaled time.
    Vector2 scrollSpeed{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    Ref<engine::Renderer> targetRenderer;
    Ref<engine::Material> material;
    Vector2 offset{0.0f, 0.0f};

    // ArgumentOutOfRangeError for a material index the renderer lacks.
    void Start() override;
    // NullReferenceError without a renderer.
    void Update() override;
};

}  // namespace game
