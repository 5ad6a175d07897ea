// Widens or narrows its camera's field of view with the player's speed: the
// field of view is the one at start divided by the mapped speed. The speed
// comes from a speed source on the object tagged kPlayerTag, else from the
// walker there, else it is 0.
#pragma once

#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "game/framework/Common.h"
#include "game/framework/IPathWalker.h"
#include "game/framework/ISpeedSource.h"
#include "game/framework/Mapping.h"

namespace game {

class FovSync : public MonoBehaviour {
    ENGINE_OBJECT(FovSync, MonoBehaviour)
public:
    static constexpr const char* kPlayerTag = "Player";

    Mapping mapping;
    // Raised every update with the mapped value.
    Event<float> onChanged;
    Ref<engine::Camera> targetCamera;
    float baseFieldOfView = 60.0f;

    float GetSourceSpeed() const;

    void Start() override;
    void Update() override;

private:
    Ref<Component> primarySource_;
    Ref<Component> walkerSource_;
};

}  // namespace game
