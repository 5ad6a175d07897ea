/*
 * Turns pointer events into a wanted angle and, in the physics step, into torque or a direct
 * rotation. A press claims the crank for one pointer and records how far the finger's angle is
 * from the crank's; drags then update the target, and FixedUpdate drives towards it until Free
 * gives the pointer up. The limit events of a CrankValue change how the drive is signed, and a
 * short coroutine decides how long the last drag movement still counts.
 */
#include "game/world/Crank.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/world/CrankValue.h"

namespace game {

float Crank::PointerAngle(Vector2 screenPoint, float offset) const {
    const Vector3 d = Vector3(screenPoint.x - screenCenter.x, screenPoint.y - screenCenter.y, 0).normalized();
    // The 270 moves the zero from the right of the centre to the top: straight above, atan2 gives
    // 90, and 90 + 270 = 360 leaves 0. To the right it gives 0 + 270 = 270. A large offset can
    // make the result negative, so angles are compared through DeltaAngle, not by subtraction.
    return std::fmod(std::atan2(d.y, d.x) * 57.29578f - offset + 270.0f, 360.0f);
}

Vector2 Crank::ObjectScreenPosition() const {
    Camera* camera = Camera::main();
    if (!camera) throw NullReferenceError("a crank needs a main camera: " + GameUtil::Describe(this));
    const Vector3 p = camera->WorldToScreenPoint(transform()->position());
    return {p.x, p.y};
}

void Crank::Start() {
    crankValue = Ref(GetComponent<CrankValue>());
    if (crankValue) {
        // CrankValue raises these when it switches the hinge limits, so atLimit follows the lock
        // without being polled.
        crankValue->onLimitsLocked.AddListener(Action<>(this, [this] { atLimit = true; }));
        crankValue->onLimitsUnlocked.AddListener(Action<>(this, [this] { atLimit = false; }));
    }
    screenCenter = ObjectScreenPosition();
    body = Ref(GetComponent<Rigidbody>());
    RestartHold();
}

engine::IEnumerator Crank::Hold() {
    // With followPointer off, this ends the torque once the finger rests: lastAngleDelta keeps its
    // value, and clearing the flag is what stops it from being applied.
    co_await engine::WaitForSeconds(holdTime);
    recentlyDragged = false;
}

void Crank::RestartHold() {
    // The earlier countdown has to be stopped, or it would clear recentlyDragged while newer drag
    // events are still arriving.
    if (hold_) StopCoroutine(hold_);
    hold_ = StartCoroutine(Hold());
}

void Crank::OnPointerDown(engine::PointerEventData& eventData) {
    // A second finger is ignored while the crank is held; otherwise the held damping values would
    // be saved over the body's own.
    if (IsHeld()) return;
    pointerId = eventData.pointerId;
    screenCenter = ObjectScreenPosition();
    const float z = transform()->eulerAngles().z;
    // Makes the grabbed spot the reference, so the crank does not jump at the press. With the
    // finger to the right (270) and the crank at 30, the offset is 240 and the target starts at
    // 30; moving the finger to the top makes it 120.
    grabAngleOffset = PointerAngle(eventData.position, 0) - z;
    // Without this a tap would leave the crank driven towards the angle of
    // an earlier drag.
    targetAngle = PointerAngle(eventData.position, grabAngleOffset);
    lastPointerAngle = targetAngle;
    if (body) {
        savedAngularDrag = body->angularDrag();
        savedMaxAngularVelocity = body->maxAngularVelocity();
        body->set_angularDrag(heldAngularDrag);
        body->set_maxAngularVelocity(heldMaxAngularVelocity);
    }
}

void Crank::OnPointerUp(engine::PointerEventData& eventData) { Free(eventData.pointerId); }

void Crank::OnBeginDrag(engine::PointerEventData& eventData) {
    if (eventData.pointerId != pointerId || !IsHeld()) return;
    // Rebases the delta where the drag begins, so that the first OnDrag does not count the
    // movement made since the press as one step.
    lastPointerAngle = PointerAngle(eventData.position, grabAngleOffset);
}

void Crank::OnDrag(engine::PointerEventData& eventData) {
    if (eventData.pointerId != pointerId || !IsHeld()) return;
    recentlyDragged = true;
    RestartHold();
    // Otherwise the centre stays as projected at the press, which is wrong once the camera has
    // moved.
    if (workWhileCameraMoves) screenCenter = ObjectScreenPosition();
    lastPointerPosition = eventData.position;
    targetAngle = PointerAngle(eventData.position, grabAngleOffset);
    // Takes the short way round, so going from 350 to 10 counts as 20 and not as -340.
    lastAngleDelta = Mathf::DeltaAngle(lastPointerAngle, targetAngle);
    turnDirection = int(Mathf::Sign(lastAngleDelta));
    lastPointerAngle = targetAngle;
}

void Crank::OnEndDrag(engine::PointerEventData& eventData) { Free(eventData.pointerId); }

void Crank::Free(int releasedPointer) {
    // After a drag both pointer up and end drag can call this; the second call finds no holder and
    // returns, as does a release by another finger.
    if (!IsHeld() || releasedPointer != pointerId) return;
    pointerId = kNoPointer;
    if (body) {
        body->set_angularDrag(savedAngularDrag);
        body->set_maxAngularVelocity(savedMaxAngularVelocity);
    }
}

void Crank::FixedUpdate() {
    if (!IsHeld()) return;
    float drive;
    if (followPointer) {
        // The remaining turn in degrees scales the torque, so the pull weakens as the crank nears
        // the target.
        drive = Mathf::DeltaAngle(transform()->eulerAngles().z, targetAngle);
        // Locked at an end, keep pressing the way the finger last turned
        // instead of springing back.
        if (atLimit) drive = std::fabs(drive) * float(turnDirection);
    } else if (recentlyDragged) {
        // Here the torque follows the last finger movement and not the distance left, and lasts
        // until Hold clears recentlyDragged.
        drive = lastAngleDelta;
    } else {
        return;
    }
    if (body)
        body->AddTorque(Vector3::forward() * drive * Time::deltaTime() * torqueFactor, ForceMode::Force);
    else
        transform()->set_rotation(Quaternion::Euler(0, 0, targetAngle));
}

ENGINE_REGISTER(Crank) {
    type.Field("followPointer", &Crank::followPointer)
        .Tooltip(
            "if this is true the object will try to rotate so that the point at which it has been dragged is "
            "as close as possible to the pointer. Set this to false when using slow rotation forces and "
            "encountering hiccups")
        .Field("torqueFactor", &Crank::torqueFactor)
        .Field("workWhileCameraMoves", &Crank::workWhileCameraMoves)
        .Tooltip("turn this on if this crank should work while camera moves")
        .Field("heldMaxAngularVelocity", &Crank::heldMaxAngularVelocity)
        .Field("heldAngularDrag", &Crank::heldAngularDrag)
        .Field("holdTime", &Crank::holdTime)
        .Field("pointerId", &Crank::pointerId)
        .RuntimeState()
        .Field("targetAngle", &Crank::targetAngle)
        .RuntimeState()
        .Field("lastPointerAngle", &Crank::lastPointerAngle)
        .RuntimeState()
        .Field("grabAngleOffset", &Crank::grabAngleOffset)
        .RuntimeState()
        .Field("turnDirection", &Crank::turnDirection)
        .RuntimeState()
        .Field("lastAngleDelta", &Crank::lastAngleDelta)
        .RuntimeState()
        .Field("screenCenter", &Crank::screenCenter)
        .RuntimeState()
        .Field("lastPointerPosition", &Crank::lastPointerPosition)
        .RuntimeState()
        .Field("savedMaxAngularVelocity", &Crank::savedMaxAngularVelocity)
        .RuntimeState()
        .Field("savedAngularDrag", &Crank::savedAngularDrag)
        .RuntimeState()
        .Field("body", &Crank::body)
        .RuntimeState()
        .Field("crankValue", &Crank::crankValue)
        .RuntimeState()
        .Field("atLimit", &Crank::atLimit)
        .RuntimeState()
        .Field("recentlyDragged", &Crank::recentlyDragged)
        .RuntimeState()
        .Property("TargetAngle", &Crank::TargetAngle, &Crank::set_TargetAngle);
}

}  // namespace game
