/*
 * Works out the world position of a fixed screen point anew in each Update, so the object keeps
 * its place when the camera moves or its pixel height changes. The camera is looked up once, in
 * Start, and kept from then on.
 */
#include "game/shaping/ScreenAnchoredObject.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameCameraAccess.h"
#include "game/framework/GameUtil.h"

namespace game {

void ScreenAnchoredObject::Start() { camera = Ref(GameCameraAccess::GetCamera()); }

void ScreenAnchoredObject::Update() {
    if (!camera) throw NullReferenceError(GameUtil::Describe(this) + ": no game camera");
    if (!depthSource) throw NullReferenceError(GameUtil::Describe(this) + ": no depth source");
    // The half height is an integer division, as the pixel height is whole.
    const Vector2 edgeMiddle(0.0f, float(camera->pixelHeight() / 2));
    // Of the depth source only z counts. A pixel height of 721 gives the screen point (0, 360).
    const Vector3 point = GameUtil::ScreenToWorldAtDepth(camera.get(), edgeMiddle, depthSource->position().z);
    transform()->set_position(point + offset);
}

ENGINE_REGISTER(ScreenAnchoredObject) {
    type.Field("camera", &ScreenAnchoredObject::camera)
        .RuntimeState()
        .Field("depthSource", &ScreenAnchoredObject::depthSource)
        .Field("offset", &ScreenAnchoredObject::offset);
}

}  // namespace game
