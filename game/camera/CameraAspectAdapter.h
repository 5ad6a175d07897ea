// Blends the main camera to one of two shots by the screen's shape: one for
// wide screens (16:9 and 16:10), one for every other.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraSetting.h"
#include "game/framework/Common.h"

namespace game {

class CameraAspectAdapter : public MonoBehaviour {
    ENGINE_OBJECT(CameraAspectAdapter, MonoBehaviour)
public:
    Ref<CameraSetting> wideSetting;
    Ref<CameraSetting> otherSetting;
    // Blend for blendTime instead of the controller's pending duration.
    bool useBlendTime = false;
    float blendTime = 3.0f;
    // Once the camera shows the chosen shot.
    Event<> onAdapted;
    Ref<CameraController> controller;

    void Awake() override;
    // Nothing without a controller. A blend that does not start (the camera
    // already there, or no shot) leaves no listener behind; when the camera
    // already shows the shot, onAdapted comes at once.
    void Apply();
    void OnArrived();
};

}  // namespace game
