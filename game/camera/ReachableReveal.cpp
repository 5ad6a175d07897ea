/*
 * Reveals an object once, when sight, reachability and range hold at the same moment. Start
 * gathers the player character's route finder, subscribes to the return of walking and to camera
 * arrivals, and runs every check. After that the polling refreshes the range, and the two events
 * can refresh reachability. Each path that completes the three flags has to pass through Apply,
 * which then ends both polling and listening.
 */
#include "game/camera/ReachableReveal.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/framework/Exceptions.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

void ReachableReveal::Start() {
    if (!target) throw NullReferenceError("ReachableReveal needs a target");
    // Kept as a Component because ISplinePosition is only an interface; CheckReachability casts it
    // back.
    targetPosition = engine::Ref(dynamic_cast<Component*>(target->GetComponent<ISplinePosition>()));
    behaviour = engine::Ref(GetComponent<ScalePulse>());
    MoveOnSpline* characterWalker = FindPlayerWalker();
    character = engine::Ref(characterWalker ? characterWalker->transform() : nullptr);
    characterRouteFinder = engine::Ref(characterWalker ? characterWalker->routeFinder.get() : nullptr);
    if (!characterRouteFinder)
        DebugLogger::LogWarning("no player character with a route finder: the object stays hidden", this);
    // This call also fills the gameController field that StopListening reads later.
    RequireGameController().onWalkingEnabled.AddListener(Action<>(this, &ReachableReveal::OnChanged));
    Camera* camera = Camera::main();
    cameraController = engine::Ref(camera ? camera->GetComponent<CameraController>() : nullptr);
    if (cameraController) cameraController->arrived.AddListener(Action<>(this, &ReachableReveal::OnChanged));
    // The square has to be ready before the polling starts, because the first range check comes at
    // once.
    maxDistanceSqr = maxDistance * maxDistance;
    StartChecking();
    CheckClearSight();
    CheckReachability();
    CheckRange();
    // The first poll may have run before sight and reachability were known, so the decision is
    // made again with all three flags fresh.
    Apply();
}

void ReachableReveal::OnChanged() {
    // Both events share this flag: a camera arrival that comes first uses up the recheck, and a
    // later return of walking does nothing. The new result takes effect at the next poll's Apply.
    if (!recheckOnce) return;
    recheckOnce = false;
    CheckReachability();
}

void ReachableReveal::CheckReachability() {
    if (!characterRouteFinder) {
        reachable = false;
        return;
    }
    const auto* place = dynamic_cast<const ISplinePosition*>(targetPosition.get());
    // A place that is on no spline counts as no place, which makes the search go by the target's
    // screen point.
    if (place && !place->Spline()) place = nullptr;
    reachable = FindRouteKeeping(*characterRouteFinder, place, TargetScreenPoint());
}

void ReachableReveal::Apply() {
    if (revealed || !(clearSight && reachable && inRange)) return;
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) throw NullReferenceError("ReachableReveal needs a Renderer to show");
    if (!behaviour) throw NullReferenceError("ReachableReveal needs a ScalePulse to switch on");
    // Set after both required components were found, so a throw above leaves the object
    // unrevealed.
    revealed = true;
    renderer->set_enabled(true);
    if (auto* link = GetComponent<RevealLink>(); link && link->linked) link->linked->SetActive(true);
    behaviour->set_enabled(true);
    // Apply can be running inside the polling routine at this point, since Checking calls it.
    StopChecking();
    StopListening();
}

void ReachableReveal::StopListening() {
    // A freshly built action removes the one added in Start, which relies on actions of the same
    // object and method comparing equal.
    const Action<> changed(this, &ReachableReveal::OnChanged);
    if (gameController) gameController->onWalkingEnabled.RemoveListener(changed);
    if (cameraController) cameraController->arrived.RemoveListener(changed);
}

ENGINE_REGISTER(RevealLink) {
    type.Field("linked", &RevealLink::linked).Tooltip("Switched on when the object beside it is revealed");
}

ENGINE_REGISTER(ReachableReveal) {
    type.Field("targetPosition", &ReachableReveal::targetPosition)
        .RuntimeState()
        .Field("character", &ReachableReveal::character)
        .RuntimeState()
        .Field("characterRouteFinder", &ReachableReveal::characterRouteFinder)
        .RuntimeState()
        .Field("behaviour", &ReachableReveal::behaviour)
        .RuntimeState()
        .Field("cameraController", &ReachableReveal::cameraController)
        .RuntimeState()
        .Field("recheckOnce", &ReachableReveal::recheckOnce)
        .Field("revealed", &ReachableReveal::revealed)
        .RuntimeState()
        .Method("OnChanged", &ReachableReveal::OnChanged);
}

}  // namespace game
