// The game camera's mover: cuts or blends the camera from shot to shot. A
// blend tweens the camera's position to the shot and turns it, within the
// same time, towards the rotation of the shot that was current when the
// blend began. While the camera moves the player has no control: the
// controller takes the controls through the game controller and gives them
// back when the move ends, and walkers react to both moments by their camera
// reaction.
//
// The current shot is not kept here: it is the object that the analytics
// sink times (AnalyticsSink::CurrentObject), where every reader finds it. A camera that also carries a path walker
// travels along the walker's spline when a shot lies on it; that walker must not react to the camera's own hand-over
// (its cameraReaction is None).
//
// The camera never leaves the player without control: with no current shot
// a blend has no rotation part, and a call that starts nothing leaves a
// running move (and its controls) alone.
#pragma once

#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/TweenMover.h"

namespace game {

class CameraSetting;

class CameraController : public TweenMover {
    ENGINE_OBJECT(CameraController, TweenMover)
public:
    // The longest rotation part of a blend, in seconds.
    float rotationTime = 1.0f;
    // An ease kind number of the tween library.
    int rotationEase = 7;
    // The path walker on the camera's own object, found at start; null when
    // the camera has none.
    Ref<MoveOnSpline> walker;

    // The rotation part of the next blend: it lasts at most rotationTime and
    // ends together with the position part.
    float rotationDuration() const;
    float rotationDelay() const;

    // The current shot as the analytics sink holds it; null without one, or
    // without a sink.
    static CameraSetting* GetCurrentSetting();
    // Hands the shot (or null) to the analytics sink when there is one.
    static void ReportCurrentSetting(CameraSetting* shot);

    // Puts the main camera at the shot at once (its rotation unchanged): the
    // shot becomes current, then controls-taken, controls-restored and
    // arrived. A blend that is running goes on. Nothing for a missing shot;
    // NullReferenceError without a main camera, before anything changed.
    void CutTo(CameraSetting* shot);
    // Starts a blend to the shot; the shot becomes current when this call
    // started a move. True while the camera is moving afterwards.
    bool BlendTo(CameraSetting* shot);

    // Stores the flag and takes (true) or restores (false) the player's
    // controls, raising the game controller's event, on every call.
    // NullReferenceError without a GameController.
    void SetMoving(bool value) override;
    // BlendTo the shot on the target's object. ArgumentNullError for a
    // missing target.
    bool MoveTo(Transform* target) override;
    using TweenMover::MoveTo;
    // The blend: a timeline with the base position tween at 0 and, when a
    // shot is current, the turn to its rotation at rotationDelay.
    std::shared_ptr<TweenBase> CreateTween(const Vector3& point) override;

    void Start() override;
    // A camera that goes in mid-move gives the controls back, unless the
    // scene itself is ending.
    void OnDestroy() override;

private:
    // True when this call started a move: a walker travel or a tween.
    bool StartMoveTo(CameraSetting* shot);
};

}  // namespace game
