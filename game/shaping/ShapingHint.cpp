/*
 * Runs the hint as a chain of delayed calls and coroutines: SchedulePlay invokes PlayHint by name,
 * PlayHint starts Play, and Play schedules the next round as it ends. A second coroutine,
 * GiveUpTimer, runs beside it while walking is disabled and breaks the chain by setting finished,
 * which PlayHint checks before it starts anything. Both coroutines keep their handle in a member,
 * so that either can be stopped and restarted without a second copy running. Start has to find the
 * hill, the animator and the player before the first play is scheduled.
 */
#include "game/shaping/ShapingHint.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/shaping/ShapeableHill.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

// The walker is held as a Component, so the interface is cast out at each use; the result is null
// when no walker is set.
IPathWalker* ShapingHint::Walker() const { return dynamic_cast<IPathWalker*>(walker.get()); }

void ShapingHint::Start() {
    hill = Ref(GetComponent<ShapeableHill>());
    animator = Ref(GetComponent<engine::Animator>());
    if (!hill) throw NullReferenceError(GameUtil::Describe(this) + ": no shapeable hill on the object");
    if (!animator) throw NullReferenceError(GameUtil::Describe(this) + ": no animator on the object");
    if (GameController* controller = GameController::Instance()) {
        controller_ = Ref(controller);
        controller->onWalkingDisabled.AddListener(Action<>(this, &ShapingHint::StartGiveUpTimer));
        controller->onWalkingEnabled.AddListener(Action<>(this, &ShapingHint::StopGiveUpTimer));
    }
    // Play switches the animator on for one play at a time; it starts off so that nothing animates
    // before the first delay has passed.
    animator->set_enabled(false);
    GameObject* player = GameObject::FindWithTag(kPlayerTag);
    if (!player) throw NullReferenceError(GameUtil::Describe(this) + ": no object tagged " + kPlayerTag);
    walker = Ref(dynamic_cast<Component*>(player->GetComponent<IPathWalker>()));
    IPathWalker* pathWalker = Walker();
    if (!pathWalker) throw NullReferenceError(GameUtil::Describe(this) + ": the player has no path walker");
    pathWalker->SplineChangedEvent().AddListener(Action<>(this, &ShapingHint::UnhighlightHill));
    if (Transform* hint = transform()->Find(kHintChildName))
        if (Transform* handChild = hint->Find(kHandChildName)) hand = Ref(handChild);
    SchedulePlay(replayDelay);
}

void ShapingHint::OnDestroy() {
    // The controller and the walker outlive the hint in a scene tear-down.
    if (GameController* controller = controller_.get()) {
        controller->onWalkingDisabled.RemoveListener(Action<>(this, &ShapingHint::StartGiveUpTimer));
        controller->onWalkingEnabled.RemoveListener(Action<>(this, &ShapingHint::StopGiveUpTimer));
    }
    if (IPathWalker* pathWalker = Walker())
        pathWalker->SplineChangedEvent().RemoveListener(Action<>(this, &ShapingHint::UnhighlightHill));
}

void ShapingHint::SchedulePlay(float delay) {
    CancelInvoke(kPlayHintMethod);
    Invoke(kPlayHintMethod, delay);
}

void ShapingHint::PlayHint() {
    if (finished) return;
    if (controller_ && controller_->IsWalkingLocked()) {
        // A held-back attempt only reschedules itself. It leaves playCount alone, so waiting does
        // not bring the second animation nearer.
        SchedulePlay(kLockedRetryDelay);
        return;
    }
    if (handRoutine) StopCoroutine(handRoutine);
    handRoutine = StartCoroutine(Play());
}

IEnumerator ShapingHint::Play() {
    if (finished) co_return;
    // The hand went with the previous play's end.
    if (hand) hand->parent()->gameObject()->SetActive(true);
    if (animator) {
        animator->set_enabled(true);
        // With maxPlays at 2, playCount reaches 2 at the end of the second play, so the third play
        // is the first to use kSecondTrigger.
        animator->SetTrigger(maxPlaysReached ? kSecondTrigger : kFirstTrigger);
    }
    // The animator needs a frame to act on the trigger; read at once, the length would belong to
    // the state before it.
    co_yield nullptr;
    const float length = animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    co_await WaitForSeconds(length + kPlayTail);
    HideHand();
    ++playCount;
    if (playCount >= maxPlays) maxPlaysReached = true;
    SchedulePlay(replayDelay);
    handRoutine = Coroutine();
}

void ShapingHint::StartGiveUpTimer() {
    if (timerRoutine) StopCoroutine(timerRoutine);
    timerRoutine = StartCoroutine(GiveUpTimer());
}

void ShapingHint::StopGiveUpTimer() {
    if (timerRoutine) StopCoroutine(timerRoutine);
    timerRoutine = Coroutine();
}

IEnumerator ShapingHint::GiveUpTimer() {
    // The sum is local, so each start counts from zero and shaping cut short by StopGiveUpTimer is
    // not carried over. With idleDelay at 0.5 and frames of 0.25 s, the first pass reaches 0.25
    // and yields, the second reaches 0.5 and leaves the loop.
    float elapsed = 0.0f;
    for (;;) {
        elapsed += Time::deltaTime();
        if (elapsed >= idleDelay) break;
        co_yield nullptr;
    }
    // A PlayHint call may still be pending. It is not cancelled here, but returns as soon as it
    // sees this flag.
    finished = true;
    if (handRoutine) StopCoroutine(handRoutine);
    handRoutine = Coroutine();
    HighlightHill();
    // The stopped Play no longer reaches its own HideHand, so the hand has to be hidden here.
    HideHand();
    timerRoutine = Coroutine();
}

void ShapingHint::HighlightHill() {
    if (hill) hill->StartHighlight();
}

void ShapingHint::UnhighlightHill() {
    if (hill) hill->StopHighlight();
}

void ShapingHint::HideHand() {
    if (animator) animator->set_enabled(false);
    if (hand && hand->parent()) hand->parent()->gameObject()->SetActive(false);
}

ShapeableHill* ShapingHint::GetHillUnderPlayer() const {
    const auto* attached = dynamic_cast<const SplineAttachedObject*>(walker.get());
    Spline* spline = attached ? attached->Spline() : nullptr;
    return spline ? spline->GetComponent<ShapeableHill>() : nullptr;
}

// PlayHint must be registered under the same text as kPlayHintMethod, because Invoke and
// CancelInvoke are given that name.
ENGINE_REGISTER(ShapingHint) {
    type.Field("idleDelay", &ShapingHint::idleDelay)
        .Field("maxPlays", &ShapingHint::maxPlays)
        .Field("replayDelay", &ShapingHint::replayDelay)
        .Field("hill", &ShapingHint::hill)
        .RuntimeState()
        .Field("animator", &ShapingHint::animator)
        .RuntimeState()
        .Field("walker", &ShapingHint::walker)
        .RuntimeState()
        .Field("finished", &ShapingHint::finished)
        .RuntimeState()
        .Field("maxPlaysReached", &ShapingHint::maxPlaysReached)
        .RuntimeState()
        .Field("hand", &ShapingHint::hand)
        .RuntimeState()
        .Field("playCount", &ShapingHint::playCount)
        .RuntimeState()
        .Method("PlayHint", &ShapingHint::PlayHint)
        .Method("StartGiveUpTimer", &ShapingHint::StartGiveUpTimer)
        .Method("StopGiveUpTimer", &ShapingHint::StopGiveUpTimer)
        .Method("Finish", &ShapingHint::Finish)
        .Method("HighlightHill", &ShapingHint::HighlightHill)
        .Method("UnhighlightHill", &ShapingHint::UnhighlightHill)
        .Method("HideHand", &ShapingHint::HideHand);
}

}  // namespace game
