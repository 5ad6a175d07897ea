// Moves and scales the uv of its object's own mesh every frame: uv =
// offset + base uv × scale, from the uv the mesh had when it woke.
#pragma once

#include <vector>

#include "engine/core/MathSerializers.h"
#include "game/framework/Common.h"

namespace game {

class MeshUVTransform : public MonoBehaviour {
    ENGINE_OBJECT(MeshUVTransform, MonoBehaviour)
public:
    Vector2 uvOffset = Vector2::zero();
    Vector2 uvScale = Vector2::one();

    // Run-time state.
    std::vector<Vector2> baseUV;

    void Awake() override;
    void Update() override;
};

// Scrolls a uv transform upwards, slowly.
class UvScroll : public MonoBehaviour {
    ENGINE_OBJECT(UvScroll, MonoBehaviour)
public:
    Ref<MeshUVTransform> target;

    void Update() override;
};

// Scrolls a uv transform upwards fast while its horizontal scale pulses
// between 0.5 and 1.0625.
class UvScrollPulse : public MonoBehaviour {
    ENGINE_OBJECT(UvScrollPulse, MonoBehaviour)
public:
    Ref<MeshUVTransform> target;

    void Update() override;
};

}  // namespace game
