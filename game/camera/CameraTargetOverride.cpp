/*
 * Switches the follower on the game camera between a child of this object and no target. Start
 * looks up the follower, the child and the pan controller once, and the two event methods work on
 * those references, skipping a missing follower or pan controller.
 */
#include "game/camera/CameraTargetOverride.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "game/camera/CameraSetting.h"
#include "game/camera/GameCamera.h"
#include "game/framework/GameUtil.h"

namespace game {

namespace {

// The first object with that name at any depth under `parent`.
Transform* FindBelow(Transform* parent, std::string_view name) {
    // Searches depth first: a child's whole subtree comes before its next sibling, and the parent
    // itself is not tested.
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void CameraTargetOverride::Start() {
    Camera* camera = GameCamera::GetCamera();
    follower = Ref(camera ? camera->GetComponent<RigidbodyFollower>() : nullptr);
    if (!follower) Debug::LogWarning("the camera target override finds no follower on the game camera", this);
    Transform* child = transform()->Find(kOverrideChildName);
    overrideObject = Ref(child ? child->gameObject() : nullptr);
    panZoom = Ref(engine::FindObjectOfType<CameraPanZoom>());
    // Remembered once, so a release brings back the value from the start, whatever has changed the
    // drag factor since.
    if (panZoom) savedDragFactor = panZoom->dragFactor;
}

void CameraTargetOverride::OverrideTarget() {
    // Without the named child this passes null, the same call ReleaseTarget makes to let go.
    if (follower) follower->SetTarget(overrideObject.get());
}

void CameraTargetOverride::ReleaseTarget() {
    if (follower) follower->SetTarget(nullptr);
    // Only the first object with that name counts; if it has no CameraSetting there is no cut, but
    // the drag factor is still restored.
    if (Transform* shot = FindBelow(transform()->root(), kReleaseShotName))
        if (auto* setting = shot->GetComponent<CameraSetting>()) setting->Apply(false, false, -1);
    if (panZoom) panZoom->dragFactor = savedDragFactor;
}

ENGINE_REGISTER(CameraTargetOverride) {
    type.Field("follower", &CameraTargetOverride::follower)
        .RuntimeState()
        .Field("overrideObject", &CameraTargetOverride::overrideObject)
        .RuntimeState()
        .Field("panZoom", &CameraTargetOverride::panZoom)
        .RuntimeState()
        .Field("savedDragFactor", &CameraTargetOverride::savedDragFactor)
        .RuntimeState()
        .Method("OverrideTarget", &CameraTargetOverride::OverrideTarget)
        .Method("ReleaseTarget", &CameraTargetOverride::ReleaseTarget);
}

}  // namespace game
