// Walks a path walker through a list of targets, one target per command, for
// scene events that move a walker without a tap. The sequence listens to the
// walk it sent only: a pause for a walking lock keeps the listeners, a real
// stop or the next command drops them.
#pragma once

#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Event.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class WaypointSequence : public MonoBehaviour {
    ENGINE_OBJECT(WaypointSequence, MonoBehaviour)
public:
    std::vector<Ref<Transform>> targets;
    Ref<MoveOnSpline> mover;
    // A command while the mover walks is ignored and not remembered.
    bool ignoreWhileMoving = true;
    // A walk that stops before its target is sent there again.
    bool restartIfStopped = false;
    bool loop = false;
    // Stay on the mover's spline and only walk to the closest parameter.
    bool sameSplineOnly = false;
    // Passed to the mover's commands.
    bool sendCantReach = true;
    // Whether the latest command started a walk.
    bool commandAccepted = false;
    Event<> reachedTarget;
    // The next target to go to.
    int currentIndex = 0;

    // The command for scene events.
    void Move() { GoToCurrentTarget(); }
    // Sends the mover to the current target and moves on to the next one
    // when it went (a missing target is skipped). Without a mover nothing
    // happens and a warning is logged.
    void GoToCurrentTarget();
    bool MoveToTransform(Transform* target);
    bool MoveToSplinePosition(const ISplinePosition* target);
    void ResetSequence() { currentIndex = 0; }

    void OnDestroy() override { StopListening(); }

private:
    // The mover may refuse the command without walking.
    bool MayCommand() const;
    void Listen();
    void StopListening();
    void OnMoverReached();
    void OnMoverStopped();

    Ref<MoveOnSpline> listenedMover_;
};

// An animator state that sends the sequence on its animator's object to its
// current target when the state is entered.
class WaypointSequenceState : public StateMachineBehaviour {
    ENGINE_OBJECT(WaypointSequenceState, StateMachineBehaviour)
public:
    Ref<WaypointSequence> sequence;

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    // Takes the sequence from a new animator's object.
    void SetAnimator(Animator* animator);

    Ref<Animator> animator_;
};

}  // namespace game
