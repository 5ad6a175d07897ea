/*
 * Opens the loading scene from a coroutine begun in Start; passing no name clears any pending
 * scene, so LoadingScreen chooses one.
 */
#include "game/app/levels/LoadingSceneStarter.h"

#include "engine/core/TypeBuilder.h"
#include "game/app/levels/LoadingScreen.h"

namespace game {

void LoadingSceneStarter::Start() { StartCoroutine(StartRoutine()); }

IEnumerator LoadingSceneStarter::StartRoutine() {
    LoadingScreen::LoadViaLoadingScene(std::nullopt);
    co_yield nullptr;
}

ENGINE_REGISTER(LoadingSceneStarter) {}

}  // namespace game
