// The start scene's component: opens the loading scene with no target, so
// that the loading screen resumes the saved level or the first one.
#pragma once

#include "game/framework/Common.h"

namespace game {

class LoadingSceneStarter : public MonoBehaviour {
    ENGINE_OBJECT(LoadingSceneStarter, MonoBehaviour)
public:
    void Start() override;

private:
    IEnumerator StartRoutine();
};

}  // namespace game
