/*
 * Runs a claim on a slot from touch to placement. The trigger reserves the slot, turns the paused
 * behaviour off and starts a walk; the walker's reached and stopped events then decide the
 * outcome. Reaching the place sets the carried object down and disables this component, while
 * stopping undoes the claim so that a later touch can try again. A non-null claimedSlot marks a
 * claim as open or fulfilled.
 */
#include "game/world/SlotPlaceable.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/walkers/CharacterMover.h"

namespace game {

namespace {

// Extents are half sizes, measured from the centre of the bounds. A missing object or renderer
// counts as zero size.
Vector3 RendererExtents(const GameObject* object) {
    const auto* renderer = object ? object->GetComponent<Renderer>() : nullptr;
    return renderer ? renderer->bounds().extents : Vector3::zero();
}

}  // namespace

void SlotPlaceable::Start() {
    slotGroup = Ref(FindObjectOfType<SlotGroup>());
    pausedBehaviour = Ref<Behaviour>(GetComponent<CharacterMover>());
    walker = Ref(GetComponent<MoveOnSpline>());
}

void SlotPlaceable::OnTriggerEnter(Collider* other) {
    // A walker already on its way keeps its slot.
    if (claimedSlot || !slotGroup || !walker || !other || other->gameObject() != slotGroup->gameObject()) return;
    Transform* slot = slotGroup->FirstFreeSlot();
    if (!slot) return;
    claimedSlot = Ref(slot);
    // The slot is marked before the walk begins, so another walker touching the group meanwhile is
    // offered a different one.
    slotGroup->MarkFilled(slot);
    if (pausedBehaviour) pausedBehaviour->set_enabled(false);
    Camera* camera = Camera::main();
    // The two half widths put the walker edge to edge with the slot on its left: 0.5 for the slot
    // and 0.3 for the walker give a target 0.8 below the slot's x.
    const float aside = RendererExtents(slot->gameObject()).x + RendererExtents(gameObject()).x;
    const Vector3 target = slot->position() - Vector3(aside, 0, 0);
    const Vector3 screen = camera ? camera->WorldToScreenPoint(target) : Vector3::zero();
    // The walker takes a screen point, hence the projection. The listeners are added only once the
    // walk is accepted, so giving up here has none to remove.
    if (!camera || !walker->MoveToScreenPoint({screen.x, screen.y}, true)) {
        GiveUp();
        return;
    }
    walker->reached.AddListener(Action<>(this, &SlotPlaceable::OnArrived));
    walker->stopped.AddListener(Action<>(this, &SlotPlaceable::OnStopped));
}

void SlotPlaceable::OnArrived() {
    // From here on a stop must not reach OnStopped, which would free the slot that has just been
    // used.
    if (walker) walker->stopped.RemoveListener(Action<>(this, &SlotPlaceable::OnStopped));
    if (carried && claimedSlot) {
        // Half heights again: 0.5 for the slot and 0.2 for the carried object lift its position
        // 0.7 above the slot's.
        const float up = RendererExtents(claimedSlot->gameObject()).y + RendererExtents(carried.get()).y;
        carried->transform()->set_position(claimedSlot->position() + Vector3(0, up, 0));
    }
    // Disabling leads to OnDisable, which removes the remaining reached listener. claimedSlot
    // stays set, so further touches are refused.
    set_enabled(false);
}

void SlotPlaceable::OnStopped() {
    StopListening();
    GiveUp();
}

void SlotPlaceable::GiveUp() {
    if (pausedBehaviour) pausedBehaviour->set_enabled(true);
    // The slot must be freed before claimedSlot is cleared, since the reference is what identifies
    // it to the group.
    if (slotGroup && claimedSlot) slotGroup->MarkFree(claimedSlot.get());
    claimedSlot = nullptr;
}

void SlotPlaceable::StopListening() {
    if (!walker) return;
    walker->reached.RemoveListener(Action<>(this, &SlotPlaceable::OnArrived));
    walker->stopped.RemoveListener(Action<>(this, &SlotPlaceable::OnStopped));
}

void SlotPlaceable::OnDisable() { StopListening(); }

void SlotPlaceable::OnDestroy() { StopListening(); }

ENGINE_REGISTER(SlotPlaceable) {
    type.Field("carried", &SlotPlaceable::carried)
        .Field("slotGroup", &SlotPlaceable::slotGroup)
        .RuntimeState()
        .Field("claimedSlot", &SlotPlaceable::claimedSlot)
        .RuntimeState()
        .Field("pausedBehaviour", &SlotPlaceable::pausedBehaviour)
        .RuntimeState()
        .Field("walker", &SlotPlaceable::walker)
        .RuntimeState();
}

}  // namespace game
