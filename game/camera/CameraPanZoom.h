// Lets the player look around a scene: one finger pans the main camera within
// limits, two fingers pinch to change its depth, and a released pan glides on
// for a moment. It polls the engine's touches and the first finger's mouse
// emulation itself, without the pointer input manager. The nearer the camera
// is zoomed, the further it may pan sideways; fully zoomed out it cannot pan
// sideways at all.
//
// Crossings are found on screen, so once the camera comes to rest somewhere
// else (no finger down, no glide running) every path rebuilds its crossings.
#pragma once

#include <memory>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/framework/Common.h"
#include "game/tween/Tween.h"

namespace game {

class CameraPanZoom : public MonoBehaviour {
    ENGINE_OBJECT(CameraPanZoom, MonoBehaviour)
public:
    // Camera movement per screen fraction of finger movement.
    float dragFactor = 1.0f;
    // Share of the remaining distance to the pan target covered per frame.
    float smoothing = 0.0166f;
    // Extra multiple of the last finger movement added on release.
    float glideFactor = 3.0f;
    float glideDuration = 0.5f;
    // An ease kind number of the tween library.
    int glideEase = 8;
    Vector2 verticalLimits{-28.2f, 22.6f};
    // The camera's x limits at the nearest zoom.
    Vector2 panLimits{-12.05f, 11.14f};
    Vector2 panLimitsWide{-12.05f, 11.14f};
    // Depth change per unit change of the finger distance (screen fractions).
    float pinchFactor = 0.5f;
    // The camera's z limits: (far, near).
    Vector2 zoomLimits{-30.0f, -5.0f};
    Vector2 zoomLimitsWide{-30.0f, -5.0f};
    // Share of the remaining depth change applied per frame.
    float zoomSmoothing = 1.0f;

    // Run time.
    Ref<Camera> mainCamera;
    // The last pointer position as a fraction of the screen.
    Vector2 lastPointer;
    Vector2 target;
    float targetDepth = 0.0f;
    std::shared_ptr<Tween> glideTween;
    bool pinchStarted = false;
    Vector2 activeZoomLimits;
    // The chosen pan limits as (min, max, 0).
    Vector3 activePanLimits;
    Vector2 scaledPanLimits;
    // Where the camera stood when the crossings were last rebuilt.
    Vector3 settledPosition;

    // NullReferenceError without a main camera.
    void Start() override;
    void Update() override;

private:
    void Pinch(Transform& camera);
    void Press(const Transform& camera);
    void Drag(Transform& camera);
    void Release(const Transform& camera);
    void StopGlide();
    // Rebuilds every path's crossings once the camera rests at a new place.
    void RefreshCrossingsWhenSettled(const Transform& camera);
    Vector2 ClampedTarget(Vector2 xLimits) const;
};

}  // namespace game
