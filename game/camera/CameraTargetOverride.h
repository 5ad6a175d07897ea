// Points the game camera's follower at a child of this object (a scene event
// calls OverrideTarget), and lets go again with a cut to a named shot under
// the same root, giving the pan controller back its drag factor.
#pragma once

#include "game/camera/CameraPanZoom.h"
#include "game/framework/Common.h"
#include "game/walkers/Followers.h"

namespace game {

class CameraTargetOverride : public MonoBehaviour {
    ENGINE_OBJECT(CameraTargetOverride, MonoBehaviour)
public:
    // The child the camera follows, and the shot cut to on release.
    static constexpr const char* kOverrideChildName = "Camera Target";
    static constexpr const char* kReleaseShotName = "Release Shot";

    // Run-time state.
    Ref<RigidbodyFollower> follower;
    Ref<GameObject> overrideObject;
    Ref<CameraPanZoom> panZoom;
    float savedDragFactor = 1.0f;

    void Start() override;
    void OverrideTarget();
    void ReleaseTarget();
};

}  // namespace game
