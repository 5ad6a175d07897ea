// A train: a path walker that drives by itself along a chain of hills. On
// its spline it takes the last crossing in the far half, plans to a stop a
// fixed distance before the far end of the hill beyond it, accelerates and
// brakes along two curves, and plans again after every hand-over. As the
// player's walker it keeps the finger off the hill it drives on and, near
// the end of that hill, off the next one; and when it starts braking while
// a hill is being dragged and its take-over is armed, it takes that hill
// out of the player's hand.
#pragma once

#include "engine/core/math/AnimationCurve.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class DraggableSpline;

class SplineTrain : public MoveOnSpline {
    ENGINE_OBJECT(SplineTrain, MoveOnSpline)
public:
    // Braking never slows the train below this share of its speed, so that
    // it creeps on until its route ends.
    static constexpr float kMinimumBrakeFactor = 0.005f;
    // Only a crossing beyond this parameter leads the train on.
    static constexpr float kCrossingThreshold = 0.5f;
    // What a replaced player becomes (BecomePlayer).
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kFormerPlayerTag = "Untagged";
    static constexpr const char* kFormerPlayerLayer = "Characters";

    SplineTrain() = default;

    float waitDistance = 5.0f;
    float accelerationTime = 5.0f;
    AnimationCurve accelerationCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float decelerationDistance = 5.0f;
    AnimationCurve decelerationCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float lockDistance = 7.0f;
    // Carries the inspector button that reruns CheckIntersections; holds no data.
    InspectorButtonSlot checkIntersectionsButton;
    Ref<SplineAttachedObject> target;
    float targetDecelerationDistance = 15.0f;
    bool listenToController = true;

    // --- run-time state --------------------------------------------------------
    // Acceleration progress 0..1, never above throttleLimit.
    float throttle = 0.0f;
    float throttleLimit = 1.0f;
    SplinePosition end;
    // Distance along end's spline where braking begins.
    float decelerationStart = 0.0f;
    // Distance along the current spline from which the next hill is the train's too.
    float lockPoint = 0.0f;
    bool replanPending = false;
    bool lockPointReached = false;
    bool decelerating = false;
    // Flips each time walking is enabled again.
    bool takeOverArmed = false;
    // Braking began towards an end that no plan replaced.
    Event<> decelerationStarted;

    float accelerationRate() const { return 1.0f / accelerationTime; }

    float GetSpeed() const override;
    void SwitchToNextSpline(game::Spline* from, game::Spline* to) override;
    // The candidate is the train's spline, or end's once past the lock point.
    bool IsOnSpline(const Component* component, bool nextOnly) const override;

    // Plans the next stop: beyond the last crossing in the far half, or at
    // the end of the train's own spline.
    void CheckIntersections();
    void DriveToTarget();
    void ToggleTakeOver();
    void TakeHillOrReplan();
    void OnDecelerationStart();
    // The hill the player holds first; null when none is held.
    static DraggableSpline* GetGrabbedDraggable();
    // For scene events: the train becomes the player's walker.
    void BecomePlayer();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

private:
    IEnumerator ReplanAfter(float delay);
    void StartReplan(float delay);

    Coroutine replanRoutine_;
};

}  // namespace game
