/*
 * Binds four game controller events to two switches: two events hide the child's renderer and two
 * show it. Start finds the child and the controller and adds the listeners, and OnDestroy removes
 * the same four. Show and Hide keep no count, so the latest event decides.
 */
#include "game/animation/RendererToggle.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

void RendererToggle::Show() {
    // The reference is empty when the child has no renderer, and the switches then do nothing.
    if (targetRenderer) targetRenderer->set_enabled(true);
}

void RendererToggle::Hide() {
    if (targetRenderer) targetRenderer->set_enabled(false);
}

void RendererToggle::Start() {
    Transform* child = transform()->Find(kChildName);
    // Without the child the controller is not looked up, so nothing is thrown, and controller_
    // stays empty.
    if (!child) return;
    targetRenderer = Ref(child->GetComponent<engine::Renderer>());
    GameObject* holder = GameObject::FindWithTag(kGameControllerTag);
    if (!holder) throw NullReferenceError(GameUtil::Describe(this) + ": no object tagged " + kGameControllerTag);
    auto* controller = holder->GetComponent<GameController>();
    if (!controller) throw NullReferenceError(GameUtil::Describe(this) + ": the tagged object has no GameController");
    controller_ = Ref(controller);
    controller->onWalkingDisabled.AddListener(Action<>(this, &RendererToggle::Hide));
    controller->onHillHighlighted.AddListener(Action<>(this, &RendererToggle::Hide));
    controller->onWalkingEnabled.AddListener(Action<>(this, &RendererToggle::Show));
    controller->onHillHighlightCleared.AddListener(Action<>(this, &RendererToggle::Show));
}

void RendererToggle::OnDestroy() {
    // Empty when Start stopped early; otherwise the listeners come off the very controller they
    // were added to. The pairs here must match those in Start.
    GameController* controller = controller_.get();
    if (!controller) return;
    controller->onWalkingDisabled.RemoveListener(Action<>(this, &RendererToggle::Hide));
    controller->onHillHighlighted.RemoveListener(Action<>(this, &RendererToggle::Hide));
    controller->onWalkingEnabled.RemoveListener(Action<>(this, &RendererToggle::Show));
    controller->onHillHighlightCleared.RemoveListener(Action<>(this, &RendererToggle::Show));
}

ENGINE_REGISTER(RendererToggle) {
    type.Field("targetRenderer", &RendererToggle::targetRenderer)
        .RuntimeState()
        .Method("Show", &RendererToggle::Show)
        .Method("Hide", &RendererToggle::Hide);
}

}  // namespace game
