// Animator state behaviours that log their state's callbacks, with the
// animator's object, the layer's dominant clip and the frame; the parameter
// logger adds the present values of the parameters it watches.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "game/framework/Common.h"

namespace game {

// Bit values of the callbacks a logger writes.
enum class StateCallbackKind { Enter = 1, Exit = 2, Update = 4, Move = 8, IK = 16 };

class AnimatorStateLogger : public StateMachineBehaviour {
    ENGINE_OBJECT(AnimatorStateLogger, StateMachineBehaviour)
public:
    AnimatorStateLogger() = default;

    // Only while the animator's object is selected in the editor; never
    // true in a player build.
    bool onlySelected = false;
    // StateCallbackKind bits.
    int callbacks = int(StateCallbackKind::Enter) | int(StateCallbackKind::Exit);
    // The layer's dominant clip, taken at state enter and exit.
    Ref<AnimationClip> clip;

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateMove(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateIK(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

    static const char* KindName(StateCallbackKind kind);

protected:
    virtual void LogState(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex,
                          StateCallbackKind kind);
    virtual void LogLayer(Animator* animator, int layerIndex, StateCallbackKind kind);

private:
    bool Logs(const Animator* animator, StateCallbackKind kind) const;
    void TakeDominantClip(Animator* animator, int layerIndex);
};

class AnimatorParameterLogger : public AnimatorStateLogger {
    ENGINE_OBJECT(AnimatorParameterLogger, AnimatorStateLogger)
public:
    AnimatorParameterLogger() = default;

    std::vector<std::string> parameters;

protected:
    void LogState(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex,
                  StateCallbackKind kind) override;
    void LogLayer(Animator* animator, int layerIndex, StateCallbackKind kind) override;

private:
    void LogParameters(Animator* animator);
};

}  // namespace game
