/*
 * Passes state entry on to the CreatureAnimator found on the animator's own object. The lookup is
 * repeated on each entry, and an object without that component is passed over silently.
 */
#include "game/splines/StateEventRelays.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "game/animation/CreatureAnimator.h"

namespace game {

void StateFirstEventRelay::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    if (!animator) return;
    if (auto* creature = animator->GetComponent<CreatureAnimator>()) creature->RaiseEvent1();
}

void StateFourthEventRelay::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    if (!animator) return;
    if (auto* creature = animator->GetComponent<CreatureAnimator>()) creature->RaiseEvent4();
}

ENGINE_REGISTER(StateFirstEventRelay) {}

ENGINE_REGISTER(StateFourthEventRelay) {}

ENGINE_REGISTER(PlainStateBehaviour) {}

}  // namespace game
