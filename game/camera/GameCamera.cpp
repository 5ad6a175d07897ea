/*
 * Ties the game camera's shared entry to its enabled state: OnEnable enters this object with the
 * address of its camera field, OnDisable takes the entry out again, and both static getters only
 * read through GameCameraAccess.
 */
#include "game/camera/GameCamera.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void GameCamera::Awake() { camera = engine::Ref(GetComponent<Camera>()); }

void GameCamera::OnEnable() {
    Singleton::OnEnable();
    GameCameraAccess::Enter(this, &camera);
}

void GameCamera::OnDisable() {
    Singleton::OnDisable();
    GameCameraAccess::Leave(this);
}

Camera* GameCamera::GetCamera() { return GameCameraAccess::GetCamera(); }

Camera* GameCamera::CurrentCamera() { return GameCameraAccess::CurrentCamera(); }

ENGINE_REGISTER(GameCamera) {
    type.ExecutionOrder(-100).Require<Camera>().Field("camera", &GameCamera::camera).RuntimeState();
}

}  // namespace game
