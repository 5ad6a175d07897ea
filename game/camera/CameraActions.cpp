/*
 * Bodies of small scene actions, with the registrations that expose their methods and fields by
 * name; each action reads its own fields or the game controller and keeps no other state.
 */
#include "game/camera/CameraActions.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/GameController.h"

namespace game {

void GameControllerAction::RestoreControls() {
    GameController* controller = GameController::Instance();
    if (!controller) return;
    // Listeners run before RestoreControls here, the reverse of the order in
    // CameraController::SetMoving.
    controller->InvokeControlsRestored();
    controller->RestoreControls();
}

void OpenUrlAction::Open() {
    if (url.empty()) return;
    engine::Debug::Log("open url: " + url, this);
}

ENGINE_REGISTER(GameControllerAction) { type.Method("RestoreControls", &GameControllerAction::RestoreControls); }

ENGINE_REGISTER(OpenUrlAction) { type.Field("url", &OpenUrlAction::url).Method("Open", &OpenUrlAction::Open); }

ENGINE_REGISTER(TuningValues) {
    type.Field("valueA", &TuningValues::valueA)
        .Field("valueB", &TuningValues::valueB)
        .Field("valueC", &TuningValues::valueC)
        .Field("valueD", &TuningValues::valueD);
}

}  // namespace game
