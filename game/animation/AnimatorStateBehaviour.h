// The game's behaviours on states of an animator controller. Each animator
// plays its own copies; the base caches the animator of every enter and exit
// and tells the subclass when it changes, so a subclass fetches the
// components it works on once per animator.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "game/animation/CreatureAnimator.h"
#include "game/framework/Common.h"
#include "game/framework/IAnimationOwner.h"

namespace game {

// Which state callbacks run a ComponentStateBehaviour's action.
enum class StateCallbackFlags { None = 0, OnEnter = 1, OnUpdate = 2, OnExit = 4 };

inline bool HasFlag(StateCallbackFlags flags, StateCallbackFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

class AnimatorStateBehaviourBase : public StateMachineBehaviour {
    ENGINE_OBJECT(AnimatorStateBehaviourBase, StateMachineBehaviour)
public:
    // The animator of the last state callback.
    Ref<engine::Animator> animator;

    // Throws NullReferenceError before any state callback.
    engine::Animator* Animator() const;
    void SetAnimator(engine::Animator* newAnimator);

    void OnStateEnter(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

    virtual void OnAnimatorChanged() {}
};

// Tells the creature's animation owner of every new frame number of the
// clip that dominates the state's layer, and of every change of that clip.
class AnimationFrameStateBehaviour : public AnimatorStateBehaviourBase {
    ENGINE_OBJECT(AnimationFrameStateBehaviour, AnimatorStateBehaviourBase)
public:
    bool checkOnExit = false;
    Ref<AnimationClip> lastClip;
    int lastFrame = 0;
    Ref<CreatureAnimator> creatureAnimator;

    void OnAnimatorChanged() override;
    void OnStateEnter(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    void Check(AnimationClip* clip, float normalizedTime);
};

// Runs Execute on the callbacks its flags name; subclasses fetch their
// component in OnAnimatorChanged.
class ComponentStateBehaviour : public AnimatorStateBehaviourBase {
    ENGINE_OBJECT(ComponentStateBehaviour, AnimatorStateBehaviourBase)
public:
    StateCallbackFlags callbackFlags = StateCallbackFlags::OnEnter;

    void OnStateEnter(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

    virtual void Execute() = 0;
};

// Halts the animation's owner while its state plays, unless the animator's
// object carries one of the ignored tags.
class TagCheckStateBehaviour : public AnimatorStateBehaviourBase {
    ENGINE_OBJECT(TagCheckStateBehaviour, AnimatorStateBehaviourBase)
public:
    std::vector<std::string> ignoredTags;
    bool isActive = false;

    // The owner found at the last animator change, or null.
    IAnimationOwner* Owner() const;

    void OnAnimatorChanged() override;
    // Throw NullReferenceError while active without an owner.
    void OnStateEnter(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    IAnimationOwner& RequireOwner() const;

    Ref<Component> owner_;
};

// Sets a bool parameter while its state plays.
class AnimatorBoolSetter : public StateMachineBehaviour {
    ENGINE_OBJECT(AnimatorBoolSetter, StateMachineBehaviour)
public:
    std::string parameterName;

    void OnStateEnter(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

// Raises the creature animator's second event when its state is entered.
class StateEventBehaviour : public StateMachineBehaviour {
    ENGINE_OBJECT(StateEventBehaviour, StateMachineBehaviour)
public:
    void OnStateEnter(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace game

ENGINE_ENUM(game::StateCallbackFlags, {"None", 0}, {"OnEnter", 1}, {"OnUpdate", 2}, {"OnExit", 4})
