// Tints a walker's sprite towards a fade colour near the ends of a hill
// that fades at its edges: the fade colour at both ends of the path's
// crossing range, the sprite's own colour in the middle. On other paths the
// sprite keeps its own colour.
#pragma once

#include "engine/render/SpriteRenderer.h"
#include "game/framework/Common.h"
#include "game/framework/IPathWalker.h"

namespace game {

class SpriteColorBlend : public MonoBehaviour {
    ENGINE_OBJECT(SpriteColorBlend, MonoBehaviour)
public:
    static constexpr const char* kSpriteChildName = "Sprite";

    // The child named kSpriteChildName's sprite when empty.
    Ref<engine::SpriteRenderer> spriteRenderer;
    Color fadeColor = Color::white();
    Color ownColor = Color::white();
    Vector2 parameterRange{0.0f, 1.0f};
    float midParameter = 0.5f;
    bool isActive = false;

    // The walker on this object, found on Start, or null.
    IPathWalker* Walker() const;
    // Reads the new path: active on a hill that fades at its edges.
    void OnSplineChanged();

    // NullReferenceError without a walker or a sprite.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<Component> walker_;
};

}  // namespace game
