#include "game/camera/TapFocusCamera.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/Hoverable.h"
#include "game/framework/Tappable.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

namespace {

// Binds the subscription to the named event of the source; a scene that
// names no event gets the source's usual one.
void BindTo(EventSubscription<>& subscription, Object* source, std::string_view usualEvent) {
    const std::string name = subscription.memberName.empty() ? std::string(usualEvent) : subscription.memberName;
    subscription.Retarget(source, name);
}

}  // namespace

void TapFocusCamera::Start() {
    Camera* camera = Camera::main();
    controller = engine::Ref(camera ? camera->GetComponent<CameraController>() : nullptr);
    if (!controller) throw NullReferenceError("TapFocusCamera needs a CameraController on the main camera");
    characterWalker = engine::Ref(FindPlayerWalker());
    savedDuration = controller->GetNextMoveDuration();
    auto* tappable = GetComponent<Tappable>();
    auto* hoverable = GetComponent<Hoverable>();
    if (tappable && tappable->enabled()) {
        BindTo(tapSubscription, tappable, kTapEventName);
        BindTo(secondTapSubscription, tappable, kTapEventName);
    } else if (hoverable && hoverable->enabled()) {
        BindTo(tapSubscription, hoverable, kEnterEventName);
        BindTo(secondTapSubscription, hoverable, kEnterEventName);
    } else {
        throw NullReferenceError("TapFocusCamera needs an enabled Tappable or Hoverable on its object");
    }
    tapSubscription.SetListener(Action<>(this, &TapFocusCamera::OnTap));
}

void TapFocusCamera::OnDisable() {
    // A disabled component keeps its hold running; an inactive object does not.
    if (!gameObject()->activeInHierarchy()) EndFocusOnLeaving();
}

void TapFocusCamera::OnDestroy() { EndFocusOnLeaving(); }

void TapFocusCamera::EndFocusOnLeaving() {
    if (!controller || !GameController::SceneActive()) return;
    if (zoomingIn) {
        // The blend in goes on and gives the controls back when it arrives.
        controller->arrived.RemoveListener(Action<>(this, &TapFocusCamera::OnZoomedIn));
        zoomingIn = false;
        focused = false;
        StopHold();
        if (tapAgainZoomsOut) secondTapSubscription.SetListener(Action<>());
        tapSubscription.SetListener(Action<>(this, &TapFocusCamera::OnTap));
        controller->SetNextMoveDuration(savedDuration);
        return;
    }
    ZoomBack();
}

void TapFocusCamera::OnTap() {
    if (!focusSetting || !isActiveAndEnabled() || !controller) return;
    zoomingIn = true;
    if (characterWalker) characterWalker->Stop();
    savedDuration = controller->GetNextMoveDuration();
    previousSetting = engine::Ref(CameraController::GetCurrentSetting());
    controller->SetNextMoveDuration(zoomInTime);
    if (!controller->BlendTo(focusSetting.get())) {
        // The camera already shows the close-up: the tap is undone, and the
        // object keeps listening.
        zoomingIn = false;
        controller->SetNextMoveDuration(savedDuration);
        return;
    }
    focused = true;
    controller->arrived.AddListener(Action<>(this, &TapFocusCamera::OnZoomedIn));
    tapSubscription.SetListener(Action<>());
    if (tapAgainZoomsOut) secondTapSubscription.SetListener(Action<>(this, &TapFocusCamera::ZoomBack));
    StopHold();
    holdRoutine_ = StartCoroutine(Hold());
    onFocus.Invoke();
}

IEnumerator TapFocusCamera::Hold() {
    co_await WaitForSeconds(zoomInTime + holdTime);
    holdRoutine_ = engine::Coroutine();
    ZoomBack();
}

void TapFocusCamera::StopHold() {
    if (holdRoutine_) StopCoroutine(holdRoutine_);
    holdRoutine_ = engine::Coroutine();
}

void TapFocusCamera::OnZoomedIn() {
    controller->arrived.RemoveListener(Action<>(this, &TapFocusCamera::OnZoomedIn));
    // The arrival has just given the controls back: the close-up keeps them,
    // without a controls-taken event.
    if (GameController* game = GameController::Instance()) game->DisableControls();
    zoomingIn = false;
}

void TapFocusCamera::ZoomBack() {
    if (zoomingIn || !focused) return;
    focused = false;
    if (tapAgainZoomsOut) secondTapSubscription.SetListener(Action<>());
    StopHold();
    // Another move took the camera elsewhere meanwhile: it stays there. A
    // blend back that cannot start (no shot to go back to, or the camera
    // stands there already) ends the focus the same way.
    if (CameraController::GetCurrentSetting() == focusSetting.get() && controller->BlendTo(previousSetting.get())) {
        controller->arrived.AddListener(Action<>(this, &TapFocusCamera::OnZoomedOut));
        return;
    }
    if (GameController* game = GameController::Instance()) game->RestoreControls();
    OnZoomedOut();
}

void TapFocusCamera::OnZoomedOut() {
    tapSubscription.SetListener(Action<>(this, &TapFocusCamera::OnTap));
    controller->SetNextMoveDuration(savedDuration);
    controller->arrived.RemoveListener(Action<>(this, &TapFocusCamera::OnZoomedOut));
    onRestored.Invoke();
}

ENGINE_REGISTER(TapFocusCamera) {
    // No required pointer component: Start takes a tappable before a
    // hoverable, so one added on its behalf would take over a hover focus.
    type.Field("focusSetting", &TapFocusCamera::focusSetting)
        .Field("zoomInTime", &TapFocusCamera::zoomInTime)
        .Field("holdTime", &TapFocusCamera::holdTime)
        .Field("tapAgainZoomsOut", &TapFocusCamera::tapAgainZoomsOut)
        .Tooltip("Wheter or not another tap will cause camera to zoom out earlier while it is at full zoom in")
        .Field("onFocus", &TapFocusCamera::onFocus)
        .Field("onRestored", &TapFocusCamera::onRestored)
        .Field("tapSubscription", &TapFocusCamera::tapSubscription)
        .Field("secondTapSubscription", &TapFocusCamera::secondTapSubscription)
        .Field("controller", &TapFocusCamera::controller)
        .RuntimeState()
        .Field("savedDuration", &TapFocusCamera::savedDuration)
        .RuntimeState()
        .Field("previousSetting", &TapFocusCamera::previousSetting)
        .RuntimeState()
        .Field("characterWalker", &TapFocusCamera::characterWalker)
        .RuntimeState()
        .Field("zoomingIn", &TapFocusCamera::zoomingIn)
        .RuntimeState()
        .Field("focused", &TapFocusCamera::focused)
        .RuntimeState()
        .Method("OnTap", &TapFocusCamera::OnTap)
        .Method("ZoomBack", &TapFocusCamera::ZoomBack)
        .Method("OnZoomedIn", &TapFocusCamera::OnZoomedIn)
        .Method("OnZoomedOut", &TapFocusCamera::OnZoomedOut);
}

}  // namespace game
