#include "game/app/LevelList.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "game/app/LoadingScreen.h"
#include "game/framework/GameController.h"

namespace game {

void LevelList::LoadNextScene() {
    int next = engine::SceneManager::GetActiveScene().buildIndex() + 1;
    if (next >= engine::SceneManager::sceneCountInBuildSettings()) next = 2;
    const std::string& name = levelScenes.at(size_t(next));
    // Components that clean up shared state on destroy skip it while the
    // whole scene goes away.
    GameController::set_SceneActive(false);
    LoadingScreen::LoadViaLoadingScene(name);
}

ENGINE_REGISTER(LevelList) {
    type.Field("levelScenes", &LevelList::levelScenes)
        .FormerNames({"sceneNames"})
        .Field("firstPlayableIndex", &LevelList::firstPlayableIndex)
        .Method("LoadNextScene", &LevelList::LoadNextScene);
}

}  // namespace game
