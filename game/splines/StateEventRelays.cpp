#include "game/splines/StateEventRelays.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/IStateEventRelays.h"

namespace game {

void StateFirstEventRelay::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    if (!animator) return;
    for (Component* c : animator->gameObject()->GetComponents<Component>())
        if (auto* relays = dynamic_cast<IStateEventRelays*>(c)) {
            relays->RaiseStateEvent(1);
            return;
        }
}

ENGINE_REGISTER(StateFirstEventRelay) {}

ENGINE_REGISTER(PlainStateBehaviour) {}

}  // namespace game
