/*
 * Keeps one taken flag per slot, matched by index, and answers searches and marks by a linear walk
 * over both lists. Awake sizes the flags and clears them, so until it has run no slot is offered
 * and marks have no effect.
 */
#include "game/world/SlotGroup.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace game {

void SlotGroup::Awake() { filled.assign(slots.size(), false); }

Transform* SlotGroup::FirstFreeSlot() const {
    for (size_t i = 0; i < slots.size() && i < filled.size(); ++i)
        if (!filled[i]) return slots[i].get();
    return nullptr;
}

void SlotGroup::Mark(const Transform* slot, bool value) {
    // The walk doesn't stop at the first match, so a transform listed twice has both its flags
    // changed.
    for (size_t i = 0; i < slots.size() && i < filled.size(); ++i)
        if (slots[i].get() == slot) filled[i] = value;
}

void SlotGroup::MarkFilled(const Transform* slot) { Mark(slot, true); }

void SlotGroup::MarkFree(const Transform* slot) { Mark(slot, false); }

bool SlotGroup::AllFilled() const {
    return std::all_of(filled.begin(), filled.end(), [](bool f) { return f; });
}

ENGINE_REGISTER(SlotGroup) { type.Field("slots", &SlotGroup::slots); }

}  // namespace game
