/*
 * Waits each frame for the release of mouse button 0, then asks the game controller's level list
 * to choose and load the next scene.
 */
#include "game/app/levels/ClickToContinue.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"

namespace game {

void ClickToContinue::Update() {
    if (!Input::GetMouseButtonUp(0)) return;
    LevelSequence* list = GameController::GetLevelList();
    if (!list) throw NullReferenceError("the game controller has no level list");
    list->LoadNextScene();
}

ENGINE_REGISTER(ClickToContinue) {}

}  // namespace game
