/*
 * Forwards two kinds of call to every member that is set, skipping empty entries. The shaping
 * listener is held only while the component is enabled, whereas ApplyToAll works whenever it is
 * called.
 */
#include "game/world/TorqueGroup.h"

#include "engine/core/TypeBuilder.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

// Runs before OnEnable, which needs splineEvents to subscribe. With no attached object, spline or
// events component the reference stays null, and the group then responds to direct calls only.
void TorqueGroup::Awake() {
    auto* attached = GetComponentInParent<SplineAttachedObject>();
    Spline* spline = attached ? attached->Spline() : nullptr;
    splineEvents = Ref(spline ? spline->GetComponent<SplineEvents>() : nullptr);
}

void TorqueGroup::OnEnable() {
    if (splineEvents) splineEvents->AddShapingStartedListener(Action<>(this, &TorqueGroup::ApplyAllOnce));
}

void TorqueGroup::OnDisable() {
    if (splineEvents) splineEvents->RemoveShapingStartedListener(Action<>(this, &TorqueGroup::ApplyAllOnce));
}

void TorqueGroup::ApplyToAll(Vector3 torquePerSecond, float amount) {
    for (const Ref<TorqueApplier>& member : members)
        if (member) member->ApplyPerSecond(torquePerSecond, amount);
}

void TorqueGroup::ApplyAllOnce() {
    for (const Ref<TorqueApplier>& member : members)
        if (member) member->Apply();
}

ENGINE_REGISTER(TorqueGroup) {
    type.Field("members", &TorqueGroup::members)
        .Field("splineEvents", &TorqueGroup::splineEvents)
        .RuntimeState()
        .Method("ApplyAllOnce", &TorqueGroup::ApplyAllOnce);
}

}  // namespace game
