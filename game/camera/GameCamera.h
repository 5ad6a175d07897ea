// The singleton on the game camera: every screen and world conversion of the
// game reaches the camera through it. While enabled it is the world's
// GameCameraAccess entry, through which the lower subsystems reach it.
#pragma once

#include "engine/render/Camera.h"
#include "game/framework/GameCameraAccess.h"
#include "game/framework/Singleton.h"

namespace game {

class GameCamera : public Singleton<GameCamera> {
    ENGINE_OBJECT(GameCamera, Singleton<GameCamera>)
public:
    // The Camera on this object, taken in Awake.
    Ref<Camera> camera;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The game camera's Camera; null when there is no live GameCamera.
    static Camera* GetCamera();
    // The camera to use for conversions: the game camera while playing,
    // the main camera otherwise.
    static Camera* CurrentCamera();
};

}  // namespace game
