#include "game/camera/GameCamera.h"

#include "engine/core/TypeBuilder.h"
#include "engine/platform/Application.h"

namespace game {

void GameCamera::Awake() { camera = engine::Ref(GetComponent<Camera>()); }

Camera* GameCamera::GetCamera() {
    GameCamera* instance = Instance();
    return instance ? instance->camera.get() : nullptr;
}

Camera* GameCamera::CurrentCamera() { return Application::isPlaying() ? GetCamera() : Camera::main(); }

ENGINE_REGISTER(GameCamera) { type.ExecutionOrder(-100).Require<Camera>().Field("camera", &GameCamera::camera); }

}  // namespace game
