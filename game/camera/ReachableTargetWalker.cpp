/*
 * Sends its own walker to a target while range, sight and reachability hold, and keeps its pulse
 * switched off meanwhile. The return of walking runs FullCheck, which renews all three flags; the
 * polling in between renews only the range and applies the flags again, which re-sends the walker.
 * Arrival deactivates the object, and a stop takes the walk's listeners off until the next send.
 */
#include "game/camera/ReachableTargetWalker.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void ReachableTargetWalker::Start() {
    walker = engine::Ref(GetComponent<MoveOnSpline>());
    behaviour = engine::Ref(GetComponent<ScalePulse>());
    RequireGameController().onWalkingEnabled.AddListener(Action<>(this, &ReachableTargetWalker::FullCheck));
    // Needed before StartChecking, whose first range check comes at once.
    maxDistanceSqr = maxDistance * maxDistance;
    CheckClearSight();
    StartChecking();
}

void ReachableTargetWalker::OnDisable() {
    StopChecking();
    // The controller is null if Start never ran or found none, and then there is no listener to
    // remove.
    if (gameController)
        gameController->onWalkingEnabled.RemoveListener(Action<>(this, &ReachableTargetWalker::FullCheck));
}

void ReachableTargetWalker::FullCheck() {
    // Sight goes first because CheckReachability reads clearSight and plans no route when it is
    // false.
    CheckClearSight();
    CheckReachability();
    CheckRange();
    Apply();
}

void ReachableTargetWalker::CheckReachability() {
    const ISplinePosition* place = target ? target->GetComponent<ISplinePosition>() : nullptr;
    RouteFinder* finder = walker ? walker->routeFinder.get() : nullptr;
    // The tests run left to right, so the route search happens only with a clear view, a place and
    // a finder. As the place is never null there, the empty screen point goes unused.
    reachable = clearSight && place && finder && FindRouteKeeping(*finder, place, Vector2());
}

void ReachableTargetWalker::Apply() {
    if (inRange && clearSight && reachable) {
        if (behaviour) {
            behaviour->set_enabled(false);
            // Lets the branch below leave alone a pulse that was already off before the first
            // send.
            behaviourDisabled = true;
        }
        SendWalker();
    } else if (behaviour && behaviourDisabled && !behaviour->enabled()) {
        // Reached when a condition fails after a send, for instance when the target moves out of
        // range; the pulse comes back, but the walker is not called off.
        behaviour->set_enabled(true);
    }
}

void ReachableTargetWalker::SendWalker() {
    // A route handed over mid-leap would bend the leap: the walker is sent
    // again at the next check.
    if (!walker || walker->IsSwitching()) return;
    walker->MoveToScreenPoint(TargetScreenPoint(), true);
    // Each walk listens once: a re-send of a walk that is on its way would
    // otherwise pile up copies of both listeners.
    const Action<> reached(this, &ReachableTargetWalker::OnReached);
    const Action<> stopped(this, &ReachableTargetWalker::OnStopped);
    walker->reached.RemoveListener(reached);
    walker->stopped.RemoveListener(stopped);
    walker->reached.AddListener(reached);
    walker->stopped.AddListener(stopped);
}

void ReachableTargetWalker::OnReached() { gameObject()->SetActive(false); }

// Dropping both listeners ends this component's interest in the walk, so a later walk started by
// something else does not deactivate the object on arrival.
void ReachableTargetWalker::OnStopped() {
    if (!walker) return;
    walker->reached.RemoveListener(Action<>(this, &ReachableTargetWalker::OnReached));
    walker->stopped.RemoveListener(Action<>(this, &ReachableTargetWalker::OnStopped));
}

ENGINE_REGISTER(ReachableTargetWalker) {
    type.Field("walker", &ReachableTargetWalker::walker)
        .RuntimeState()
        .Field("behaviour", &ReachableTargetWalker::behaviour)
        .RuntimeState()
        .Field("behaviourDisabled", &ReachableTargetWalker::behaviourDisabled)
        .RuntimeState()
        .Method("FullCheck", &ReachableTargetWalker::FullCheck)
        .Method("OnReached", &ReachableTargetWalker::OnReached)
        .Method("OnStopped", &ReachableTargetWalker::OnStopped);
}

}  // namespace game
