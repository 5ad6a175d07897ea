/*
 * Sends a mover through a list of targets, one per command. GoToCurrentTarget picks the target,
 * lets one of the two move methods issue the command and registers for the mover's reached and
 * stopped events once it is accepted. Those events end the listening and then raise reachedTarget
 * or, with restartIfStopped, step the index back and send the mover again. While a walk is under
 * way currentIndex already names the target after it. WaypointSequenceState gives the same command
 * when its animator state is entered.
 */
#include "game/walkers/WaypointSequence.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/Spline.h"

namespace game {

namespace {

// The closest-point search on the mover's spline: rounds, range and step.
constexpr int kClosestRounds = 3;
constexpr float kClosestStep = 0.01f;

}  // namespace

void WaypointSequence::GoToCurrentTarget() {
    commandAccepted = false;
    if (!mover) {
        DebugLogger::LogWarning("WaypointSequence has no mover to send", this);
        return;
    }
    const int count = static_cast<int>(targets.size());
    // Without loop the index comes to rest at the size of the list, so later commands end here
    // with commandAccepted false until the index is reset. An empty list ends here too, which
    // keeps the modulo below from dividing by zero.
    if (currentIndex < 0 || currentIndex >= count) return;
    if (Transform* target = targets[currentIndex].get()) {
        const auto* place = target->GetComponent<ISplinePosition>();
        commandAccepted = place && place->Spline() ? MoveToSplinePosition(place) : MoveToTransform(target);
        // A refused command leaves the index alone, so the next one tries the same target again.
        if (!commandAccepted) return;
        Listen();
    }
    // Also reached for a missing target: with A, null, B and index 1, this command only moves the
    // index to 2 and the next one walks to B.
    currentIndex += 1;
    if (loop) currentIndex %= count;
}

// Both move methods ask this before they drop the listeners, so a command ignored during a walk
// leaves that walk's events connected.
bool WaypointSequence::MayCommand() const { return mover && !(ignoreWhileMoving && mover->IsWalking()); }

bool WaypointSequence::MoveToSplinePosition(const ISplinePosition* target) {
    if (!target || !target->Spline() || !MayCommand()) return false;
    // The command stops the walk in progress: that stop is not ours to answer.
    StopListening();
    return mover->MoveTo(*target, sendCantReach);
}

bool WaypointSequence::MoveToTransform(Transform* target) {
    if (!IsAlive(target) || !MayCommand()) return false;
    if (sameSplineOnly) {
        game::Spline* spline = mover->Spline();
        if (!spline) return false;
        // Turns the target's world position into the closest parameter between 0 and 1 on the
        // mover's present spline, so the target itself need not lie on it.
        const float parameter =
            spline->GetClosestPointParam(target->position(), kClosestRounds, 0.0f, 1.0f, kClosestStep);
        StopListening();
        return mover->MoveToParameter(parameter, sendCantReach);
    }
    Camera* camera = Camera::main();
    if (!camera) {
        DebugLogger::LogWarning("WaypointSequence needs a main camera to send the mover to a point", this);
        return false;
    }
    // The mover takes a screen point, as for a tap, so the target is projected through the main
    // camera and its depth is dropped.
    const Vector3 screen = camera->WorldToScreenPoint(target->position());
    StopListening();
    return mover->MoveToScreenPoint(Vector2(screen.x, screen.y), sendCantReach);
}

void WaypointSequence::Listen() {
    // Remembers which object holds the listeners: mover is a public field and may name another one
    // by the time they are removed.
    listenedMover_ = mover;
    mover->reached.AddListener(Action<>(this, &WaypointSequence::OnMoverReached));
    mover->stopped.AddListener(Action<>(this, &WaypointSequence::OnMoverStopped));
}

void WaypointSequence::StopListening() {
    MoveOnSpline* listened = listenedMover_.get();
    listenedMover_ = nullptr;
    if (!listened) return;
    listened->reached.RemoveListener(Action<>(this, &WaypointSequence::OnMoverReached));
    listened->stopped.RemoveListener(Action<>(this, &WaypointSequence::OnMoverStopped));
}

void WaypointSequence::OnMoverReached() {
    // Comes before the event, because a reachedTarget listener may call Move, and the listeners of
    // that new walk must not be removed afterwards.
    StopListening();
    reachedTarget.Invoke();
}

void WaypointSequence::OnMoverStopped() {
    MoveOnSpline* listened = listenedMover_.get();
    // A walker that pauses for a walking lock remembers its target and walks
    // on later: the walk is not over. One that walks again was sent on from
    // a reached listener (reached comes before the stop of the same end):
    // that stop belongs to the walk before.
    if (listened && (listened->keepRememberedTarget || listened->IsWalking())) return;
    StopListening();
    if (!restartIfStopped) return;
    const int count = static_cast<int>(targets.size());
    if (count == 0) return;
    // The index has already moved past the interrupted target, so it goes back by one. With three
    // looping targets, a stop on the way to the last one finds index 0 and returns to 2.
    currentIndex = currentIndex > 0 ? currentIndex - 1 : count - 1;
    GoToCurrentTarget();
}

void WaypointSequenceState::SetAnimator(Animator* animator) {
    // The component lookup runs only when the animator changes; entering the state again with the
    // same one reuses the stored sequence.
    if (animator == animator_.get()) return;
    animator_ = engine::Ref(animator);
    sequence = engine::Ref(animator ? animator->GetComponent<WaypointSequence>() : nullptr);
}

void WaypointSequenceState::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    SetAnimator(animator);
    if (sequence) sequence->GoToCurrentTarget();
}

void WaypointSequenceState::OnStateExit(Animator* animator, const AnimatorStateInfo&, int) { SetAnimator(animator); }

ENGINE_REGISTER(WaypointSequence) {
    type.Field("targets", &WaypointSequence::targets)
        .Tooltip("A list of targets that are moved to, one after another")
        .Field("mover", &WaypointSequence::mover)
        .Tooltip("What to move")
        .Field("ignoreWhileMoving", &WaypointSequence::ignoreWhileMoving)
        .Tooltip("Ignore commands while already moving (won't remember it either)")
        .Field("restartIfStopped", &WaypointSequence::restartIfStopped)
        .Tooltip(
            "If character is stopped and first target has not beenr eached we will start walking to target again until "
            "we're there")
        .Field("loop", &WaypointSequence::loop)
        .Tooltip("Start at first target again when all targets are traversed")
        .Field("sameSplineOnly", &WaypointSequence::sameSplineOnly)
        .Tooltip("Stay on the same spline only move to specified parameter")
        .Field("sendCantReach", &WaypointSequence::sendCantReach)
        .Tooltip("wheter or not MOveOnSpline should send out cantReach event if no route was found")
        .Field("commandAccepted", &WaypointSequence::commandAccepted)
        .RuntimeState()
        .Field("reachedTarget", &WaypointSequence::reachedTarget)
        .Tooltip("Sent when 'mover' reached the target it's moving to")
        .Field("currentIndex", &WaypointSequence::currentIndex)
        .RuntimeState()
        .Method("Move", &WaypointSequence::Move)
        .Method("GoToCurrentTarget", &WaypointSequence::GoToCurrentTarget)
        .Deprecated("use Move() instead")
        .Method("MoveToTransform", &WaypointSequence::MoveToTransform)
        .Method("ResetSequence", &WaypointSequence::ResetSequence);
}

ENGINE_REGISTER(WaypointSequenceState) { type.Field("sequence", &WaypointSequenceState::sequence).RuntimeState(); }

}  // namespace game
