// Followers that move a camera after something: CameraFollow glides the
// camera it sits on after a target at a fixed depth; MoverCameraFollow moves
// the main camera with the progress of a tween mover on its own object, from
// a start towards an end shot.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "game/camera/CameraSetting.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/walkers/TweenMover.h"

namespace game {

class CameraFollow : public MonoBehaviour {
    ENGINE_OBJECT(CameraFollow, MonoBehaviour)
public:
    // Unset at start: the object tagged as the player.
    Ref<Transform> target;
    // Share of the way to the target per second; 0 sticks to it.
    float smoothingX = 3.0f;
    float smoothingY = 3.0f;
    // The camera stands this far in front of the plane z = 0, whatever the
    // target's depth.
    float distance = 60.0f;

    void Start() override;
    // After every update, so that the target has moved for this frame.
    void LateUpdate() override;
};

class MoverCameraFollow : public MonoBehaviour {
    ENGINE_OBJECT(MoverCameraFollow, MonoBehaviour)
public:
    // Where the camera starts; unset: where the main camera stands.
    Ref<Transform> cameraStart;
    Ref<CameraSetting> endShot;
    // Starts the following; unset: the mover's start does.
    EventSubscription<> trigger;
    Ref<TweenMover> mover;
    Vector3 startPosition;
    Vector3 cameraStartPosition;
    bool following = false;

    void Start() override;
    void Update() override;
    void BeginFollow();
    // Stops and cuts to the end shot.
    void EndFollow();
    void StopFollow();
};

}  // namespace game
