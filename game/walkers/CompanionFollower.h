// A second walker that keeps the player's character company: it walks to a
// point a fixed distance behind the player along the player's spline, again
// three times a second while the player walks and once more when it stops.
// While walking is locked it stands; once walking is allowed again it waits
// its resume delay before it follows on.
#pragma once

#include "engine/core/Coroutine.h"
#include "game/framework/Common.h"
#include "game/framework/GameController.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class CompanionFollower : public MonoBehaviour {
    ENGINE_OBJECT(CompanionFollower, MonoBehaviour)
public:
    // The name of the delayed call that follows on after a lock.
    static constexpr const char* kResumeMethod = "ResumeFollowing";
    // Seconds between re-targets while the player walks.
    static constexpr float kFollowInterval = 0.33f;

    // Seconds between walking being allowed again and following on.
    float resumeDelay = 2.0f;
    // Distance along the player's spline behind the player.
    float followDistance = 2.0f;
    // The component switches itself off at Start; a scene event enables it.
    bool startDisabled = true;
    Ref<MoveOnSpline> ownWalker;
    // The path walker of the object tagged as the player.
    Ref<MoveOnSpline> player;
    Ref<GameController> gameController;

    // Walks to the point behind the player.
    void MoveToFollowPoint();
    void OnPlayerStarted();
    void OnPlayerStopped();
    // Stops the companion and its following until walking is back.
    void OnWalkingDisabled();
    // Follows on after the resume delay; the player's moves until then are
    // not followed.
    void OnWalkingEnabled();
    // The delayed call after a lock: follows on as when the player started.
    void ResumeFollowing();
    IEnumerator FollowPlayer();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void StopFollowing();

    Coroutine followRoutine_;
    bool subscribed_ = false;
    // Walking was locked and the delayed resume has not run yet.
    bool resumePending_ = false;
};

}  // namespace game
