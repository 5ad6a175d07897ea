#include "game/app/levels/LoadLevelAction.h"

#include "engine/core/TypeBuilder.h"
#include "game/app/levels/LevelList.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void LoadLevelAction::LoadNext() {
    GameController* controller = GameController::Instance();
    if (!controller) throw NullReferenceError("no game controller is registered");
    if (finishLevel) controller->LevelFinished();
    LevelSequence* list = GameController::GetLevelList();
    if (!list) throw NullReferenceError("the game controller has no level list");
    list->LoadNextScene();
}

void LoadLevelAction::LoadAt(int buildIndex) {
    GameController* controller = GameController::Instance();
    LevelSequence* list = controller && controller->levelList ? controller->levelList.get() : levelList.get();
    if (!list) {
        DebugLogger::LogWarning(
            GameUtil::Describe(this) + ": no level list to load build index " + std::to_string(buildIndex) + " with",
            this);
        return;
    }
    list->LoadSceneByIndex(buildIndex, false);
}

ENGINE_REGISTER(LoadLevelAction) {
    type.Field("levelList", &LoadLevelAction::levelList)
        .Tooltip("used only when the level has no game controller")
        .Field("sceneIndex", &LoadLevelAction::sceneIndex)
        .Field("finishLevel", &LoadLevelAction::finishLevel)
        .Method("LoadNext", &LoadLevelAction::LoadNext)
        .Method("LoadAt", &LoadLevelAction::LoadAt)
        .Method("Load", &LoadLevelAction::Load)
        .Method("LoadSelected", &LoadLevelAction::LoadSelected);
}

}  // namespace game
