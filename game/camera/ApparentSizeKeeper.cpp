/*
 * Start fixes the scale once and derives the depth factor; Update then rebuilds the position from
 * the stored start position each frame. Nothing accumulates, but movement applied to the object by
 * other code is overwritten.
 */
#include "game/camera/ApparentSizeKeeper.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace game {

void ApparentSizeKeeper::Start() {
    Transform* own = transform();
    startPosition = own->position();
    startScale = own->localScale();
    const Camera* camera = Camera::main();
    cameraStartZ = camera ? camera->transform()->position().z : 0.0f;
    // z = 75 gives -0.5 and half size, z = -75 gives 0.5 and one and a half times the size. The
    // lower bound keeps the scale from turning negative.
    depthFactor = std::max(startPosition.z / -kVanishingDepth, -1.0f);
    if (!camera || !camera->orthographic) {
        set_enabled(false);
        return;
    }
    own->set_localScale(startScale * (1.0f + depthFactor));
    own->set_position(startPosition + startPosition * depthFactor);
}

void ApparentSizeKeeper::Update() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Vector3 c = camera->transform()->position();
    // With factor -0.5, start x 10 and camera x 4 the result is 10 + 6 * -0.5 = 7.
    transform()->set_position(startPosition + (startPosition - Vector3(c.x, c.y, c.z - cameraStartZ)) * depthFactor);
}

ENGINE_REGISTER(ApparentSizeKeeper) {
    type.Field("startPosition", &ApparentSizeKeeper::startPosition)
        .RuntimeState()
        .Field("startScale", &ApparentSizeKeeper::startScale)
        .RuntimeState()
        .Field("depthFactor", &ApparentSizeKeeper::depthFactor)
        .RuntimeState()
        .Field("cameraStartZ", &ApparentSizeKeeper::cameraStartZ)
        .RuntimeState();
}

}  // namespace game
