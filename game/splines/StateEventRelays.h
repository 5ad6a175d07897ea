// Animator state behaviours: two raise the first or the fourth state event of
// the animated object's creature animator when their state is entered; the
// last has no behaviour of its own, for controllers that name it.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "game/framework/Common.h"

namespace game {

class StateFirstEventRelay : public StateMachineBehaviour {
    ENGINE_OBJECT(StateFirstEventRelay, StateMachineBehaviour)
public:
    StateFirstEventRelay() = default;

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

class StateFourthEventRelay : public StateMachineBehaviour {
    ENGINE_OBJECT(StateFourthEventRelay, StateMachineBehaviour)
public:
    StateFourthEventRelay() = default;

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

class PlainStateBehaviour : public StateMachineBehaviour {
    ENGINE_OBJECT(PlainStateBehaviour, StateMachineBehaviour)
public:
    PlainStateBehaviour() = default;
};

}  // namespace game
