/*
 * Every way to start a move here, whether by target, trigger or mouse click, ends in MoveTo with a
 * point. That method replaces the running tween, builds a new one through CreateTween, plays it
 * and raises started. When the tween finishes, OnTweenFinished checks it against currentTween and
 * RaiseArrived closes the move. ObjectTweenMover reuses all of this and only changes which
 * transform is moved.
 */
#include "game/walkers/TweenMover.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/tween/EaseKind.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

void TweenMover::SetMoving(bool value) { moving = value; }

void TweenMover::Init() {
    initialised_ = true;
    // A move started before Init keeps its tween, so that it still arrives.
    if (!IsMoving()) currentTween = nullptr;
    nextMoveDuration = defaultDuration;
    // Overwrites any earlier choice, so a subclass that moves something else must set
    // movedTransform after calling this Init.
    movedTransform = engine::Ref(transform());
    moveTrigger.SetListener(Action<>(this, &TweenMover::OnMoveTrigger));
}

void TweenMover::OnMoveTrigger() { MoveToTarget(); }

bool TweenMover::MoveToTarget() {
    Transform* destination = target.get();
    if (!destination) return false;
    return MoveTo(destination->position());
}

bool TweenMover::MoveTo(Transform* destination) {
    if (!IsAlive(destination)) return false;
    return MoveTo(destination->position());
}

bool TweenMover::MoveTo(const Vector3& point) {
    if (!initialised_) Init();
    Transform* moved = movedTransform.get();
    if (!moved) {
        DebugLogger::LogWarning("TweenMover has no transform to move", this);
        return false;
    }
    // Tested before anything changes, so a request for a point 0.05 away returns false and leaves
    // a running move alone.
    if (Vector3::Distance(moved->position(), point) < kMinimumMoveDistance) return false;

    // When a move replaces a running one, this is called with true again without a false in
    // between; overrides must cope with that.
    SetMoving(true);
    // The old tween goes before the new one is built, so that two tweens never pull on the same
    // transform.
    DropCurrentTween();
    std::shared_ptr<TweenBase> tween;
    try {
        tween = CreateTween(point);
    } catch (...) {
        // The move never started: give back what SetMoving(true) took.
        SetMoving(false);
        throw;
    }
    currentTween = tween;
    // The duration belongs to the tween just built, so a started listener
    // may already set the one of the move after it.
    nextMoveDuration = defaultDuration;
    // The callback and currentTween must both be in place before Play, because OnTweenFinished
    // ignores a tween that is not the current one.
    tween->SetOnFinished(TweenCallback(this, &TweenMover::OnTweenFinished));
    // A group is listed when it is made; listing it again does nothing.
    TweenManager::AddTween(tween);
    tween->Play();
    started.Invoke();
    return true;
}

// Reads nextMoveDuration, which is why MoveTo resets it only after this call. It relies on the
// caller having checked that movedTransform is set.
std::shared_ptr<TweenBase> TweenMover::CreateTween(const Vector3& point) {
    Transform* moved = movedTransform.get();
    TweenSettings settings;
    settings.AddPosition(false, point)
        .SetEaseKind(EaseKind(easeKind))
        .SetUpdateMode(moved->GetComponent<Rigidbody>() ? TweenUpdateMode::FixedUpdate : TweenUpdateMode::Update);
    return std::make_shared<Tween>(moved, nextMoveDuration, settings);
}

void TweenMover::Stop() {
    // An idle mover returns here, so SetMoving overrides see no extra false.
    if (!IsMoving()) return;
    DropCurrentTween();
    SetMoving(false);
}

void TweenMover::RaiseArrived() {
    // The flag is cleared before the event, so an arrived listener can start the next move without
    // having its flag wiped afterwards.
    SetMoving(false);
    arrived.Invoke();
}

void TweenMover::OnTweenFinished(TweenBase& tween) {
    // Only the move that is current arrives.
    if (&tween != currentTween.get()) return;
    RaiseArrived();
}

void TweenMover::DropCurrentTween() {
    // The pointer is kept after the drop, so a move that follows Stop drops the same tween once
    // more.
    if (!currentTween) return;
    currentTween->Destroy();
    TweenManager::RemoveTween(currentTween);
}

void TweenMover::Update() {
    if (clickMoveButton < 0 || clickMoveButton >= kNoClickButton) return;
    if (!Input::GetMouseButtonUp(clickMoveButton)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const float cameraZ = camera->transform()->position().z;
    Vector3 mouse = Input::mousePosition();
    // The camera's negated z serves as the depth of the clicked point, and the destination then
    // takes the camera's own z. With the camera at z -10, the depth is 10 and the object is sent
    // to z -10.
    Vector3 point = camera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, -cameraZ));
    MoveTo(Vector3(point.x, point.y, cameraZ));
}

void TweenMover::OnDestroy() { DropCurrentTween(); }

void ObjectTweenMover::set_objectToMove(Transform* value) {
    objectToMove_ = engine::Ref(value);
    // Passing null clears the object to move but leaves movedTransform as it was until Init runs
    // again.
    if (value) movedTransform = engine::Ref(value);
}

void ObjectTweenMover::Init() {
    TweenMover::Init();
    // Replaces the own transform that the base Init has just set. With no object to move this
    // becomes empty, and MoveTo then warns and starts nothing.
    movedTransform = objectToMove_;
}

bool ObjectTweenMover::MoveToTarget() {
    if (!objectToMove_ || !target) return false;
    return MoveTo(target.get());
}

void ObjectTweenMover::Start() {
    if (!movedTransform) Init();
    if (moveOnStart) MoveToTarget();
}

ENGINE_REGISTER(TweenMover) {
    type.Field("target", &TweenMover::target)
        .Field("defaultDuration", &TweenMover::defaultDuration)
        .Field("nextMoveDuration", &TweenMover::nextMoveDuration)
        .Field("clickMoveButton", &TweenMover::clickMoveButton)
        .Field("easeKind", &TweenMover::easeKind)
        .Field("moving", &TweenMover::moving)
        .RuntimeState()
        .Field("movedTransform", &TweenMover::movedTransform)
        .RuntimeState()
        .Field("moveTrigger", &TweenMover::moveTrigger)
        .Field("started", &TweenMover::started)
        .Field("arrived", &TweenMover::arrived)
        .Method("OnMoveTrigger", &TweenMover::OnMoveTrigger)
        .Method("MoveToTarget", &TweenMover::MoveToTarget)
        .Method("MoveTo", static_cast<bool (TweenMover::*)(Transform*)>(&TweenMover::MoveTo))
        .Method("IsMoving", &TweenMover::IsMoving)
        .Method("Stop", &TweenMover::Stop)
        .Method("RaiseArrived", &TweenMover::RaiseArrived)
        .Method("SetNextMoveDuration", &TweenMover::SetNextMoveDuration)
        .Method("GetNextMoveDuration", &TweenMover::GetNextMoveDuration)
        .Method("ResetNextMoveDuration", &TweenMover::ResetNextMoveDuration);
}

// The header names this struct as a friend, which lets it register the private objectToMove_.
struct ObjectTweenMoverRegistration {
    static void Describe(TypeBuilder<ObjectTweenMover>& type) {
        type.Field("moveOnStart", &ObjectTweenMover::moveOnStart)
            .Field("objectToMove", &ObjectTweenMover::objectToMove_);
    }
};

ENGINE_REGISTER(ObjectTweenMover) { ObjectTweenMoverRegistration::Describe(type); }

}  // namespace game
