// The path walker: an attached object that walks a planned route over the
// path splines frame by frame and changes spline at crossings, either by a
// quick hand-over or by a two-part tweened leap that its animation cues.
//
// A command (MoveToScreenPoint, MoveTo, MoveToParameter, FollowRoute) gives
// it a route of waypoints; each frame it advances by speed times the time
// since its last step, snaps onto each waypoint it reaches and carries the
// overshoot past it. Its events tell commands, cameras and creatures how a
// walk goes: started, then reached (at the last waypoint) and stopped (every
// end); cantReach when the caller asked for it and the route finder had only
// the target itself to offer.
//
// A leap runs on the walker's own clock: once the animation's cue has built
// it, every step seeks it on by the step's time. A route requested during a
// leap waits for the landing and is then planned afresh from there.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/framework/IPathWalker.h"
#include "game/framework/WalkerEvents.h"
#include "game/pathnet/IRouteWalker.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/RouteWaypoint.h"
#include "game/splines/ISplineOccupant.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/tween/TweenBase.h"
#include "game/framework/IAnimatedWalker.h"

namespace game {

class GameController;
class RouteFinder;
class TweenSequence;

// How a walker answers the game controller's walking lock (shaping) or the
// camera taking the controls. Any other value subscribes nothing.
enum class WalkerReaction : int32_t {
    None = 0,
    // Stop, remembering the route's end; walk there again when released.
    PauseAndReplan = 1,
    Stop = 2,
    // Freeze in place; when released, re-plan to the route's end.
    Pause = 3,
    // Nothing when taken; re-plan to the route's end when released.
    ReplanOnResume = 4,
};

class MoveOnSpline : public SplineAttachedObject,
                     public IAnimatedWalker,
                     public IPathWalker,
                     public IRouteWalker,
                     public ISplineOccupant,
                     public IWalkerArrival {
    ENGINE_OBJECT(MoveOnSpline, SplineAttachedObject)
public:
    MoveOnSpline() = default;
    ~MoveOnSpline() override;

    // On every change of spline, take the offset from the new spline's
    // SplineWalkOffset.
    bool applySplineOffset = false;
    // A route was taken.
    Event<> started;
    // The caller asked for it and the target itself was all the route finder had.
    Event<> cantReach;
    // The walker stopped at the last waypoint of its route (before stopped).
    Event<> reached;
    Event<>& ArrivalEvent() override { return reached; }
    // A route ended.
    Event<> stopped;
    // Raised after every change of spline, once the new offset applies.
    Event<> splineChanged;
    // Found on the same object in Awake when not set.
    Ref<RouteFinder> routeFinder;
    // Metres per second; at run time the authored speed times the section's
    // acceleration factor.
    float speed = 2.0f;
    // Degrees; 0 is off. A route step on a steeper path ends the route.
    float steepnessLimit = 0.0f;
    bool walking = false;
    // The value of walking just before the latest planned move.
    bool wasWalking = false;
    // For one command: no end before the last waypoint. Every real end clears it.
    bool keepGoingUntilReached = false;
    // Found on the same object in Awake.
    Ref<Animator> animator;
    // No walking step while set (a leap still runs on).
    bool halted = false;
    bool paused = false;
    // The switch depth of the waypoint reached by a hand-over onto a
    // pose-keeping section.
    float lastSwitchDepth = 0.0f;
    // Told of every obstacle the walker runs into.
    Action<Collider*> onObstacle;
    // Multiplies the walking speed; meant to be animated.
    float speedFactor = 1.0f;
    // Multiplies the animation rate; meant to be animated.
    float animationRateFactor = 1.0f;
    WalkerReaction shapingReaction = WalkerReaction::PauseAndReplan;
    WalkerReaction cameraReaction = WalkerReaction::PauseAndReplan;
    // Step from FixedUpdate instead of Update.
    bool moveInFixedUpdate = false;
    // The authored speed, remembered at start.
    float baseSpeed = 0.0f;
    // The route being walked; its waypoints link in list order.
    Route route;
    // The waypoint last passed; none while idle.
    std::shared_ptr<RouteWaypoint> currentNode;
    // The last non-zero route direction.
    int lastDirection = 1;
    // Switch depths in metres: quick below [0], small leap up to [1],
    // interpolated leap up to [2], full leap beyond.
    Vector3 smoothSwitchThresholds{0.2f, 1.0f, 5.0f};
    // Total leap duration in seconds from small to full leap; (0, 0) is no leap.
    Vector2 switchSpeedRange{0.0f, 0.0f};
    // Apex height above the leap's midpoint, from small to full leap.
    Vector2 switchJumpHeightRange{0.25f, 0.5f};
    // How far apart the route finder puts a leap's ends, from small to full leap.
    Vector2 switchJumpDistanceRange{0.5f, 1.0f};
    int smoothSwitchEaseUp = 0;
    int smoothSwitchEaseDown = 0;
    // The leap being played: listed with the tween manager, paused; only the
    // walker's step seeks it.
    std::shared_ptr<TweenSequence> switchSequence;
    float lastUpdateTime = 0.0f;
    bool switching = false;
    // A stop arrived during a leap: the route ends after the landing.
    bool stopAfterSwitch = false;
    // Metres (0 to 2) by which the route finder may move a switch point past
    // its crossing.
    float switchOvershoot = 0.0f;
    // The route end remembered while walking is locked.
    std::optional<SplinePosition> rememberedTarget;
    // While set, ending a route keeps rememberedTarget.
    bool keepRememberedTarget = false;
    float animationRate = 10.0f;
    // The animator controller's state that a landing plays, and the trigger
    // that a step from one pose-keeping section to another sets.
    std::string landingStateName = "Land";
    std::string poseStepTrigger = "PoseStep";

    // --- virtual operations ---------------------------------------------------
    float GetSpeed() const override;
    // The current waypoint's step direction; 0 without one.
    virtual int GetRouteDirection() const;
    // A route walker's direction comes from its route: NotSupportedError.
    virtual void SetDirection(int direction);
    bool IsSwitching() const override;
    virtual void SetSwitching(bool value);
    // The per-frame step; runs only from the loop the walker moves in.
    virtual void UpdateMotion(bool calledFromUpdate);
    virtual void OnWalkingDisabled();
    virtual void OnWalkingEnabled();
    virtual bool MoveToScreenPoint(Vector2 screenPoint, bool sendCantReach);
    virtual bool MoveTo(const ISplinePosition& target, bool sendCantReach);
    // Takes a route whose first waypoint lies on the walker's spline. During
    // a leap the route's end is queued and planned afresh after the landing.
    virtual bool FollowRoute(const Route& newRoute, bool copy, bool sendCantReach);
    virtual void Stop();
    virtual void EndRoute();
    virtual void SwitchSpline(bool forceQuick);
    // The quick hand-over onto the next waypoint's spline.
    virtual void SwitchToNextSpline(game::Spline* from, game::Spline* to);
    virtual void OnObstacle(Collider* collider);
    virtual IEnumerator SmoothSwitchRoutine(game::Spline* from, game::Spline* to);
    // Builds the leap, once per leap, while one is pending; the animation's
    // take-off cue.
    void SmoothSwitch() override;
    // Whether the component is the walker's spline (or, with a switch ahead,
    // the next one), an ancestor of it, or a spline whose parent also holds
    // the walker's spline: a hill the walker stands on. With nextOnly and a
    // switch ahead only the next spline counts.
    bool IsOnSpline(const Component* component, bool nextOnly) const override;

    // --- commands --------------------------------------------------------------
    bool MoveToParameter(float target, bool sendCantReach);
    bool MoveToWorldPoint(const Vector3& point, bool sendCantReach);
    // False unless the target lies on the walker's spline.
    bool MoveAlongSplineTo(const ISplinePosition& target, bool sendCantReach);
    void SetPaused(bool value);
    // Plans again to the end of the route being walked (or the finder's last).
    void ResumeRoute();
    void PauseWalking() { SetPaused(true); }
    void ResumeWalking() { SetPaused(false); }
    // The route finder's latest end, not necessarily the walked route's.
    std::optional<SplinePosition> GetRouteEnd() const;
    // The last waypoint of the walked route, else GetRouteEnd.
    std::optional<SplinePosition> GetWalkedRouteEnd() const;
    int GetDirection() const override;

    // --- IPathWalker ------------------------------------------------------------
    float GetPathParameter() const override { return Parameter(); }
    Event<>& SplineChangedEvent() override { return splineChanged; }
    // When the current spline's hill fades at its edges: its intersector's
    // parameter range (NullReferenceError without an intersector).
    std::optional<Vector2> GetEdgeFadeRange() const override;

    // --- switch parameters -------------------------------------------------------
    // Index 0 to 2; ArgumentOutOfRangeError otherwise.
    float GetSmoothSwitchThreshold(int index) const override;
    // |depth| normalised between thresholds [1] and [2], clamped.
    float GetNormalizedSwitchDepth(float depth) const;
    // The leap's total duration in seconds; 0 is no leap.
    float GetSwitchSpeed(float depth) const override;
    float GetSwitchJumpHeight(float depth) const;
    float GetSwitchJumpDistance(float depth) const override;
    bool IsSmoothSwitchEnabled() const override;
    float SwitchOvershoot() const override { return switchOvershoot; }
    float GetCurrentSwitchDepth() const;
    float GetCurrentNormalizedSwitchDepth() const;
    bool IsOnPoseKeepingSection() const;
    bool IsOnQuickSwitchSection() const;

    // --- accessors and the animated-walker view ---------------------------------
    bool IsWalking() const override { return walking; }
    void set_IsWalking(bool value) { walking = value; }
    bool WasWalking() const { return wasWalking; }
    void set_WasWalking(bool value) { wasWalking = value; }
    bool IsHalted() const override { return halted || paused; }
    void SetHalted(bool value) override { halted = value; }
    float GetSwitchDirection() const override;
    float GetSwitchSize() const override { return GetCurrentNormalizedSwitchDepth(); }
    // On a pose-keeping section, with the depth of the hand-over onto it.
    bool IsActing() const override { return IsOnPoseKeepingSection(); }
    float GetActionValue() const override { return lastSwitchDepth; }
    // Neither in a leap nor on a pose-keeping section.
    bool CanTurn() const override { return !IsSwitching() && !IsOnPoseKeepingSection(); }
    // The path's slope, signed by the walking direction.
    float GetFacingAngle() const override;
    float GetAnimationRate() const { return animationRate * animationRateFactor; }
    void AddCantReachListener(const Action<>& listener) override { cantReach.AddListener(listener); }
    void SetObstacleCallback(Action<Collider*> callback) override { onObstacle = std::move(callback); }
    Vector3 AuxiliaryVector() const { return auxiliaryVector_; }
    void set_AuxiliaryVector(const Vector3& value) { auxiliaryVector_ = value; }

    // Without an offset taken from the position, the walker stands half its
    // height above the spline.
    void ComputeOffset() override;
    // Changes spline, takes the new spline's walk offset when asked to, and
    // raises splineChanged.
    void SetSpline(game::Spline* value, bool force) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnDrawGizmos() override;

protected:
    // At a reached waypoint: the next one becomes current, or the switch
    // at it runs with the new section's speed.
    void AdvanceWaypoint(bool forceQuick);
    bool ApplyFoundRoute(bool found, bool sendCantReach);
    // The leap's construction, once per switch while one is pending: it
    // lands at the next waypoint plus landingOffset, and atApex runs when its
    // rising half ends. False when nothing was built.
    bool BuildLeap(const Vector3& landingOffset, TweenCallback atApex);

private:
    void Subscribe(Event<>& taken, Event<>& given, WalkerReaction reaction);
    // The planned end queued during a leap, planned afresh after the landing.
    void FollowQueuedTarget();
    void EndLeap();
    // How long a pending leap waits for the animation's take-off cue: the
    // cueing clip's length, or a second when no clip carries the cue.
    float TakeOffCueWait() const;
    static Intersector* SectionOf(const RouteWaypoint* waypoint);

    Vector3 auxiliaryVector_{};
    // The controller the reactions listen to (never twice to the same one).
    Ref<GameController> subscribedController_;
    // The leap of the running switch routine was built by its cue.
    bool leapBuilt_ = false;
    Coroutine switchRoutine_;
    // A lock taken during a leap keeps the remembered target until the
    // deferred stop has run, so that the walker resumes after it.
    bool holdRememberedTarget_ = false;
    std::optional<SplinePosition> queuedTarget_;
    bool queuedSendCantReach_ = false;
    // A walker warns of a missing take-off cue only once.
    bool warnedMissingCue_ = false;
};

}  // namespace game

ENGINE_ENUM(game::WalkerReaction, {"None", 0}, {"PauseAndReplan", 1}, {"Stop", 2}, {"Pause", 3}, {"ReplanOnResume", 4})
