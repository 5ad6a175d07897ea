/*
 * Compares IsSwitching of the walker on the animator's object with the previous look and sets the
 * trigger when it turns true. Enter and update both go through Watch, so they share wasSwitching_.
 */
#include "game/walkers/WalkerLeapTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/IAnimatedWalker.h"

namespace game {

void WalkerLeapTrigger::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) { Watch(animator); }

void WalkerLeapTrigger::OnStateUpdate(Animator* animator, const AnimatorStateInfo&, int) { Watch(animator); }

void WalkerLeapTrigger::Watch(Animator* animator) {
    const auto* walker = animator->GetComponent<IAnimatedWalker>();
    const bool switching = walker && walker->IsSwitching();
    if (switching && !wasSwitching_) animator->SetTrigger(triggerName);
    // Without a walker this stores false, so one found later in mid-leap still fires.
    wasSwitching_ = switching;
}

ENGINE_REGISTER(WalkerLeapTrigger) {
    type.Field("triggerName", &WalkerLeapTrigger::triggerName)
        .Tooltip("The trigger parameter that starts the walker's take-off");
}

}  // namespace game
