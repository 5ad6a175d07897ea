/*
 * Feeds a reported float through the virtual GetTurn into a relative rotation, so a subclass
 * changes the angle without touching the event wiring that Start sets up.
 */
#include "game/animation/MappedZRotation.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void MappedZRotation::Start() { valueSubscription.SetListener(Action<float>(this, &MappedZRotation::OnValue)); }

void MappedZRotation::OnValue(float value) { transform()->Rotate(Vector3(0.0f, 0.0f, GetTurn(value)), Space::Self); }

ENGINE_REGISTER(MappedZRotation) {
    type.Field("mapping", &MappedZRotation::mapping)
        .Field("valueSubscription", &MappedZRotation::valueSubscription)
        .Method("OnValue", &MappedZRotation::OnValue);
}

}  // namespace game
