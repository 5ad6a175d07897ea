// Hides a renderer while the player shapes a hill or a hill is highlighted,
// and shows it again once walking is enabled and the highlight is cleared.
// The renderer is the one on the child named kChildName; the game
// controller is found on the object tagged kGameControllerTag.
#pragma once

#include "engine/render/Renderer.h"
#include "game/framework/Common.h"
#include "game/framework/GameController.h"

namespace game {

class RendererToggle : public MonoBehaviour {
    ENGINE_OBJECT(RendererToggle, MonoBehaviour)
public:
    static constexpr const char* kChildName = "Toggled";
    static constexpr const char* kGameControllerTag = "GameController";

    Ref<engine::Renderer> targetRenderer;

    void Show();
    void Hide();

    // NullReferenceError when the tagged object or its game controller is
    // missing.
    void Start() override;
    void OnDestroy() override;

private:
    // The controller the switches were added to.
    Ref<GameController> controller_;
};

}  // namespace game
