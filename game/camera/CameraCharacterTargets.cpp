/*
 * Waits for a walker in the zone to stop, then sends the camera to the shot on the far side and
 * the player's character after it. OnTriggerEnter stores the walker, its collider and where it
 * came in; Update picks the side from that and calls MoveCamera, which schedules
 * MoveCharacterToTarget and arms OnCameraArrived. Zones are tied together by the game controller's
 * onCharacterTargetChanged event: an entry into one clears the pending walker of the others that
 * listen.
 */
#include "game/camera/CameraCharacterTargets.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/RouteFinder.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

void CameraCharacterTargets::Start() {
    ClearPending();
    if (GameController* game = GameController::Instance()) {
        game->onCharacterTargetChanged.AddListener(Action<>(this, &CameraCharacterTargets::ClearPending));
        game->onPlayerChanged.AddListener(Action<>(this, &CameraCharacterTargets::RefreshCharacter));
    }
    RefreshCharacter();
    mainCamera = engine::Ref(Camera::main());
    controller = engine::Ref(mainCamera ? mainCamera->GetComponent<CameraController>() : nullptr);
    if (controller) controller->arrived.AddListener(Action<>(this, &CameraCharacterTargets::OnCameraArrived));
    // Decided once: a leftCameraTarget assigned after Start is not used for choosing a side.
    hasLeftPair = static_cast<bool>(leftCameraTarget);
}

Component* CameraCharacterTargets::WalkerOf(const Collider* collider) {
    if (!IsAlive(collider)) return nullptr;
    // Looked up by interface, then cast across to Component, because pendingWalker is a Ref to a
    // component; PendingWalker casts back. A collider without a walker gives null.
    return dynamic_cast<Component*>(collider->gameObject()->GetComponent<IAnimatedWalker>());
}

IAnimatedWalker* CameraCharacterTargets::PendingWalker() const {
    return dynamic_cast<IAnimatedWalker*>(pendingWalker.get());
}

void CameraCharacterTargets::OnTriggerEnter(Collider* other) {
    // Every zone forgets its walker, this one too: the newest zone holds it.
    if (GameController* game = GameController::Instance())
        game->onCharacterTargetChanged.Invoke();
    else
        ClearPending();
    // Must follow the event, since this zone's own ClearPending listens to it and would wipe the
    // new walker. A collider without a walker stores null here, so its entry also drops the walker
    // that was waiting.
    pendingWalker = engine::Ref(WalkerOf(other));
    pendingCollider = engine::Ref(other);
    entryPosition = other->transform()->position();
}

void CameraCharacterTargets::OnTriggerExit(Collider* other) {
    // Only the exit of the pending walker itself counts; another object leaving the zone changes
    // nothing.
    if (forgetOnExit && pendingWalker && WalkerOf(other) == pendingWalker.get()) pendingWalker = nullptr;
}

void CameraCharacterTargets::Update() {
    IAnimatedWalker* walker = PendingWalker();
    if (!walker || !mainCamera) return;
    if (walker->IsWalking() && !ignoreWalking) {
        // A collider switched off sends no exit: treat that as leaving.
        Collider* collider = pendingCollider.get();
        // With the collider gone the walker is dropped whatever forgetOnExit says; a collider that
        // is merely switched off goes through OnTriggerExit, which respects that flag.
        if (!collider)
            pendingWalker = nullptr;
        else if (!collider->isActiveAndEnabled())
            OnTriggerExit(collider);
        return;
    }
    Transform* characterGoal = rightCharacterGoal.get();
    Transform* cameraTarget = rightCameraTarget.get();
    if (hasLeftPair) {
        const Vector3 zone = transform()->position();
        // The side of entry decides, not the place where the walker stopped. With the zone at x =
        // 4, an entry at x = 5 takes the left pair and one at x = 3 the right pair; an entry at
        // exactly 4 counts as the first side. Without a left pair the right one serves both
        // directions.
        const bool fromSecondSide = horizontal ? entryPosition.x > zone.x : entryPosition.y > zone.y;
        if (fromSecondSide) {
            characterGoal = leftCharacterGoal.get();
            cameraTarget = leftCameraTarget.get();
        }
    }
    chosenCharacterTarget = engine::Ref(characterGoal);
    chosenCameraTarget = engine::Ref(cameraTarget);
    // The walker stays pending when the chosen side has no camera target, so the choice is made
    // again on the next frame.
    if (!cameraTarget) return;
    MoveCamera(cameraTarget);
    // One attempt for each entry: the walker is forgotten even if the camera did not move, and has
    // to enter again. Otherwise a standing character would start the move anew every frame.
    pendingWalker = nullptr;
}

void CameraCharacterTargets::MoveCamera(Transform* cameraTarget) {
    if (!controller) return;
    // MoveTo answers whether the camera is moving after the call. On false, as when it already
    // stands at the shot, there is no arrival to wait for and the character is not sent.
    if (!controller->MoveTo(cameraTarget)) return;
    awaitingArrival = true;
    onCameraMove.Invoke();
    // The name has to match the one registered at the end of this file.
    if (chosenCharacterTarget) Invoke("MoveCharacterToTarget", characterDelay);
}

void CameraCharacterTargets::MoveCharacterToTarget() {
    MoveOnSpline* walker = characterWalker.get();
    Transform* goal = chosenCharacterTarget.get();
    if (!walker || !goal) {
        DebugLogger::LogWarning("CameraCharacterTargets has no character or goal to send it to", this);
        return;
    }
    RouteFinder* finder = walker->routeFinder.get();
    const bool keptOnScreen = finder && finder->keepOnScreen;
    // Lifted only for this request and put back below, so that other moves of the character keep
    // the finder's own setting.
    if (finder) finder->keepOnScreen = false;
    auto* place = goal->GetComponent<SplineAttachedObject>();
    // A goal with an active place on a spline is used directly. Any other goal goes through the
    // main camera as a screen point; without a camera the character stays where it is.
    if (place && place->isActiveAndEnabled() && place->Spline()) {
        walker->MoveTo(*place, true);
    } else if (Camera* camera = Camera::main()) {
        const Vector3 screen = camera->WorldToScreenPoint(goal->position());
        walker->MoveToScreenPoint(Vector2(screen.x, screen.y), true);
    }
    if (finder) finder->keepOnScreen = keptOnScreen;
}

void CameraCharacterTargets::OnCameraArrived() {
    // The controller announces arrivals of moves started elsewhere too, such as those of other
    // zones; the flag lets through only one that follows a move of this zone.
    if (!awaitingArrival) return;
    // Left is tested first, so if both sides share one target only onArrivedLeft is raised.
    if (chosenCameraTarget.get() == leftCameraTarget.get())
        onArrivedLeft.Invoke();
    else if (chosenCameraTarget.get() == rightCameraTarget.get())
        onArrivedRight.Invoke();
    awaitingArrival = false;
}

void CameraCharacterTargets::DefaultCharacterTargets() {
    // Looks at direct children only. A name that is not found leaves its goal as it was, and of
    // several children with the same name the last one wins.
    for (int i = 0; i < transform()->childCount(); ++i) {
        Transform* child = transform()->GetChild(i);
        if (child->name() == kLeftGoalName)
            leftCharacterGoal = engine::Ref(child);
        else if (child->name() == kRightGoalName)
            rightCharacterGoal = engine::Ref(child);
    }
}

void CameraCharacterTargets::ClearPending() { pendingWalker = nullptr; }

void CameraCharacterTargets::RefreshCharacter() { characterWalker = engine::Ref(FindPlayerWalker()); }

ENGINE_REGISTER(CameraCharacterTargets) {
    type.Field("horizontal", &CameraCharacterTargets::horizontal)
        .Field("hasLeftPair", &CameraCharacterTargets::hasLeftPair)
        .RuntimeState()
        .Field("ignoreWalking", &CameraCharacterTargets::ignoreWalking)
        .Field("forgetOnExit", &CameraCharacterTargets::forgetOnExit)
        .Field("rightCameraTarget", &CameraCharacterTargets::rightCameraTarget)
        .FormerNames({"rightTarget"})
        .Field("leftCameraTarget", &CameraCharacterTargets::leftCameraTarget)
        .FormerNames({"leftTarget"})
        .Field("characterDelay", &CameraCharacterTargets::characterDelay)
        .Field("defaultCharacterTargetsButton", &CameraCharacterTargets::defaultCharacterTargetsButton)
        .Button("DefaultCharacterTargets", "Set default character targets")
        .Field("rightCharacterGoal", &CameraCharacterTargets::rightCharacterGoal)
        .FormerNames({"rightCharacterTarget"})
        .Field("leftCharacterGoal", &CameraCharacterTargets::leftCharacterGoal)
        .FormerNames({"leftCharacterTarget"})
        .Field("onCameraMove", &CameraCharacterTargets::onCameraMove)
        .Field("onArrivedRight", &CameraCharacterTargets::onArrivedRight)
        .Field("onArrivedLeft", &CameraCharacterTargets::onArrivedLeft)
        .Method("DefaultCharacterTargets", &CameraCharacterTargets::DefaultCharacterTargets)
        .Method("MoveCharacterToTarget", &CameraCharacterTargets::MoveCharacterToTarget)
        .Method("ClearPending", &CameraCharacterTargets::ClearPending)
        .Method("RefreshCharacter", &CameraCharacterTargets::RefreshCharacter);
}

}  // namespace game
