/*
 * Start stores the mesh's segment count as the value to go back to and subscribes to the
 * draggables found; SwitchOn and Restore then write one of the two counts. OnDestroy undoes the
 * subscriptions, since the handlers hold a pointer to this object.
 */
#include "game/splines/HoverValueSwitch.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/IDraggable.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMesh.h"

namespace game {

void HoverValueSwitch::SwitchOn() {
    if (splineMesh) splineMesh->segmentCount = value;
    // The flag follows the call, even when there is no mesh to change.
    switched = true;
}

// Goes back to the count read in Start, so a count set by other code since then is overwritten.
void HoverValueSwitch::Restore() {
    if (splineMesh) splineMesh->segmentCount = originalValue;
    switched = false;
}

void HoverValueSwitch::Start() {
    splineMesh = Ref(GetComponent<SplineMesh>());
    if (splineMesh) originalValue = splineMesh->segmentCount;
    spline = Ref(GetComponent<game::Spline>());
    draggables.clear();
    // Draggables are known by an interface, so the components are fetched untyped and the cast
    // picks them out.
    for (Component* c : gameObject()->GetComponentsInChildren<Component>())
        if (auto* draggable = dynamic_cast<IDraggable*>(c)) {
            draggables.emplace_back(c);
            draggable->BodySettled() += Action<>(this, &HoverValueSwitch::OnBodySettled);
        }
}

void HoverValueSwitch::OnDestroy() {
    // A handle that yields null makes the cast null too, and the entry is passed over.
    for (const Ref<Component>& c : draggables)
        if (auto* draggable = dynamic_cast<IDraggable*>(c.get()))
            draggable->BodySettled() -= Action<>(this, &HoverValueSwitch::OnBodySettled);
    draggables.clear();
}

ENGINE_REGISTER(HoverValueSwitch) {
    type.Require<game::Spline, SplineMesh>()
        .Field("value", &HoverValueSwitch::value)
        .Field("splineMesh", &HoverValueSwitch::splineMesh)
        .RuntimeState()
        .Field("originalValue", &HoverValueSwitch::originalValue)
        .RuntimeState()
        .Field("spline", &HoverValueSwitch::spline)
        .RuntimeState()
        .Field("switched", &HoverValueSwitch::switched)
        .RuntimeState()
        .Method("SwitchOn", &HoverValueSwitch::SwitchOn)
        .Method("Restore", &HoverValueSwitch::Restore)
        .Method("OnBodySettled", &HoverValueSwitch::OnBodySettled);
}

}  // namespace game
