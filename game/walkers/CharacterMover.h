// A path walker driven by taps: it hears the pointer input, keeps only real
// taps (short, barely moved, not on a tap-blocking object, not while standing
// on a quick-switch-only section), waits at most one frame for walking to be
// allowed and then walks to the tapped point. It shows a target marker where
// a route ends (its first child when the end is reachable, its second when
// not), queues a route that arrives during a leap and plans it afresh after
// the landing, stops at once when another character stands right in front
// of it, and keeps a kinematic stand-in of its collider at the landing point
// of every leap.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/framework/Mapping.h"
#include "game/framework/PointerRecord.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class ObjectList;

class CharacterMover : public MoveOnSpline, public ICharacterColliderOff {
    ENGINE_OBJECT(CharacterMover, MoveOnSpline)
public:
    CharacterMover() = default;

    // The factor of the drag threshold a tap may move, by press duration
    // over the longest tap: twice the threshold up to 0.3, once from 0.6.
    Mapping tapTolerance{0.3f, 0.6f, 2.0f, 1.0f};
    // While the route finder keeps the walk on screen, a tap closer than
    // this to the screen's edge (in 1/1024 of the screen's width) walks to
    // this far from it, so that the whole character stays in view.
    float screenEdgeMargin = 40.0f;
    // The route the present command takes shows the marker. Set by the tap
    // walk and by move commands; cleared every frame.
    bool showTargetMarker = false;
    // The route queued during a leap is being planned.
    bool followingQueuedRoute = false;
    // Found by its tag at start; its first child is the reachable sign, its
    // second the not-reachable sign.
    Ref<SplineAttachedObject> targetMarker;
    // A route that arrived during a leap, walked (re-planned) after landing.
    Route queuedRoute;
    // The own collider, found at start; off during leaps.
    Ref<Collider> characterCollider;
    // Stands where a leap lands, in the collider's place, while it lasts.
    Ref<SplineAttachedObject> leapProxy;
    // The object list of the current spline: objects that count as the path
    // the character stands on.
    Ref<ObjectList> splineObjects;
    // A leap has begun and switched the collider off.
    Event<> leapStarted;
    Event<>& ColliderOffEvent() override { return leapStarted; }
    // Where the last accepted tap went down, in screen pixels.
    Vector2 tapPoint;
    // The tap point moved in from the screen's edges by screenEdgeMargin.
    Vector2 KeptOnScreen(Vector2 screenPoint) const;
    // The tap walk is waiting for walking to be allowed.
    bool walkCoroutineRunning = false;

    // Scene data: the marker's tag, the tag of what stops a walk at its
    // start, the three layers the ray in front of the character tests, and
    // the leap stand-in's name, tag and layer.
    std::string targetMarkerTag = "TargetMarker";
    std::string obstacleTag = "Character";
    std::vector<std::string> obstacleRayLayers{"Default", "Characters", "LeapProxy"};
    std::string leapProxyName = "Leap Proxy";
    std::string leapProxyTag = "Character";
    std::string leapProxyLayer = "LeapProxy";

    // How far in front of a new route's first waypoint another character
    // stops the walk, in metres.
    static constexpr float kObstacleRayLength = 1.5f;
    // The drag threshold without an event system, in pixels.
    static constexpr int kDefaultDragThreshold = 10;

    // Called by the pointer-up handler; nothing here.
    virtual void OnPointerUp(const PointerRecord& record);

    // The tap filter: an accepted tap starts (or re-aims) the tap walk.
    void HandleTap(const PointerRecord& record);
    // Shows the marker at `at` as reachable or not; hides it for null.
    void UpdateTargetMarker(const ISplinePosition* at, bool reachable);
    // Ends the walk even when the present command asked to keep going.
    void ForceStop();
    void HideLeapProxy();
    // The error pulse, when the scene has a haptic manager (none is made).
    void HapticError();
    static Vector2 ScreenToViewport(float x, float y);

    // Reachable, and true for a usable route queued during a leap: a walk
    // that an obstacle stops at once does not count as taken.
    bool FollowRoute(const Route& newRoute, bool copy, bool sendCantReach) override;
    void Stop() override;
    void EndRoute() override;
    void SetSwitching(bool value) override;
    void SetSpline(game::Spline* value, bool force) override;
    bool IsOnSpline(const Component* component, bool nextOnly) const override;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Listeners the character adds to its own events, once in its life:
    // Start runs again when another character hands over the player role.
    virtual void AddOwnListeners();

private:
    IEnumerator WalkToTap();
    void MakeLeapProxy();
    // Stops at once, tells the other walker and answers true when a tagged
    // collider stands right in front of the route's start.
    bool BlockedAtStart(const RouteWaypoint& first);

    bool ownListenersAdded_ = false;
    Action<PointerRecord> pointerUpHandler_;
};

}  // namespace game
