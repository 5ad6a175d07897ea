/*
 * Gives the callbacks empty defaults; the three per-frame ones also set their own bit in
 * defaults_, so an instance records that a default was reached at the first such call, not at
 * construction.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(StateMachineBehaviour) {}

void StateMachineBehaviour::OnStateEnter(Animator*, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateUpdate(Animator*, const AnimatorStateInfo&, int) { defaults_ |= kDefaultUpdate; }
void StateMachineBehaviour::OnStateExit(Animator*, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateMove(Animator*, const AnimatorStateInfo&, int) { defaults_ |= kDefaultMove; }
void StateMachineBehaviour::OnStateIK(Animator*, const AnimatorStateInfo&, int) { defaults_ |= kDefaultIK; }
void StateMachineBehaviour::OnStateMachineEnter(Animator*, int) {}

}  // namespace engine
