// A script on a state of an animator controller (or on a layer, for every
// state in it). The controller holds a prototype; each animator plays its own
// copy, made with the prototype's serialised fields, whose OnEnable runs once
// they are set.
//
// In an animator's update, for each layer: when a state is left (by a
// transition starting, or Play) the old state's OnStateExit runs, then the new
// state's OnStateEnter; OnStateUpdate runs on each later frame until the exit.
// Then, once the animated members are written, OnStateMove, and OnStateIK on
// layers with an IK pass, on every frame the state is in. OnStateMachineEnter
// runs when a layer starts, before its first state's OnStateEnter. During a
// transition the destination is the state that is in. Overrides do not call
// the base callbacks: those mark themselves unused, and are not called again.
#pragma once

#include <cstdint>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/ScriptableObject.h"

namespace engine {

class Animator;

class StateMachineBehaviour : public ScriptableObject {
    ENGINE_OBJECT(StateMachineBehaviour, ScriptableObject)
public:
    StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateMove(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateIK(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateMachineEnter(Animator* animator, int stateMachinePathHash);

private:
    friend class Animator;
    // The per-frame callbacks mark themselves here when they are the empty
    // defaults, so that the animator stops calling them.
    enum : uint8_t { kDefaultUpdate = 1, kDefaultMove = 2, kDefaultIK = 4 };
    uint8_t defaults_ = 0;
};

}  // namespace engine
