/*
 * Start looks the overlay up once; Update then waits for a release while it is enabled and asks
 * the controller's level list for the next scene.
 */
#include "game/app/levels/TapToContinue.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"

namespace game {

void TapToContinue::Start() {
    if (GameObject* overlay = GameObject::Find(kOverlayName))
        overlay_ = engine::Ref(overlay->GetComponent<Behaviour>());
}

void TapToContinue::Update() {
    // Without an overlay found in Start, releases are ignored.
    if (!overlay_ || !overlay_->enabled() || !Input::GetMouseButtonUp(0)) return;
    LevelSequence* list = GameController::GetLevelList();
    if (!list) throw NullReferenceError("the game controller has no level list");
    list->LoadNextScene();
}

ENGINE_REGISTER(TapToContinue) {}

}  // namespace game
