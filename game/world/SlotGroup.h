// Places in a row where walkers set down what they carry: the slots and
// which of them are taken.
#pragma once

#include <vector>

#include "game/framework/Common.h"

namespace game {

class SlotGroup : public MonoBehaviour {
    ENGINE_OBJECT(SlotGroup, MonoBehaviour)
public:
    std::vector<Ref<Transform>> slots;
    std::vector<bool> filled;

    void Awake() override;
    // The free slot of the lowest index; null when all are taken.
    Transform* FirstFreeSlot() const;
    // Nothing for a slot that is not in the group.
    void MarkFilled(const Transform* slot);
    void MarkFree(const Transform* slot);
    // An empty group counts as all filled.
    bool AllFilled() const;

private:
    void Mark(const Transform* slot, bool value);
};

}  // namespace game
