// A tap on this object (through its Tappable, or a pointer entering its
// Hoverable) blends the game camera to a close-up shot of it, holds the
// close-up, then blends back to the shot the camera came from; a second tap
// during the hold zooms out early. The player has no control from the tap
// until the camera is back.
//
// A blend that cannot start (the camera already stands at the shot, or there
// is no shot to go back to) ends the step at once, so the object always
// answers the next tap and the controls always come back.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraSetting.h"
#include "game/framework/EventSubscription.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class TapFocusCamera : public MonoBehaviour {
    ENGINE_OBJECT(TapFocusCamera, MonoBehaviour)
public:
    // The events the subscriptions listen to when the scene names none.
    static constexpr std::string_view kTapEventName = "onTapped";
    static constexpr std::string_view kEnterEventName = "onEntered";

    // The close-up shot.
    Ref<CameraSetting> focusSetting;
    float zoomInTime = 3.0f;
    // Seconds of close-up after the zoom in.
    float holdTime = 5.0f;
    bool tapAgainZoomsOut = true;
    // A zoom in started.
    Event<> onFocus;
    // The camera is back.
    Event<> onRestored;
    // Both listen to the same pointer event of this object.
    EventSubscription<> tapSubscription;
    EventSubscription<> secondTapSubscription;

    // Run time.
    Ref<CameraController> controller;
    // The controller's pending move duration before the focus.
    float savedDuration = 1.0f;
    // The shot that was current before the focus.
    Ref<CameraSetting> previousSetting;
    Ref<MoveOnSpline> characterWalker;
    // From the tap until the zoom in has arrived.
    bool zoomingIn = false;
    // From a zoom in that started until the zoom back begins.
    bool focused = false;

    // NullReferenceError without a controller on the main camera, or without
    // an enabled Tappable or Hoverable on this object.
    void Start() override;
    // An object that goes away mid-focus (deactivated or destroyed, which
    // ends the hold) still gives the camera and the controls back.
    void OnDisable() override;
    void OnDestroy() override;
    void OnTap();
    // Ends the focus; nothing while zooming in or when not focused.
    void ZoomBack();
    void OnZoomedIn();
    void OnZoomedOut();

private:
    IEnumerator Hold();
    void StopHold();
    void EndFocusOnLeaving();

    engine::Coroutine holdRoutine_;
};

}  // namespace game
