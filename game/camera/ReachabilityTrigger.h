// The shared part of the two triggers that act on a target only while three
// conditions hold together: the target is near enough, no scenery on the
// blocking layer hides it from the main camera, and the path network lets a
// walker reach it. Reshaped hills both hide things and connect paths, so
// reachability is checked again when walking comes back; the range is polled
// every checkInterval seconds by a coroutine that ends for good once the
// component is disabled.
//
// A reachability check plans on a route finder that a walker relies on: the
// finder's route is put back afterwards, so the walker's own route end (what
// it resumes towards) never becomes the target.
#pragma once

#include <string_view>

#include "engine/core/Coroutine.h"
#include "game/framework/Common.h"
#include "game/framework/GameController.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/SplinePosition.h"

namespace game {

class ReachabilityTrigger : public MonoBehaviour {
    ENGINE_OBJECT(ReachabilityTrigger, MonoBehaviour)
public:
    // The layer whose colliders block the view (scene data).
    static constexpr std::string_view kBlockingLayerName = "Occluder";

    Ref<Transform> target;
    // Range in world units.
    float maxDistance = 30.0f;
    // Seconds between range checks.
    float checkInterval = 0.33f;

    // Run time.
    bool inRange = false;
    bool clearSight = false;
    bool reachable = false;
    Ref<GameController> gameController;
    float maxDistanceSqr = 0.0f;

    // No ray from the main camera to the target meets the blocking layer;
    // false without a main camera or a target.
    void CheckClearSight();
    // The range is measured from RangeOrigin to the target.
    void CheckRange();
    virtual void CheckReachability() = 0;
    virtual void Apply() = 0;

protected:
    // Where the range is measured from; null measures nothing.
    virtual Transform* RangeOrigin() const = 0;
    // The scene's game controller; NullReferenceError without one.
    GameController& RequireGameController();
    // Starts the range polling: at once, then every checkInterval seconds.
    void StartChecking();
    void StopChecking();
    // The target's place on the main camera's screen.
    Vector2 TargetScreenPoint() const;
    // The search's result; the finder keeps the route it had.
    static bool FindRouteKeeping(RouteFinder& finder, const ISplinePosition* place, Vector2 screenPoint);

private:
    IEnumerator Checking();

    engine::Coroutine checkRoutine_;
};

}  // namespace game
