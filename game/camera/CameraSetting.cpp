/*
 * Applies a shot to the current camera and, on request, to the player's character. While playing,
 * Apply goes through the CameraController on the camera; otherwise it falls back to the virtual
 * MoveCameraHere. The character's walker is looked up on first need, cached, and refreshed through
 * the game controller's player-changed event. TargetedCameraSetting builds on the same calls to
 * line up two shots and switch between them.
 */
#include "game/camera/CameraSetting.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Application.h"
#include "game/camera/CameraController.h"
#include "game/camera/GameCamera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

Camera* CameraSetting::CurrentCamera() { return GameCamera::CurrentCamera(); }

void CameraSetting::Apply(bool applyCharacter, bool blend, float blendTime) {
    // Nothing but the preview camera changes outside play: the character is left alone. As
    // MoveCameraHere is virtual, a TargetedCameraSetting turns the camera here as well.
    if (!Application::isPlaying()) {
        MoveCameraHere();
        return;
    }
    Camera* camera = CurrentCamera();
    CameraController* controller = camera ? camera->GetComponent<CameraController>() : nullptr;
    if (!controller) return;
    if (blend) {
        // Set before BlendTo, so that the duration is already in place when this blend starts.
        if (blendTime > 0.0f) controller->SetNextMoveDuration(blendTime);
        controller->BlendTo(this);
    } else {
        controller->CutTo(this);
    }
    if (!applyCharacter || !characterSpline) return;
    // This throws without a player, and by then the controller has already been told to cut or
    // blend.
    MoveOnSpline* walker = GetCharacterWalker();
    walker->SetSplineAndParameter(characterSpline.get(), characterParameter);
    if (Animator* animator = walker->GetComponent<Animator>()) animator->Play(std::string(kCharacterPlacedState));
}

void CameraSetting::BlendWithCharacter(float blendTime) {
    MoveOnSpline* walker = GetCharacterWalker();
    // The route's end is read before Apply, because the camera move may stop the walker. Fetching
    // the walker first also means that a missing player throws before the camera is touched.
    const std::optional<SplinePosition> end = walker->GetRouteEnd();
    Apply(false, true, blendTime);
    if (end) walker->MoveTo(*end, true);
}

void CameraSetting::SetCameraPosition() {
    if (CurrentCamera()) Apply(false, false, -1.0f);
}

void CameraSetting::SetTargetPosition() {
    if (Camera* camera = CurrentCamera()) transform()->set_position(camera->transform()->position());
}

void CameraSetting::MoveCameraHere() {
    if (Camera* camera = CurrentCamera()) camera->transform()->set_position(transform()->position());
}

MoveOnSpline* CameraSetting::GetCharacterWalker() {
    // Reached only while the cache is empty. The listener attached below then keeps the cache in
    // step with later player changes.
    if (characterWalker) return characterWalker.get();
    RefreshCharacterWalker();
    if (GameController* controller = GameController::Instance()) {
        // Equal listeners are one: the re-read is attached once however
        // often the cache is refilled.
        const Action<> refresh(this, &CameraSetting::RefreshCharacterWalker);
        controller->onPlayerChanged.RemoveListener(refresh);
        controller->onPlayerChanged.AddListener(refresh);
    }
    if (!characterWalker)
        throw NullReferenceError("CameraSetting " + gameObject()->HierarchyPath() +
                                 " needs a player character (an object tagged " + std::string(kPlayerTag) +
                                 " with a MoveOnSpline)");
    return characterWalker.get();
}

// Stores null when no player is found, so the next GetCharacterWalker call searches again.
void CameraSetting::RefreshCharacterWalker() { characterWalker = engine::Ref(FindPlayerWalker()); }

void TargetedCameraSetting::MoveCameraHere() {
    CameraSetting::MoveCameraHere();
    if (Camera* camera = CurrentCamera()) camera->transform()->set_rotation(transform()->rotation());
}

void TargetedCameraSetting::AlignWithOther() {
    if (!other) return;
    const Vector3 p = other->transform()->position();
    Transform* own = transform();
    own->set_position(Vector3(p.x, p.y, own->position().z));
    Transform* parent = own->parent();
    // Without a common parent the job is done: only this shot has moved.
    if (!parent || other->transform()->parent() != parent) return;
    // Moving the parent drags both children along, so their world places are noted first and
    // written back afterwards. With this shot at (1, 2, -10), the other at (5, 6, -20) and the
    // parent at the origin, the parent ends at (5, 6, 0), this shot at (5, 6, -10) and the other
    // where it was.
    const Vector3 ownPlace = own->position();
    const Vector3 otherPlace = other->transform()->position();
    parent->set_position(Vector3(p.x, p.y, parent->position().z));
    own->set_position(ownPlace);
    other->transform()->set_position(otherPlace);
}

void TargetedCameraSetting::ToggleCamera() {
    Camera* camera = CurrentCamera();
    // Only the position tells which shot is showing; the rotation is not compared. A camera
    // standing at neither shot goes to this one.
    if (other && camera && camera->transform()->position() == transform()->position())
        other->SetCameraPosition();
    else
        SetCameraPosition();
}

ENGINE_REGISTER(CameraSetting) {
    type.Field("characterSpline", &CameraSetting::characterSpline)
        .Field("characterParameter", &CameraSetting::characterParameter)
        .Range(0, 1)
        .Field("characterWalker", &CameraSetting::characterWalker)
        .RuntimeState()
        .Field("includeInAnalytics", &CameraSetting::includeInAnalytics)
        .Field("setCameraPositionButton", &CameraSetting::setCameraPositionButton)
        .Button("SetCameraPosition")
        .Field("setTargetPositionButton", &CameraSetting::setTargetPositionButton)
        .Button("SetTargetPosition")
        .Method("ActivateWithCharacter", &CameraSetting::ActivateWithCharacter)
        .Method("BlendCamera", &CameraSetting::BlendCamera)
        .Method("BlendWithCharacter", &CameraSetting::BlendWithCharacter)
        .Method("SetCameraPosition", &CameraSetting::SetCameraPosition)
        .Method("SetTargetPosition", &CameraSetting::SetTargetPosition)
        .Method("MoveCameraHere", &CameraSetting::MoveCameraHere);
}

// The Button strings match the Method names registered below, so a rename has to change both.
ENGINE_REGISTER(TargetedCameraSetting) {
    type.Field("other", &TargetedCameraSetting::other)
        .Field("alignWithOtherButton", &TargetedCameraSetting::alignWithOtherButton)
        .Button("AlignWithOther")
        .Field("toggleCameraButton", &TargetedCameraSetting::toggleCameraButton)
        .Button("ToggleCamera")
        .Method("AlignWithOther", &TargetedCameraSetting::AlignWithOther)
        .Method("ToggleCamera", &TargetedCameraSetting::ToggleCamera)
        .Method("ButtonsEnabled", &TargetedCameraSetting::ButtonsEnabled);
}

}  // namespace game
