// The game camera as the subsystems below the camera reach it: every screen
// and world conversion goes through the camera that the camera subsystem's
// GameCamera puts here while it is enabled. The entry belongs to the world.
#pragma once

#include "engine/render/Camera.h"
#include "game/framework/Common.h"

namespace game {

class GameCameraAccess {
public:
    // The enabled game camera's Camera; null when no game camera is enabled.
    static Camera* GetCamera();
    // The enabled game camera component, or null.
    static Component* Current();
    // The camera to use for conversions: the game camera while playing,
    // the main camera otherwise.
    static Camera* CurrentCamera();

    // `camera` is the owner's own handle, read at every call, so a camera the
    // owner takes later counts at once.
    static void Enter(Component* owner, const Ref<Camera>* camera);
    // Only the component that entered itself leaves.
    static void Leave(const Component* owner);
};

}  // namespace game
