/*
 * Turns the enter, update and exit callbacks of animator states into calls on the game's
 * components. For the behaviours built on AnimatorStateBehaviourBase, enter and exit first pass
 * through SetAnimator, which calls OnAnimatorChanged only for a different animator; there
 * subclasses fetch the component they work on. Their own step follows and relies on that fetch, so
 * overrides must call the base first. AnimatorBoolSetter and StateEventBehaviour skip this caching
 * and use the animator they are handed.
 */
#include "game/animation/AnimatorStateBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "game/animation/AnimatorUtil.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

engine::Animator* AnimatorStateBehaviourBase::Animator() const {
    if (!animator)
        throw NullReferenceError("the animator of " + GetType().name() + " is not known before a state callback");
    return animator.get();
}

void AnimatorStateBehaviourBase::SetAnimator(engine::Animator* newAnimator) {
    // Repeated callbacks from one animator stop here, so components are not fetched again on every
    // enter and exit.
    if (animator.get() == newAnimator) return;
    // Stored before the hook runs, because the overrides of OnAnimatorChanged read this field.
    animator = Ref(newAnimator);
    OnAnimatorChanged();
}

void AnimatorStateBehaviourBase::OnStateEnter(engine::Animator* a, const AnimatorStateInfo&, int) { SetAnimator(a); }

// Exit stores the animator as well, so an exit step never works on one left from an earlier
// callback. Updates do not pass through here and use what enter stored.
void AnimatorStateBehaviourBase::OnStateExit(engine::Animator* a, const AnimatorStateInfo&, int) { SetAnimator(a); }

void AnimationFrameStateBehaviour::OnAnimatorChanged() {
    creatureAnimator = Ref(animator ? animator->GetComponent<CreatureAnimator>() : nullptr);
}

void AnimationFrameStateBehaviour::OnStateEnter(engine::Animator* a, const AnimatorStateInfo& stateInfo,
                                                int layerIndex) {
    AnimatorStateBehaviourBase::OnStateEnter(a, stateInfo, layerIndex);
    // Forgetting the clip makes the first valid frame after entry count as new, even if the state
    // is re-entered on the same clip and frame. lastFrame can stay, since the clip comparison
    // already fails.
    lastClip = {};
    Check(AnimatorUtil::GetDominantClipInfo(a, layerIndex).clip, stateInfo.normalizedTime);
}

void AnimationFrameStateBehaviour::OnStateUpdate(engine::Animator* a, const AnimatorStateInfo& stateInfo,
                                                 int layerIndex) {
    Check(AnimatorUtil::GetDominantClipInfo(a, layerIndex).clip, stateInfo.normalizedTime);
}

void AnimationFrameStateBehaviour::OnStateExit(engine::Animator* a, const AnimatorStateInfo& stateInfo,
                                               int layerIndex) {
    AnimatorStateBehaviourBase::OnStateExit(a, stateInfo, layerIndex);
    // Checks the remembered clip instead of asking the layer again, so only a new frame number can
    // notify here. If no frame was recorded since entry there is no clip and nothing happens.
    if (checkOnExit && lastClip) Check(lastClip.get(), stateInfo.normalizedTime);
}

// Notifies once per change seen, not once per frame passed: updates at frames 3, 3, 6 notify
// twice, and looping back to 0 notifies again.
void AnimationFrameStateBehaviour::Check(AnimationClip* clip, float normalizedTime) {
    const int frame = AnimatorUtil::GetFrameIndex(clip, normalizedTime);
    // A negative index means there is no frame to report; the remembered clip and frame stay
    // untouched.
    if (frame < 0) return;
    if (clip == lastClip.get() && frame == lastFrame) return;
    lastClip = Ref(clip);
    lastFrame = frame;
    // The frame was recorded above even if there is no creature animator to tell.
    if (creatureAnimator) creatureAnimator->NotifyOwner();
}

// The base call comes first so that the subclass has its component before Execute runs. Flags
// combine as bits: OnEnter with OnExit is 5, so 5 & 4 runs on exit while 5 & 2 is 0 and updates
// are skipped.
void ComponentStateBehaviour::OnStateEnter(engine::Animator* a, const AnimatorStateInfo& stateInfo, int layerIndex) {
    AnimatorStateBehaviourBase::OnStateEnter(a, stateInfo, layerIndex);
    if (HasFlag(callbackFlags, StateCallbackFlags::OnEnter)) Execute();
}

void ComponentStateBehaviour::OnStateUpdate(engine::Animator*, const AnimatorStateInfo&, int) {
    if (HasFlag(callbackFlags, StateCallbackFlags::OnUpdate)) Execute();
}

void ComponentStateBehaviour::OnStateExit(engine::Animator* a, const AnimatorStateInfo& stateInfo, int layerIndex) {
    AnimatorStateBehaviourBase::OnStateExit(a, stateInfo, layerIndex);
    if (HasFlag(callbackFlags, StateCallbackFlags::OnExit)) Execute();
}

// The reference is held as a Component, so the interface has to be recovered by a cast; a null
// reference gives null.
IAnimationOwner* TagCheckStateBehaviour::Owner() const { return dynamic_cast<IAnimationOwner*>(owner_.get()); }

IAnimationOwner& TagCheckStateBehaviour::RequireOwner() const {
    IAnimationOwner* owner = Owner();
    if (!owner)
        throw NullReferenceError("TagCheckStateBehaviour: " + GameUtil::Describe(animator.get()) +
                                 " has no animation owner");
    return *owner;
}

// Finds the owner and decides about the tags once per animator, so an enter and the matching exit
// agree and a halt is followed by its release. One matching tag is enough to switch the behaviour
// off.
void TagCheckStateBehaviour::OnAnimatorChanged() {
    owner_ = Ref(animator ? dynamic_cast<Component*>(animator->GetComponent<IAnimationOwner>()) : nullptr);
    // Reset first, because the previous animator may have carried an ignored tag.
    isActive = true;
    if (!animator) return;
    for (const std::string& tag : ignoredTags) {
        if (animator->gameObject()->CompareTag(tag)) {
            isActive = false;
            break;
        }
    }
}

void TagCheckStateBehaviour::OnStateEnter(engine::Animator* a, const AnimatorStateInfo& stateInfo, int layerIndex) {
    AnimatorStateBehaviourBase::OnStateEnter(a, stateInfo, layerIndex);
    // An ignored animator needs no owner: RequireOwner, which throws, is reached only while
    // active.
    if (isActive) RequireOwner().SetHalted(true);
}

void TagCheckStateBehaviour::OnStateExit(engine::Animator* a, const AnimatorStateInfo& stateInfo, int layerIndex) {
    AnimatorStateBehaviourBase::OnStateExit(a, stateInfo, layerIndex);
    if (isActive) RequireOwner().SetHalted(false);
}

void AnimatorBoolSetter::OnStateEnter(engine::Animator* a, const AnimatorStateInfo&, int) {
    a->SetBool(parameterName, true);
}

void AnimatorBoolSetter::OnStateExit(engine::Animator* a, const AnimatorStateInfo&, int) {
    a->SetBool(parameterName, false);
}

void StateEventBehaviour::OnStateEnter(engine::Animator* a, const AnimatorStateInfo&, int) {
    // An animator whose object has no CreatureAnimator raises nothing.
    if (auto* creature = a->GetComponent<CreatureAnimator>()) creature->relayEvent2.Invoke();
}

ENGINE_REGISTER(AnimatorStateBehaviourBase) {
    type.Field("animator", &AnimatorStateBehaviourBase::animator).RuntimeState();
}

ENGINE_REGISTER(AnimationFrameStateBehaviour) {
    type.Field("checkOnExit", &AnimationFrameStateBehaviour::checkOnExit)
        .Field("lastClip", &AnimationFrameStateBehaviour::lastClip)
        .RuntimeState()
        .Field("lastFrame", &AnimationFrameStateBehaviour::lastFrame)
        .RuntimeState()
        .Field("creatureAnimator", &AnimationFrameStateBehaviour::creatureAnimator)
        .RuntimeState();
}

ENGINE_REGISTER(ComponentStateBehaviour) { type.Field("callbackFlags", &ComponentStateBehaviour::callbackFlags); }

ENGINE_REGISTER(TagCheckStateBehaviour) {
    // owner_ is not registered; OnAnimatorChanged finds it again.
    type.Field("ignoredTags", &TagCheckStateBehaviour::ignoredTags)
        .Field("isActive", &TagCheckStateBehaviour::isActive)
        .RuntimeState();
}

ENGINE_REGISTER(AnimatorBoolSetter) { type.Field("parameterName", &AnimatorBoolSetter::parameterName); }

ENGINE_REGISTER(StateEventBehaviour) {}

}  // namespace game
