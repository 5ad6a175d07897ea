/*
 * Moves the game camera between shots and keeps the player's controls off meanwhile. BlendTo goes
 * through StartMoveTo, which can start a walker travel along a spline, the base class's position
 * tween, or both; CreateTween adds the turn to that tween. SetMoving ties the moving flag to the
 * game controller, so a change of the flag and the hand-over of the controls belong together.
 * Readers and writers of the current shot share it through the analytics sink.
 */
#include "game/camera/CameraController.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraSetting.h"
#include "game/framework/AnalyticsSink.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/tween/EaseKind.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenSettings.h"

namespace game {

namespace {

// A shot farther than this from the camera at start is not taken as current.
constexpr float kStartShotDistanceSqr = 1.0f;

}  // namespace

// Duration and delay add up to nextMoveDuration. With rotationTime 1, a move of 3 seconds turns
// from second 2 to 3, while a move of 0.5 seconds turns for its whole length with no delay.
float CameraController::rotationDuration() const { return std::min(rotationTime, nextMoveDuration); }

float CameraController::rotationDelay() const { return std::max(nextMoveDuration - rotationTime, 0.0f); }

CameraSetting* CameraController::GetCurrentSetting() {
    // The sink can hold an object of another kind; the cast turns that into null, which callers
    // treat as no current shot.
    return dynamic_cast<CameraSetting*>(analytics::CurrentObject());
}

void CameraController::ReportCurrentSetting(CameraSetting* shot) { analytics::SetCurrentObject(shot); }

void CameraController::Start() {
    Init();
    const Vector3 here = transform()->position();
    CameraSetting* nearest = nullptr;
    float nearestSqr = kStartShotDistanceSqr;
    // Scene order decides between equally near shots: the first one stays.
    for (CameraSetting* shot : FindObjectsOfType<CameraSetting>()) {
        const float distanceSqr = (shot->transform()->position() - here).sqrMagnitude();
        // Squared distances order the shots as real ones would. A shot 0.9 away gives 0.81 and
        // counts; one exactly 1 away does not, as the test is strict.
        if (distanceSqr < nearestSqr) {
            nearest = shot;
            nearestSqr = distanceSqr;
        }
    }
    walker = engine::Ref(GetComponent<MoveOnSpline>());
    if (walker) {
        // A travel by the walker thus ends the way a tween does, and listeners of arrived need not
        // know which of the two carried the camera.
        walker->reached.AddListener(Action<>(this, &TweenMover::RaiseArrived));
        if (walker->cameraReaction != WalkerReaction::None)
            DebugLogger::LogWarning(
                "The camera's own walker reacts to the camera taking the controls: "
                "it stops whenever a blend starts",
                this);
    }
    // Reported even when null, so that a shot set earlier does not pass for the current one.
    ReportCurrentSetting(nearest);
}

void CameraController::CutTo(CameraSetting* shot) {
    if (!IsAlive(shot) || !IsAlive(this)) return;
    Camera* camera = Camera::main();
    if (!camera) throw NullReferenceError("CameraController.CutTo needs a main camera");
    ReportCurrentSetting(shot);
    // Raised first so that RaiseArrived has a move to end, and listeners get the same pair of
    // control events as for a blend.
    SetMoving(true);
    camera->transform()->set_position(shot->transform()->position());
    RaiseArrived();
}

bool CameraController::BlendTo(CameraSetting* shot) {
    // Two separate questions: only a move started by this call changes the current shot, while the
    // result tells whether the camera moves at all. A null shot given during a blend changes
    // nothing and still returns true.
    if (StartMoveTo(shot)) ReportCurrentSetting(shot);
    return IsMoving();
}

bool CameraController::StartMoveTo(CameraSetting* shot) {
    if (!IsAlive(shot)) return false;
    // Taken before the steps below, which can change the flag.
    const bool wasMoving = IsMoving();
    bool travelling = false;
    const ISplinePosition* place = shot->GetComponent<ISplinePosition>();
    if (place && place->Spline() && walker && walker->MoveAlongSplineTo(*place, true)) {
        travelling = true;
        SetMoving(true);
    }
    const bool moved = TweenMover::MoveTo(shot->transform());
    // A call that started nothing leaves a running move, and the controls it
    // took, as they are; an idle camera still announces the controls as
    // given back, so that listeners of a blend that came to nothing hear
    // its end.
    if (moved)
        SetMoving(true);
    else if (!wasMoving && !travelling)
        SetMoving(false);
    return moved || travelling;
}

void CameraController::OnDestroy() {
    TweenMover::OnDestroy();
    // Tested here because SetMoving throws without a game controller, and that must not happen
    // while the object is being destroyed.
    if (moving && GameController::Instance() && GameController::SceneActive()) SetMoving(false);
}

void CameraController::SetMoving(bool value) {
    GameController* controller = GameController::Instance();
    // Checked before the flag is stored, so a throw leaves flag and controls unchanged.
    if (!controller) throw NullReferenceError("CameraController needs a GameController to hand the controls over");
    moving = value;
    if (value) {
        // In both branches the controls change before the event is raised, so its listeners
        // already find the new state.
        controller->DisableControls();
        controller->onControlsTaken.Invoke();
    } else {
        controller->RestoreControls();
        controller->InvokeControlsRestored();
    }
}

bool CameraController::MoveTo(Transform* target) {
    if (!IsAlive(target)) throw ArgumentNullError("target", "CameraController.MoveTo needs a target");
    // A target without a CameraSetting reaches BlendTo as null, which starts nothing instead of
    // throwing.
    return BlendTo(target->GetComponent<CameraSetting>());
}

std::shared_ptr<TweenBase> CameraController::CreateTween(const Vector3& point) {
    auto timeline = TweenTimeline::Create();
    timeline->Insert(TweenMover::CreateTween(point), 0.0f);
    // The shot being left: the new one is reported only once the blend has
    // started. Without a live one the camera keeps its rotation.
    if (CameraSetting* current = GetCurrentSetting()) {
        TweenSettings turn;
        turn.AddRotation(false, current->transform()->rotation()).SetEaseKind(EaseKind(rotationEase));
        timeline->Insert(std::make_shared<Tween>(transform(), rotationDuration(), turn), rotationDelay());
    }
    return timeline;
}

ENGINE_REGISTER(CameraController) {
    type.Require<Camera>()
        .Field("rotationTime", &CameraController::rotationTime)
        .Field("rotationEase", &CameraController::rotationEase)
        .Property("rotationDuration", &CameraController::rotationDuration)
        .Property("rotationDelay", &CameraController::rotationDelay)
        .Method("CutTo", &CameraController::CutTo)
        .Method("BlendTo", &CameraController::BlendTo);
}

}  // namespace game
