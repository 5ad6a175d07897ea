/*
 * Turns polled touches and mouse state into camera moves, running at most one gesture handler per
 * frame. Start picks the camera and the limits for the aspect ratio, and Update does nothing
 * without that camera. The handlers share target, lastPointer and the scaled x limits: Press
 * resets target to the camera, Pinch and Drag clamp it and move the camera at once, and Release
 * hands the remaining way to a tween. After the handler, Update checks whether the camera has come
 * to rest elsewhere.
 */
#include "game/camera/CameraPanZoom.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Mathf.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/Intersector.h"
#include "game/tween/EaseKind.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

namespace {

using engine::Input;
using engine::Screen;

// Dividing each axis by its own screen size makes a gesture count the same at any resolution: 480
// pixels across a screen 1920 wide give 0.25.
Vector2 ScreenFraction(Vector2 pixels) {
    return {pixels.x / float(Screen::width()), pixels.y / float(Screen::height())};
}

Vector2 PointerFraction() {
    const Vector3 mouse = Input::mousePosition();
    return ScreenFraction(Vector2(mouse.x, mouse.y));
}

std::string Describe(Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

}  // namespace

void CameraPanZoom::Start() {
    mainCamera = engine::Ref(Camera::main());
    if (!mainCamera) throw NullReferenceError("CameraPanZoom needs a main camera");
    glideTween = nullptr;
    const bool wide = GameUtil::IsWideAspect(mainCamera.get());
    activeZoomLimits = wide ? zoomLimitsWide : zoomLimits;
    const Vector2 pan = wide ? panLimitsWide : panLimits;
    activePanLimits = Vector3(pan.x, pan.y, 0.0f);
    // Until the first pinch scales them, the whole pan limits apply, whatever depth the camera
    // starts at.
    scaledPanLimits = pan;
    // A pinch before any pan holds the camera where it stands.
    settledPosition = mainCamera->transform()->position();
    target = Vector2(settledPosition.x, settledPosition.y);
}

void CameraPanZoom::Update() {
    if (!mainCamera) return;
    Transform& camera = *mainCamera->transform();
    // Two touches are tested first, because the first finger also drives the emulated mouse button
    // and would otherwise pan during a pinch. The down test precedes the held test, since the
    // button also counts as held on the frame it goes down.
    if (Input::touchCount() == 2)
        Pinch(camera);
    else if (Input::GetMouseButtonDown(0))
        Press(camera);
    else if (Input::GetMouseButton(0))
        Drag(camera);
    else if (Input::GetMouseButtonUp(0))
        Release(camera);
    RefreshCrossingsWhenSettled(camera);
}

void CameraPanZoom::Pinch(Transform& camera) {
    const engine::Touch first = Input::GetTouch(0);
    const engine::Touch second = Input::GetTouch(1);
    Vector3 position = camera.position();
    // The second finger landing marks a new pinch: the depth target restarts at the camera's own
    // depth, so no remainder of an earlier pinch pulls on it.
    if (second.phase == engine::TouchPhase::Began) {
        targetDepth = position.z;
        pinchStarted = true;
    }
    const Vector2 p0 = ScreenFraction(first.position);
    const Vector2 p1 = ScreenFraction(second.position);
    const Vector2 d0 = ScreenFraction(first.deltaPosition);
    const Vector2 d1 = ScreenFraction(second.deltaPosition);
    // Subtracting each finger's movement gives its place before that movement. With pinchFactor
    // 0.5, a finger distance going from 0.4 to 0.3 raises the depth target by 0.05.
    const float previousDistance = ((p0 - d0) - (p1 - d1)).magnitude();
    const float currentDistance = (p0 - p1).magnitude();
    // Spreading the fingers lowers the depth target: the camera comes nearer.
    targetDepth = Mathf::Clamp(targetDepth + (previousDistance - currentDistance) * pinchFactor, activeZoomLimits.x,
                               activeZoomLimits.y);
    position.z += zoomSmoothing * (targetDepth - position.z);
    // With the default limits a depth of -17.5 gives t = 0.5 and x limits of -6.025 to 5.57; at
    // -30 both limits are 0, which pins the camera to x = 0.
    const float t = Mathf::InverseLerp(activeZoomLimits.x, activeZoomLimits.y, position.z);
    scaledPanLimits = Vector2(activePanLimits.x * t, activePanLimits.y * t);
    // Clamping to the freshly scaled limits and writing x and y without smoothing keeps the camera
    // inside the range of its new depth in the same frame.
    target = ClampedTarget(scaledPanLimits);
    position.x = target.x;
    position.y = target.y;
    camera.set_position(position);
}

void CameraPanZoom::Press(const Transform& camera) {
    // A fresh press starts a fresh pan: nothing of a pinch before it is left
    // to reset on its first move.
    pinchStarted = false;
    lastPointer = PointerFraction();
    const Vector3 position = camera.position();
    // Starting the target at the camera drops any distance an earlier drag had not covered yet.
    target = Vector2(position.x, position.y);
    StopGlide();
}

void CameraPanZoom::Drag(Transform& camera) {
    if (pinchStarted) {
        // The finger left on the screen after a pinch starts a fresh pan, so
        // the camera does not jump to where that finger went meanwhile.
        pinchStarted = false;
        // Press sets lastPointer to the current pointer, so the delta below is zero on this frame.
        Press(camera);
    }
    const Vector2 pointer = PointerFraction();
    const Vector2 delta = pointer - lastPointer;
    lastPointer = pointer;
    target += delta * dragFactor;
    DebugLogger::Log("pan by " + Describe(delta) + " towards " + Describe(target), this);
    // The stored target itself is clamped, so a finger pushing past a limit builds up no excess
    // and the target turns back as soon as the finger does.
    target = ClampedTarget(scaledPanLimits);
    DebugLogger::Log("pan target within the limits " + Describe(target), this);
    Vector3 position = camera.position();
    // At a smoothing of 0.0166, a camera 10 units from its target moves 0.166 in the first frame
    // and less in each later one.
    position.x += smoothing * (target.x - position.x);
    position.y += smoothing * (target.y - position.y);
    camera.set_position(position);
}

void CameraPanZoom::Release(const Transform& camera) {
    const Vector2 pointer = PointerFraction();
    const Vector2 delta = pointer - lastPointer;
    lastPointer = pointer;
    // With the defaults a last movement of 0.1 adds 0.3. Any distance the drag had not covered is
    // still in target, so the glide makes up for that too.
    target += delta * dragFactor * glideFactor;
    // The glide may end beyond the zoom-scaled limits: only the whole pan
    // limits hold it.
    target = ClampedTarget(Vector2(activePanLimits.x, activePanLimits.y));
    StopGlide();
    TweenSettings glide;
    glide.AddPosition(false, Vector3(target.x, target.y, camera.position().z)).SetEaseKind(EaseKind(glideEase));
    glideTween = TweenManager::To(mainCamera->transform(), glideDuration, glide);
}

void CameraPanZoom::StopGlide() {
    if (glideTween) TweenManager::RemoveTween(glideTween);
    glideTween = nullptr;
}

void CameraPanZoom::RefreshCrossingsWhenSettled(const Transform& camera) {
    if (Input::touchCount() > 0 || Input::GetMouseButton(0)) return;
    if (glideTween && glideTween->status() == TweenStatus::Running) return;
    const Vector3 position = camera.position();
    // Comparing with the last resting place makes the costly rebuild run once per new place
    // instead of on every idle frame.
    if ((position - settledPosition).sqrMagnitude() == 0.0f) return;
    settledPosition = position;
    for (Intersector* intersector : Intersector::GetInstances()) intersector->Refresh();
}

Vector2 CameraPanZoom::ClampedTarget(Vector2 xLimits) const {
    // Only x follows the caller's range; y has the same limits at every zoom.
    return Vector2(Mathf::Clamp(target.x, xLimits.x, xLimits.y),
                   Mathf::Clamp(target.y, verticalLimits.x, verticalLimits.y));
}

ENGINE_REGISTER(CameraPanZoom) {
    type.Field("dragFactor", &CameraPanZoom::dragFactor)
        .Field("smoothing", &CameraPanZoom::smoothing)
        .Field("glideFactor", &CameraPanZoom::glideFactor)
        .Field("glideDuration", &CameraPanZoom::glideDuration)
        .Field("glideEase", &CameraPanZoom::glideEase)
        .Field("verticalLimits", &CameraPanZoom::verticalLimits)
        .Field("panLimits", &CameraPanZoom::panLimits)
        .Field("panLimitsWide", &CameraPanZoom::panLimitsWide)
        .Field("pinchFactor", &CameraPanZoom::pinchFactor)
        .Field("zoomLimits", &CameraPanZoom::zoomLimits)
        .Field("zoomLimitsWide", &CameraPanZoom::zoomLimitsWide)
        .Field("zoomSmoothing", &CameraPanZoom::zoomSmoothing)
        .Field("lastPointer", &CameraPanZoom::lastPointer)
        .RuntimeState()
        .Field("target", &CameraPanZoom::target)
        .RuntimeState()
        .Field("targetDepth", &CameraPanZoom::targetDepth)
        .RuntimeState()
        .Field("pinchStarted", &CameraPanZoom::pinchStarted)
        .RuntimeState()
        .Field("activeZoomLimits", &CameraPanZoom::activeZoomLimits)
        .RuntimeState()
        .Field("activePanLimits", &CameraPanZoom::activePanLimits)
        .RuntimeState()
        .Field("scaledPanLimits", &CameraPanZoom::scaledPanLimits)
        .RuntimeState();
}

}  // namespace game
