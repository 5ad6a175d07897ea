/*
 * Start sorts the tagged objects into two lists and pushes the current state onto them; Toggle
 * flips the state and pushes it again through Apply. Carrying the player over is a separate path:
 * ReattachAfterCameraMove subscribes to the camera mover's arrival, and OnCameraArrived
 * unsubscribes, gives the controls back and calls ReattachPlayer. The two paths share only the
 * references that Start fills in.
 */
#include "game/walkers/TaggedObjectsToggle.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "game/framework/GameController.h"
#include "game/framework/Tappable.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"

namespace game {

void TaggedObjectsToggle::Start() {
    if (GameObject* player = GameObject::FindWithTag(kPlayerTag))
        playerWalker = Ref(player->GetComponent<MoveOnSpline>());
    if (!cameraController) cameraController = Ref(GetComponent<TweenMover>());
    // The lists are built only here, so an object tagged or created later is not switched. A
    // tagged object without a ToggleGroupMember is left out.
    for (GameObject* object : GameObject::FindGameObjectsWithTag(kToggleTag)) {
        const auto* member = object->GetComponent<ToggleGroupMember>();
        if (!member) continue;
        (member->inverted ? invertedObjects : normalObjects).emplace_back(object);
    }
    // Brings the scene in line with the saved state at once, without waiting for the first Toggle.
    Apply();
}

void TaggedObjectsToggle::Apply() {
    // With state false the inverted objects are switched on and the normal ones off; with state
    // true it is the other way round.
    for (const Ref<GameObject>& object : invertedObjects) SetObjectActive(object.get(), !state);
    for (const Ref<GameObject>& object : normalObjects) SetObjectActive(object.get(), state);
}

void TaggedObjectsToggle::Toggle() {
    state = !state;
    Apply();
}

void TaggedObjectsToggle::SetObjectActive(GameObject* object, bool active) {
    // An object in the lists may have been destroyed since Start.
    if (!object) return;
    if (auto* member = object->GetComponent<ToggleGroupMember>()) member->set_enabled(active);
    if (auto* tappable = object->GetComponent<Tappable>()) tappable->set_enabled(active);
    // Only this child is deactivated as a whole. The object itself stays active, so its components
    // that are not named here keep running.
    if (Transform* child = object->transform()->Find(kToggledChildName)) child->gameObject()->SetActive(active);
    if (auto* renderer = object->GetComponent<Renderer>()) renderer->set_enabled(active);
    for (Intersector* path : object->GetComponentsInChildren<Intersector>(true)) path->set_enabled(active);
}

void TaggedObjectsToggle::ReattachAfterCameraMove() {
    if (!cameraController) return;
    cameraController->arrived.AddListener(Action<>(this, &TaggedObjectsToggle::OnCameraArrived));
    reattachPending = true;
}

void TaggedObjectsToggle::OnCameraArrived() {
    // Unsubscribing makes the hook good for one arrival; otherwise each later camera move would
    // re-attach the player and mirror the offset again.
    if (cameraController)
        cameraController->arrived.RemoveListener(Action<>(this, &TaggedObjectsToggle::OnCameraArrived));
    if (GameController* controller = GameController::Instance()) controller->RestoreControls();
    ReattachPlayer();
    reattachPending = false;
}

void TaggedObjectsToggle::ReattachPlayer() {
    if (!playerWalker || !reattachSpline) return;
    game::Spline* target = reattachSpline->GetComponent<game::Spline>();
    const game::Spline* current = playerWalker->Spline();
    // Both splines are needed: the target to land on, the current one to measure the depth between
    // the two paths.
    if (!target || !current) return;
    const Vector3 p = playerWalker->transform()->position();
    // Shifts the player's position by the depth between the two paths, so that the closest point
    // is sought as if the player already stood at the new path's depth. With paths at z 0 and 10,
    // a player at z 2 is looked up at z 12.
    const float dz = reattachSpline->transform()->position().z - current->transform()->position().z;
    const float parameter = target->GetClosestPointParam(Vector3(p.x, p.y, p.z + dz), 3, 0.0f, 1.0f, 0.01f);
    // A depth offset of 2 becomes -2, and a second carry-over turns it back to 2.
    playerWalker->offset.z = -playerWalker->offset.z;
    playerWalker->SetSplineAndParameter(target, parameter);
}

void TaggedObjectsToggle::SetMode(Ref<Object>) {}

ENGINE_REGISTER(ToggleGroupMember) { type.Field("inverted", &ToggleGroupMember::inverted); }

ENGINE_REGISTER(TaggedObjectsToggle) {
    type.Field("state", &TaggedObjectsToggle::state)
        .Field("invertedObjects", &TaggedObjectsToggle::invertedObjects)
        .RuntimeState()
        .Field("normalObjects", &TaggedObjectsToggle::normalObjects)
        .RuntimeState()
        .Field("playerWalker", &TaggedObjectsToggle::playerWalker)
        .RuntimeState()
        .Field("reattachSpline", &TaggedObjectsToggle::reattachSpline)
        .Field("cameraController", &TaggedObjectsToggle::cameraController)
        .Field("reattachPending", &TaggedObjectsToggle::reattachPending)
        .RuntimeState()
        .Method("Toggle", &TaggedObjectsToggle::Toggle)
        .Method("Apply", &TaggedObjectsToggle::Apply)
        .Method("ReattachAfterCameraMove", &TaggedObjectsToggle::ReattachAfterCameraMove)
        .Method("OnCameraArrived", &TaggedObjectsToggle::OnCameraArrived)
        .Method("ReattachPlayer", &TaggedObjectsToggle::ReattachPlayer)
        .Method("SetMode", &TaggedObjectsToggle::SetMode);
}

}  // namespace game
