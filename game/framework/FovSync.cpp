/*
 * Start captures the camera's field of view and looks up the player's two possible speed
 * components once. Update then scales from that captured value, not from the previous frame's, so
 * repeated changes do not add up.
 */
#include "game/framework/FovSync.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

void FovSync::Start() {
    targetCamera = Ref(GetComponent<engine::Camera>());
    if (!targetCamera) return;
    baseFieldOfView = targetCamera->fieldOfView;
    if (GameObject* player = GameObject::FindWithTag(kPlayerTag)) {
        // The cross-cast to Component lets a Ref hold the source; GetSourceSpeed casts it back to
        // the interface on each read.
        primarySource_ = Ref(dynamic_cast<Component*>(player->GetComponent<ISpeedSource>()));
        walkerSource_ = Ref(dynamic_cast<Component*>(player->GetComponent<IPathWalker>()));
    }
}

float FovSync::GetSourceSpeed() const {
    if (auto* primary = dynamic_cast<ISpeedSource*>(primarySource_.get())) return primary->GetSpeed();
    if (auto* walker = dynamic_cast<IPathWalker*>(walkerSource_.get())) return walker->GetSpeed();
    return 0.0f;
}

void FovSync::Update() {
    if (!targetCamera) throw NullReferenceError(GameUtil::Describe(this) + ": no camera on the object");
    const float m = mapping.Map(GetSourceSpeed());
    // A mapped 0 (or a broken mapping) would make the field of view
    // infinite: the last one stays.
    if (m != 0.0f && std::isfinite(m)) targetCamera->fieldOfView = baseFieldOfView / m;
    // Listeners also receive a value that the camera skipped.
    onChanged.Invoke(m);
}

ENGINE_REGISTER(FovSync) {
    type.Require<engine::Camera>()
        .Field("mapping", &FovSync::mapping)
        .Field("onChanged", &FovSync::onChanged)
        .Field("targetCamera", &FovSync::targetCamera)
        .RuntimeState()
        .Field("baseFieldOfView", &FovSync::baseFieldOfView)
        .RuntimeState();
}

}  // namespace game
