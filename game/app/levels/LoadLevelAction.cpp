/*
 * Passes scene changes on to a level list and, for LoadNext, can report the level as finished
 * first. Both loading methods choose the list anew on each call, and without one they stop before
 * anything is recorded or loaded.
 */
#include "game/app/levels/LoadLevelAction.h"

#include "engine/core/TypeBuilder.h"
#include "game/app/levels/LevelList.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

LevelSequence* LoadLevelAction::ChosenLevelList() const {
    GameController* controller = GameController::Instance();
    // A controller that has no list of its own also falls back to levelList.
    return controller && controller->levelList ? controller->levelList.get() : levelList.get();
}

void LoadLevelAction::LoadNext() {
    LevelSequence* list = ChosenLevelList();
    if (!list) {
        DebugLogger::LogWarning(GameUtil::Describe(this) + ": no level list to load the next scene with", this);
        return;
    }
    // Without a controller there is no progress to record, but the level
    // still moves on.
    if (GameController* controller = GameController::Instance(); controller && finishLevel) controller->LevelFinished();
    // Runs after LevelFinished, so the level is reported before the scene change begins.
    list->LoadNextScene();
}

void LoadLevelAction::LoadAt(int buildIndex) {
    LevelSequence* list = ChosenLevelList();
    if (!list) {
        DebugLogger::LogWarning(
            GameUtil::Describe(this) + ": no level list to load build index " + std::to_string(buildIndex) + " with",
            this);
        return;
    }
    // For a LevelList, false means the target is remembered and the loading scene opened; an index
    // outside levelScenes throws.
    list->LoadSceneByIndex(buildIndex, false);
}

ENGINE_REGISTER(LoadLevelAction) {
    type.Field("levelList", &LoadLevelAction::levelList)
        .Field("sceneIndex", &LoadLevelAction::sceneIndex)
        .Field("finishLevel", &LoadLevelAction::finishLevel)
        .Method("LoadNext", &LoadLevelAction::LoadNext)
        .Method("LoadAt", &LoadLevelAction::LoadAt)
        .Method("Load", &LoadLevelAction::Load)
        .Method("LoadSelected", &LoadLevelAction::LoadSelected);
}

}  // namespace game
