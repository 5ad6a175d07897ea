#include "game/animation/CreatureAnimator.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void CreatureAnimator::Awake() {
    if (!animator) animator = Ref(GetComponent<engine::Animator>());
}

void CreatureAnimator::Start() { owner_ = Ref(dynamic_cast<Component*>(GetComponent<IAnimationOwner>())); }

IAnimationOwner* CreatureAnimator::Owner() const { return dynamic_cast<IAnimationOwner*>(owner_.get()); }

void CreatureAnimator::NotifyOwner() {
    if (IAnimationOwner* owner = Owner()) owner->SmoothSwitch();
}

ENGINE_REGISTER(CreatureAnimator) {
    type.Field("animator", &CreatureAnimator::animator)
        .Tooltip("The creature's animator; the object's own when empty")
        .Field("relayEvent1", &CreatureAnimator::relayEvent1)
        .Field("relayEvent2", &CreatureAnimator::relayEvent2)
        .Tooltip("Raised when a state with a StateEventBehaviour is entered")
        .Field("relayEvent3", &CreatureAnimator::relayEvent3)
        .Field("relayEvent4", &CreatureAnimator::relayEvent4)
        .Method("NotifyOwner", &CreatureAnimator::NotifyOwner)
        .Method("RaiseEvent1", &CreatureAnimator::RaiseEvent1)
        .Method("RaiseEvent2", &CreatureAnimator::RaiseEvent2)
        .Method("RaiseEvent3", &CreatureAnimator::RaiseEvent3)
        .Method("RaiseEvent4", &CreatureAnimator::RaiseEvent4);
}

}  // namespace game
