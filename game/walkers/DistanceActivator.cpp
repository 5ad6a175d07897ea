/*
 * Start files the listed objects in a map sorted by x, and Update takes them from its front, so a
 * frame in which nothing is due costs one comparison.
 */
#include "game/walkers/DistanceActivator.h"

#include <string>

#include "engine/core/TypeBuilder.h"

namespace game {

void DistanceActivated::Start() {
    if (!startActive && !activated_) gameObject()->SetActive(false);
}

void DistanceActivated::Activate() {
    // Set before the switch-on, so that a Start brought on by it does not switch the object off
    // again.
    activated_ = true;
    gameObject()->SetActive(true);
}

void DistanceActivator::Start() {
    for (const Ref<DistanceActivated>& activatable : activatables) {
        if (!activatable) continue;
        const float x = activatable->transform()->position().x;
        float key = x;
        int tries = 1;
        // Map keys are unique, so a second object at x 5 gets about 4.99. Stepping down makes it
        // due slightly early, not late. After 101 taken keys the object is left out, and only
        // ActivateAll still reaches it.
        while (pending.contains(key) && tries < kMaxKeys) {
            key -= kKeyStep;
            ++tries;
        }
        if (pending.contains(key)) {
            Debug::Log("DistanceActivator: no free key near x " + std::to_string(x), activatable.get());
            continue;
        }
        pending.emplace(key, activatable);
    }
}

void DistanceActivator::Update() {
    const float limit = transform()->position().x + activationDistance;
    while (!pending.empty() && pending.begin()->first <= limit) {
        // Copied out first, since erasing destroys the map's entry.
        Ref<DistanceActivated> next = pending.begin()->second;
        pending.erase(pending.begin());
        if (next) next->Activate();
    }
}

void DistanceActivator::ActivateAll() {
    pending.clear();
    for (const Ref<DistanceActivated>& activatable : activatables)
        if (activatable) activatable->Activate();
}

ENGINE_REGISTER(DistanceActivated) {
    type.Field("startActive", &DistanceActivated::startActive).Method("Activate", &DistanceActivated::Activate);
}

ENGINE_REGISTER(DistanceActivator) {
    type.Field("activationDistance", &DistanceActivator::activationDistance)
        .Field("activatables", &DistanceActivator::activatables)
        .Method("ActivateAll", &DistanceActivator::ActivateAll);
}

}  // namespace game
