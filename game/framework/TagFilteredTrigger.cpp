/*
 * Tells listeners when a collider with the right tag enters or leaves. Entering makes the collider
 * current, adds it to inside_ and raises onEnter; leaving takes it out and raises onExit. If the
 * entering object has an ICharacterColliderOff component, its event calls Leave, which feeds
 * current through the same exit path as the physics callback. Disabling the trigger takes that
 * path too.
 */
#include "game/framework/TagFilteredTrigger.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/framework/WalkerEvents.h"

namespace game {

bool TagFilteredTrigger::PassesTag(const Collider* other) const {
    return filterTag.empty() || (other && other->gameObject()->CompareTag(filterTag));
}

void TagFilteredTrigger::OnTriggerEnter(Collider* other) {
    if (!other || !PassesTag(other)) return;
    // A newcomer replaces current, so the old one's listener goes first:
    // otherwise it would stay attached with nothing left to remove it.
    DetachController();
    auto* controller = other->gameObject()->GetComponent<ICharacterColliderOff>();
    if (controller) {
        // The interface is no Component, so a cross-cast gets the reference to store;
        // DetachController casts it back.
        currentController = Ref<Component>(dynamic_cast<Component*>(controller));
        controller->ColliderOffEvent().AddListener(engine::Action<>(this, &TagFilteredTrigger::Leave));
    }
    current = Ref<Collider>(other);
    // A repeated entry is not listed twice, though onEnter is raised again.
    if (std::find(inside_.begin(), inside_.end(), current) == inside_.end()) inside_.push_back(current);
    onEnter.Invoke(current);
}

void TagFilteredTrigger::OnTriggerExit(Collider* other) {
    if (!other) return;
    if (current.get() == other) {
        DetachController();
        current = {};
    }
    auto found = std::find(inside_.begin(), inside_.end(), Ref<Collider>(other));
    // The second report of one departure ends here, which keeps onExit to one call.
    if (found == inside_.end()) return;
    inside_.erase(found);
    onExit.Invoke(Ref<Collider>(other));
}

void TagFilteredTrigger::OnDisable() { Leave(); }

void TagFilteredTrigger::Leave() {
    if (Collider* left = current.get()) OnTriggerExit(left);
}

// May run while the collider-off event is being invoked, since Leave is its listener.
void TagFilteredTrigger::DetachController() {
    if (auto* controller = dynamic_cast<ICharacterColliderOff*>(currentController.get()))
        controller->ColliderOffEvent().RemoveListener(engine::Action<>(this, &TagFilteredTrigger::Leave));
    currentController = {};
}

ENGINE_REGISTER(TagFilteredTrigger) {
    type.Require<Collider>()
        .Field("tag", &TagFilteredTrigger::filterTag)
        .Field("current", &TagFilteredTrigger::current)
        .RuntimeState()
        .Field("currentController", &TagFilteredTrigger::currentController)
        .RuntimeState()
        .Field("onEnter", &TagFilteredTrigger::onEnter)
        .Field("onExit", &TagFilteredTrigger::onExit)
        .Method("Leave", &TagFilteredTrigger::Leave);
}

}  // namespace game
