/*
 * Steers the companion from three sources: the player's start and stop events, the game
 * controller's lock and unlock events, and one coroutine that re-targets at intervals. Subscribing
 * needs the references that Start looks up, so it happens at the end of Start or, when the
 * component starts disabled, at a later enable. The handlers stop the running coroutine before
 * they move the companion or start another, so two loops don't compete for the same walker. From a
 * lock until the delayed resume, resumePending_ makes the player's events do nothing here.
 */
#include "game/walkers/CompanionFollower.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

void CompanionFollower::Start() {
    ownWalker = Ref(GetComponent<MoveOnSpline>());
    player = Ref(FindPlayerWalker());
    gameController = Ref(GameController::Instance());
    if (startDisabled)
        set_enabled(false);
    else
        Subscribe();
}

void CompanionFollower::OnEnable() {
    // The first enable comes before Start, when nothing is known yet.
    Subscribe();
}

// Start and OnEnable both call this, so subscribed_ keeps the listeners from being added twice and
// tells OnDisable whether there are any to remove. Following begins at once, because the player
// may already be walking and its started event would then not come.
void CompanionFollower::Subscribe() {
    if (!player || !ownWalker || subscribed_) return;
    subscribed_ = true;
    if (gameController) {
        gameController->onWalkingDisabled.AddListener(Action<>(this, &CompanionFollower::OnWalkingDisabled));
        gameController->onWalkingEnabled.AddListener(Action<>(this, &CompanionFollower::OnWalkingEnabled));
    }
    player->started.AddListener(Action<>(this, &CompanionFollower::OnPlayerStarted));
    player->stopped.AddListener(Action<>(this, &CompanionFollower::OnPlayerStopped));
    StopFollowing();
    followRoutine_ = StartCoroutine(FollowPlayer());
}

void CompanionFollower::OnDisable() {
    StopFollowing();
    CancelInvoke(kResumeMethod);
    // The delayed call that would clear this flag has just been cancelled; left set, it would make
    // the companion ignore the player after the next enable.
    resumePending_ = false;
    if (!subscribed_) return;
    subscribed_ = false;
    if (gameController) {
        gameController->onWalkingDisabled.RemoveListener(Action<>(this, &CompanionFollower::OnWalkingDisabled));
        gameController->onWalkingEnabled.RemoveListener(Action<>(this, &CompanionFollower::OnWalkingEnabled));
    }
    if (player) {
        player->started.RemoveListener(Action<>(this, &CompanionFollower::OnPlayerStarted));
        player->stopped.RemoveListener(Action<>(this, &CompanionFollower::OnPlayerStopped));
    }
}

void CompanionFollower::StopFollowing() {
    if (followRoutine_) StopCoroutine(followRoutine_);
    followRoutine_ = Coroutine();
}

// The follow point is worked out in distance and then turned back into a spline parameter, because
// followDistance is a length. With the player at distance 10 and followDistance 2, the goal is 8
// when its direction is 1, otherwise 12.
void CompanionFollower::MoveToFollowPoint() {
    if (!player || !ownWalker) return;
    Spline* spline = player->Spline();
    if (!spline) return;
    const float d = spline->ParameterToDistance(player->Parameter());
    const float goal = player->GetDirection() == 1 ? d - followDistance : d + followDistance;
    float p = spline->DistanceToParameter(goal);
    // Beyond the path's usable part the walker would walk in place for good.
    if (auto* section = spline->GetComponent<Intersector>()) {
        // The range may run either way, while std::clamp needs its lower bound first: with a range
        // of 0.8 to 0.2, a p of 0.9 becomes 0.8.
        const Vector2 range = section->GetParameterRange();
        p = std::clamp(p, std::min(range.x, range.y), std::max(range.x, range.y));
    }
    ownWalker->MoveTo(SplinePosition(spline, p), true);
}

IEnumerator CompanionFollower::FollowPlayer() {
    while (true) {
        // Read before the move, so the pass that finds the player standing still moves the
        // companion once and then ends the loop.
        const bool walking = player && player->IsWalking();
        MoveToFollowPoint();
        if (!walking) break;
        co_await WaitForSeconds(kFollowInterval);
    }
    followRoutine_ = Coroutine();
}

void CompanionFollower::OnPlayerStarted() {
    if (!player || !player->IsWalking() || !isActiveAndEnabled() || resumePending_) return;
    StopFollowing();
    followRoutine_ = StartCoroutine(FollowPlayer());
}

void CompanionFollower::OnPlayerStopped() {
    StopFollowing();
    // A player switched off (the level going) leaves its companion standing.
    if (resumePending_ || !player || !player->isActiveAndEnabled()) return;
    MoveToFollowPoint();
}

void CompanionFollower::OnWalkingDisabled() {
    // A re-target still due would send the companion off during the lock.
    // From the lock until the delayed resume the player's moves are not
    // followed: the player walks on as soon as walking is back, the companion
    // only after its delay (whichever hears the unlock first).
    StopFollowing();
    // A lock that falls within the delay of an earlier unlock drops that resume. With a delay of 2
    // seconds, an unlock at 0, a lock at 1 and an unlock at 5 lead to following at 7.
    CancelInvoke(kResumeMethod);
    resumePending_ = true;
    if (ownWalker) ownWalker->Stop();
}

void CompanionFollower::OnWalkingEnabled() { Invoke(kResumeMethod, resumeDelay); }

void CompanionFollower::ResumeFollowing() {
    resumePending_ = false;
    if (!isActiveAndEnabled()) return;
    StopFollowing();
    followRoutine_ = StartCoroutine(FollowPlayer());
}

ENGINE_REGISTER(CompanionFollower) {
    type.Require<MoveOnSpline>()
        .Field("resumeDelay", &CompanionFollower::resumeDelay)
        .Field("followDistance", &CompanionFollower::followDistance)
        .Field("startDisabled", &CompanionFollower::startDisabled)
        .Field("ownWalker", &CompanionFollower::ownWalker)
        .RuntimeState()
        .Field("player", &CompanionFollower::player)
        .RuntimeState()
        .Field("gameController", &CompanionFollower::gameController)
        .RuntimeState()
        .Method("MoveToFollowPoint", &CompanionFollower::MoveToFollowPoint)
        .Method("OnPlayerStarted", &CompanionFollower::OnPlayerStarted)
        .Method("OnPlayerStopped", &CompanionFollower::OnPlayerStopped)
        .Method("OnWalkingDisabled", &CompanionFollower::OnWalkingDisabled)
        .Method("OnWalkingEnabled", &CompanionFollower::OnWalkingEnabled)
        .Method("ResumeFollowing", &CompanionFollower::ResumeFollowing);
}

}  // namespace game
