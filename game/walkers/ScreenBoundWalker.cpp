/*
 * Turns a walker back near the screen edges and runs its greeting of the player as a small state
 * machine. Trigger contact leads to StartGreeting, which stops both walkers and listens for the
 * player's next start; that start begins a wait, and the end of the wait clears the greeting,
 * turns the walker and sends it on. greeting and waitRoutine hold the state, and WalkOn refuses to
 * move while greeting is set.
 */
#include "game/walkers/ScreenBoundWalker.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/tween/TweenManager.h"
#include "game/walkers/CharacterMover.h"

namespace game {

void ScreenBoundWalker::Start() {
    player = Ref<MoveOnSpline>(FindObjectOfType<CharacterMover>());
    greetSettings = TweenSettings();
    greetSettings.AddUniformScale(false, kGreetScale).SetIterations(-1, LoopMode::PingPong);
    FacingWalker::Start();
}

void ScreenBoundWalker::Update() {
    FacingWalker::Update();
    const Camera* camera = Camera::main();
    if (!camera) return;
    const float x = camera->WorldToViewportPoint(transform()->position()).x;
    const int dir = GetRouteDirection();
    // The direction is tested too, so the walker turns once: at x 0.04 heading -1 it turns to 1,
    // and the next frame, still inside the margin, leaves it alone.
    if ((x <= kScreenMargin && dir < 0) || (x >= 1.0f - kScreenMargin && dir >= 1)) {
        Stop();
        SetDirection(-dir);
        WalkOn();
    }
}

void ScreenBoundWalker::OnTriggerEnter(Collider* other) {
    if (!other || !other->CompareTag(playerTag)) return;
    // A pending wait is cancelled first, or it would end during the new meeting and turn the
    // walker away.
    const bool wasWaiting = StopWait();
    if (!player || player->GetDirection() == GetRouteDirection()) return;
    // Met again during the wait: greeted afresh, so the player is stopped
    // once more.
    if (wasWaiting) StopGreeting();
    StartGreeting();
}

void ScreenBoundWalker::OnTriggerExit(Collider* other) {
    if (!other || !other->CompareTag(playerTag) || greeting) return;
    if (!player || player->GetDirection() != GetRouteDirection()) return;
    // When both go the same way the greeting comes as contact ends, and the walker first turns
    // against the shared direction.
    SetDirection(-GetRouteDirection());
    StartGreeting();
}

void ScreenBoundWalker::StartGreeting() {
    if (greeting) return;
    if (player) player->Stop();
    Stop();
    if (Transform* child = transform()->Find(greetChildName))
        greetTween = TweenManager::To(child, kGreetPulseTime, greetSettings);
    if (player) player->started.AddListener(Action<>(this, &ScreenBoundWalker::StartWaitThenWalkOn));
    greeting = true;
}

void ScreenBoundWalker::StopGreeting() {
    if (!greeting) return;
    greeting = false;
    // Built from the same object and method as the one added in StartGreeting, which is how the
    // listener is found again.
    if (player) player->started.RemoveListener(Action<>(this, &ScreenBoundWalker::StartWaitThenWalkOn));
    if (!greetTween) return;
    // Finishing an endless tween does nothing: the scale is put back by hand.
    greetTween->Finish();
    if (Transform* child = transform()->Find(greetChildName)) child->set_localScale(Vector3::one());
    greetTween->Destroy();
    greetTween.reset();
}

void ScreenBoundWalker::StartWaitThenWalkOn() {
    if (waitRoutine && !waitRoutine.isDone()) return;
    waitRoutine = StartCoroutine(WaitThenWalkOn());
}

IEnumerator ScreenBoundWalker::WaitThenWalkOn() {
    co_await WaitForSeconds(waitTime);
    // The greeting must be over before WalkOn is called, since WalkOn returns false while it
    // lasts.
    StopGreeting();
    waitRoutine = Coroutine();
    SetDirection(-facing);
    WalkOn();
}

bool ScreenBoundWalker::StopWait() {
    // Read before the handle is cleared, as the caller needs to know whether a wait was cut short.
    const bool running = waitRoutine && !waitRoutine.isDone();
    if (waitRoutine) StopCoroutine(waitRoutine);
    waitRoutine = Coroutine();
    return running;
}

bool ScreenBoundWalker::WalkOn() {
    if (greeting) return false;
    if (walkTarget) {
        // Removing before adding keeps a single listener however often WalkOn runs. If no walk to
        // the target can start, none is left and the base walk takes over.
        reached.RemoveListener(Action<>(this, &ScreenBoundWalker::OnTargetReached));
        if (MoveTo(*walkTarget, true)) {
            reached.AddListener(Action<>(this, &ScreenBoundWalker::OnTargetReached));
            return true;
        }
    }
    return FacingWalker::WalkOn();
}

void ScreenBoundWalker::OnTargetReached() {
    reached.RemoveListener(Action<>(this, &ScreenBoundWalker::OnTargetReached));
    Stop();
}

void ScreenBoundWalker::OnWalkingDisabled() {
    // Stops made for a greeting must not set off the base class's reaction to a halted walk.
    if (!greeting) FacingWalker::OnWalkingDisabled();
}

void ScreenBoundWalker::StopWalking() {
    // Also takes the listener off the player, so its next start no longer begins a wait here.
    StopGreeting();
    FacingWalker::StopWalking();
}

ENGINE_REGISTER(ScreenBoundWalker) {
    type.Field("waitTime", &ScreenBoundWalker::waitTime)
        .Field("walkTarget", &ScreenBoundWalker::walkTarget)
        .Field("playerTag", &ScreenBoundWalker::playerTag)
        .Field("greetChildName", &ScreenBoundWalker::greetChildName)
        .Tooltip("The child that pulses while the walker greets the player")
        .Field("player", &ScreenBoundWalker::player)
        .RuntimeState()
        .Field("greeting", &ScreenBoundWalker::greeting)
        .RuntimeState()
        .Method("StartGreeting", &ScreenBoundWalker::StartGreeting)
        .Method("StopGreeting", &ScreenBoundWalker::StopGreeting)
        .Method("StartWaitThenWalkOn", &ScreenBoundWalker::StartWaitThenWalkOn);
}

}  // namespace game
