// A state machine behaviour for a walker's animator controller, placed on a
// layer: on the first frame of each leap of the walker on the animator's
// object it sets the leap trigger, so that the controller plays the take-off,
// whose animation event hands the cue back to the walker (SmoothSwitch).
#pragma once

#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "game/framework/Common.h"

namespace game {

class WalkerLeapTrigger : public StateMachineBehaviour {
    ENGINE_OBJECT(WalkerLeapTrigger, StateMachineBehaviour)
public:
    WalkerLeapTrigger() = default;

    // The controller's trigger parameter that starts the take-off.
    std::string triggerName = "leap";

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    void Watch(Animator* animator);

    // Whether the walker was leaping at the last look: the trigger fires on
    // the rising edge only, once per leap however long it lasts.
    bool wasSwitching_ = false;
};

}  // namespace game
