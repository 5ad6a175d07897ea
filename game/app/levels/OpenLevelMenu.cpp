/*
 * Opens the menu scene through the level list's load by name; when finishLevel is set and a
 * controller exists, LevelFinished runs first, so its effects are in place before the scene change
 * is requested.
 */
#include "game/app/levels/OpenLevelMenu.h"

#include "engine/core/TypeBuilder.h"
#include "game/app/levels/LevelList.h"
#include "game/framework/GameController.h"

namespace game {

void OpenLevelMenu::Open() {
    if (GameController* controller = GameController::Instance(); controller && finishLevel) controller->LevelFinished();
    LevelList::LoadSceneByName(menuScene, false);
}

ENGINE_REGISTER(OpenLevelMenu) {
    type.Field("menuScene", &OpenLevelMenu::menuScene)
        .Tooltip("the level menu's scene file, relative to the content folder")
        .Field("finishLevel", &OpenLevelMenu::finishLevel)
        .Method("Open", &OpenLevelMenu::Open);
}

}  // namespace game
