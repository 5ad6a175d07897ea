/*
 * Start copies the local position, rotation and scale into three fields, and Restore writes them
 * back as often as it is called.
 */
#include "game/walkers/TransformSnapshot.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void TransformSnapshot::Start() {
    storedLocalPosition = transform()->localPosition();
    storedLocalRotation = transform()->localRotation();
    storedLocalScale = transform()->localScale();
}

// The values are relative to the parent, so if the parent has moved since Start, the object
// returns to its place under it, not to its old world position.
void TransformSnapshot::Restore() {
    transform()->set_localPosition(storedLocalPosition);
    transform()->set_localRotation(storedLocalRotation);
    transform()->set_localScale(storedLocalScale);
}

ENGINE_REGISTER(TransformSnapshot) {
    type.Field("storedLocalPosition", &TransformSnapshot::storedLocalPosition)
        .RuntimeState()
        .Field("storedLocalRotation", &TransformSnapshot::storedLocalRotation)
        .RuntimeState()
        .Field("storedLocalScale", &TransformSnapshot::storedLocalScale)
        .RuntimeState()
        .Method("Restore", &TransformSnapshot::Restore);
}

}  // namespace game
