// Moves an object to a point by a position tween: one move at a time, a
// duration that can be set for the next move only, a moving flag, and events
// when a move starts and when it arrives. Base of the camera controller and
// of the tweened movers, which override the virtual steps.
//
// A mover does not prepare itself: each concrete subclass calls Init from its
// Start (or from its own Init override). Subclasses that override one MoveTo
// overload bring the others back in with `using TweenMover::MoveTo;`.
//
// CreateTween may return a group (a timeline of several tweens): groups are
// listed with the tween manager when they are made, so MoveTo's listing does
// nothing for them and its Play starts them. A finished group stays listed
// until the next move or the mover's end drops it.
#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/tween/TweenBase.h"

namespace game {

class TweenMover : public MonoBehaviour {
    ENGINE_OBJECT(TweenMover, MonoBehaviour)
public:
    TweenMover() = default;

    // The mouse button number that means "no click move".
    static constexpr int kNoClickButton = 3;
    // A move to a point closer than this starts nothing.
    static constexpr float kMinimumMoveDistance = 0.1f;

    // Where MoveToTarget moves to.
    Ref<Transform> target;
    float defaultDuration = 1.0f;
    // Consumed by the next move that starts; then defaultDuration again.
    float nextMoveDuration = 1.0f;
    // Mouse buttons 0 to 2 move the object to the clicked point when released;
    // 3, like any other number, is off.
    int clickMoveButton = kNoClickButton;
    // An ease kind number of the tween library.
    int easeKind = 7;
    bool moving = false;
    // What the tweens move; the own transform after Init.
    Ref<Transform> movedTransform;
    // An event of another object chosen in the scene; Init attaches
    // OnMoveTrigger to it.
    EventSubscription<> moveTrigger;
    Event<> started;
    Event<> arrived;
    // The tween (or group) of the running or the last move.
    std::shared_ptr<TweenBase> currentTween;

    virtual bool IsMoving() const { return moving; }
    // Subclasses hook the start and end of every move here (the camera
    // takes the player's controls); the base only stores the flag.
    virtual void SetMoving(bool value);
    // Resets the next move's duration, takes the own transform as the moved
    // one and attaches OnMoveTrigger to moveTrigger. A move already running
    // keeps its tween.
    virtual void Init();
    virtual void OnMoveTrigger();
    // False without a target.
    virtual bool MoveToTarget();
    // False without a transform.
    virtual bool MoveTo(Transform* destination);
    // Starts a move: false, with nothing changed and nothing raised, when the
    // point is closer than kMinimumMoveDistance. A move that is running is
    // replaced and never arrives. A mover that was never initialised
    // initialises itself first; one with nothing to move logs a warning and
    // starts nothing.
    virtual bool MoveTo(const Vector3& point);
    // The tween of a move, not yet listed with the tween manager: the moved
    // transform's position to the point, over nextMoveDuration, on the physics
    // step when the moved object has a Rigidbody. Overrides return a tween or
    // a group, never null; one that throws leaves the mover idle again
    // (SetMoving(false)) and the error goes on to the caller.
    virtual std::shared_ptr<TweenBase> CreateTween(const Vector3& point);

    // Ends a running move without raising arrived; its tween, when it has one,
    // is destroyed and taken off the tween manager's list.
    virtual void Stop();
    // The end of a move: SetMoving(false), then arrived.
    void RaiseArrived();
    void SetNextMoveDuration(float seconds) { nextMoveDuration = seconds; }
    float GetNextMoveDuration() const { return nextMoveDuration; }
    void ResetNextMoveDuration() { nextMoveDuration = defaultDuration; }

    void Update() override;
    // A mover that is gone leaves nothing moving on its behalf; subclasses
    // that override it call it.
    void OnDestroy() override;

private:
    void OnTweenFinished(TweenBase& tween);
    void DropCurrentTween();

    bool initialised_ = false;
};

// Moves another object to the target transform, optionally as soon as it
// starts.
class ObjectTweenMover : public TweenMover {
    ENGINE_OBJECT(ObjectTweenMover, TweenMover)
public:
    ObjectTweenMover() = default;

    bool moveOnStart = false;

    Transform* objectToMove() const { return objectToMove_.get(); }
    // A set transform also becomes the moved one.
    void set_objectToMove(Transform* value);

    void Init() override;
    // False unless both the object to move and the target are set.
    bool MoveToTarget() override;
    using TweenMover::MoveTo;

    void Start() override;

private:
    friend struct ObjectTweenMoverRegistration;

    Ref<Transform> objectToMove_;
};

}  // namespace game
