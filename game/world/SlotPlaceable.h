// A walker that claims the first free slot of the scene's slot group when it
// touches the group, walks to stand beside it and sets what it carries on
// top of it. While it walks there its pausedBehaviour (the character's tap
// control) is off; a walk that stops short, or cannot be planned, frees the
// slot again and gives the control back.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/framework/Common.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/world/SlotGroup.h"

namespace game {

class SlotPlaceable : public MonoBehaviour {
    ENGINE_OBJECT(SlotPlaceable, MonoBehaviour)
public:
    Ref<GameObject> carried;

    // Run-time state.
    Ref<SlotGroup> slotGroup;
    Ref<Transform> claimedSlot;
    Ref<Behaviour> pausedBehaviour;
    Ref<MoveOnSpline> walker;

    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnArrived();
    void OnStopped();
    void StopListening();
    // Frees the claimed slot and gives the control back.
    void GiveUp();
};

}  // namespace game
