/*
 * Supplies the checks and the polling loop from which a trigger makes its decision. Each check
 * writes one flag, but the loop runs only CheckRange and then the subclass's Apply, so sight and
 * reachability keep their last results until a subclass asks for them again. A subclass has to
 * fill maxDistanceSqr before it starts the polling, because the range test compares squared
 * distances.
 */
#include "game/camera/ReachabilityTrigger.h"

#include "engine/core/Layers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"

namespace game {

void ReachabilityTrigger::CheckClearSight() {
    Camera* camera = Camera::main();
    if (!camera || !target) {
        clearSight = false;
        return;
    }
    const Vector3 from = camera->transform()->position();
    const Vector3 toTarget = target->position() - from;
    const int mask = engine::LayerMask::GetMask({kBlockingLayerName});
    // The ray is only as long as the distance to the target, so blocking scenery behind the target
    // does not count.
    clearSight = !engine::Physics::Raycast(from, toTarget.normalized(), toTarget.magnitude(), mask);
}

void ReachabilityTrigger::CheckRange() {
    Transform* origin = RangeOrigin();
    // The comparison is strict: with maxDistance 30 the square is 900, and a target exactly 30
    // units away is out of range.
    inRange = origin && target && (target->position() - origin->position()).sqrMagnitude() < maxDistanceSqr;
}

GameController& ReachabilityTrigger::RequireGameController() {
    gameController = engine::Ref(FindObjectOfType<GameController>());
    if (!gameController) throw NullReferenceError(GetType().name() + " needs a GameController in the scene");
    return *gameController;
}

void ReachabilityTrigger::StartChecking() {
    // Stopping first keeps a repeated call from leaving two polling routines running.
    StopChecking();
    checkRoutine_ = StartCoroutine(Checking());
}

void ReachabilityTrigger::StopChecking() {
    if (checkRoutine_) StopCoroutine(checkRoutine_);
    // The empty handle makes a second stop do nothing.
    checkRoutine_ = engine::Coroutine();
}

IEnumerator ReachabilityTrigger::Checking() {
    while (true) {
        // Looked at again after every wait, so a disabled component leaves the loop at its next
        // turn without another Apply.
        if (!enabled()) co_return;
        CheckRange();
        Apply();
        co_await WaitForSeconds(checkInterval);
    }
}

Vector2 ReachabilityTrigger::TargetScreenPoint() const {
    Camera* camera = Camera::main();
    // Gives (0, 0) without a camera or a target.
    if (!camera || !target) return Vector2();
    const Vector3 screen = camera->WorldToScreenPoint(target->position());
    return Vector2(screen.x, screen.y);
}

bool ReachabilityTrigger::FindRouteKeeping(RouteFinder& finder, const ISplinePosition* place, Vector2 screenPoint) {
    // Searches may clear the route in place, so its waypoints are kept apart
    // and put back into the same route object.
    const std::shared_ptr<Route> route = finder.GetRoute();
    const Route kept = route ? *route : Route();
    // A given place takes precedence; the screen point is used only when place is null.
    const bool found = place ? finder.FindRouteTo(*place) : finder.FindRouteToScreenPoint(screenPoint);
    if (route) {
        *route = kept;
        finder.SetRoute(route);
    } else {
        // There was no route object to refill, so the finder gets an empty route in place of
        // whatever the search left.
        finder.SetRoute(std::make_shared<Route>(kept));
    }
    return found;
}

ENGINE_REGISTER(ReachabilityTrigger) {
    type.Field("target", &ReachabilityTrigger::target)
        .Field("maxDistance", &ReachabilityTrigger::maxDistance)
        .Field("checkInterval", &ReachabilityTrigger::checkInterval)
        .Field("inRange", &ReachabilityTrigger::inRange)
        .RuntimeState()
        .Field("clearSight", &ReachabilityTrigger::clearSight)
        .RuntimeState()
        .Field("reachable", &ReachabilityTrigger::reachable)
        .RuntimeState()
        .Field("gameController", &ReachabilityTrigger::gameController)
        .RuntimeState()
        .Field("maxDistanceSqr", &ReachabilityTrigger::maxDistanceSqr)
        .RuntimeState()
        .Method("CheckClearSight", &ReachabilityTrigger::CheckClearSight)
        .Method("CheckRange", &ReachabilityTrigger::CheckRange);
}

}  // namespace game
