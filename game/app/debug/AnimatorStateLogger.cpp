/*
 * Turns the animator's state callbacks into log lines, filtered by a bit mask and, if wanted, by
 * editor selection. Enter, update and exit go through LogState, which names the clip; move and IK
 * go through LogLayer, which gives the layer number instead. The clip is shared state: enter and
 * exit refresh it, and updates in between log what enter stored. The parameter logger overrides
 * the two log methods, so its extra lines pass the same filter.
 */
#include "game/app/debug/AnimatorStateLogger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/animation/AnimatorUtil.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

const char* AnimatorStateLogger::KindName(StateCallbackKind kind) {
    switch (kind) {
        case StateCallbackKind::Enter:
            return "enter";
        case StateCallbackKind::Exit:
            return "exit";
        case StateCallbackKind::Update:
            return "update";
        case StateCallbackKind::Move:
            return "move";
        case StateCallbackKind::IK:
            return "IK";
    }
    // Reached for a number that is no single kind, such as two bits combined and cast to the enum.
    return "?";
}

// Each kind is one bit: the default mask is 1 | 2 = 3, so Exit (3 & 2 = 2) passes and Update (3 &
// 4 = 0) does not. The mask is tested first, so a switched-off kind never gets as far as the
// selection lookup.
bool AnimatorStateLogger::Logs(const Animator* animator, StateCallbackKind kind) const {
    if ((callbacks & int(kind)) == 0) return false;
    return !onlySelected || GameUtil::IsSelectedInEditor(animator ? animator->gameObject() : nullptr);
}

void AnimatorStateLogger::TakeDominantClip(Animator* animator, int layerIndex) {
    // Cleared first, so a layer that plays no clip logs "(none)" rather than the clip of an
    // earlier state.
    clip = nullptr;
    // Starting below zero lets a clip of weight 0 still be picked. The strict comparison keeps the
    // first of equal weights: 0.5, 0.5 picks the first, 0.2, 0.8 the second.
    float heaviest = -1;
    for (const AnimatorClipInfo& info : animator->GetCurrentAnimatorClipInfo(layerIndex))
        if (info.weight > heaviest) {
            heaviest = info.weight;
            clip = Ref(info.clip);
        }
}

void AnimatorStateLogger::OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    // Done before the filter, because an update or other later line may need the clip even when
    // enter itself is not logged.
    TakeDominantClip(animator, layerIndex);
    if (Logs(animator, StateCallbackKind::Enter)) LogState(animator, stateInfo, layerIndex, StateCallbackKind::Enter);
}

void AnimatorStateLogger::OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    if (Logs(animator, StateCallbackKind::Update)) LogState(animator, stateInfo, layerIndex, StateCallbackKind::Update);
}

void AnimatorStateLogger::OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    // The blend may have shifted since enter, so the clip is taken again before the exit line is
    // written.
    TakeDominantClip(animator, layerIndex);
    if (Logs(animator, StateCallbackKind::Exit)) LogState(animator, stateInfo, layerIndex, StateCallbackKind::Exit);
}

void AnimatorStateLogger::OnStateMove(Animator* animator, const AnimatorStateInfo&, int layerIndex) {
    if (Logs(animator, StateCallbackKind::Move)) LogLayer(animator, layerIndex, StateCallbackKind::Move);
}

void AnimatorStateLogger::OnStateIK(Animator* animator, const AnimatorStateInfo&, int layerIndex) {
    if (Logs(animator, StateCallbackKind::IK)) LogLayer(animator, layerIndex, StateCallbackKind::IK);
}

void AnimatorStateLogger::LogState(Animator* animator, const AnimatorStateInfo&, int, StateCallbackKind kind) {
    // The animator goes along as the log's second argument, here and in the other log calls.
    DebugLogger::Log(
        std::string("animator state ") + KindName(kind) + ": " + GameUtil::GetPath(animator->gameObject()) + ", clip " +
            (clip ? clip->name() : std::string("(none)")) + ", frame " + std::to_string(Time::frameCount()),
        animator);
}

void AnimatorStateLogger::LogLayer(Animator* animator, int layerIndex, StateCallbackKind kind) {
    DebugLogger::Log(std::string("animator state ") + KindName(kind) + ": " +
                         GameUtil::GetPath(animator->gameObject()) + ", layer " + std::to_string(layerIndex) +
                         ", frame " + std::to_string(Time::frameCount()),
                     animator);
}

void AnimatorParameterLogger::LogParameters(Animator* animator) {
    for (const std::string& name : parameters)
        DebugLogger::Log("  " + name + " = " + AnimatorUtil::GetParameterValue(animator, name), animator);
}

void AnimatorParameterLogger::LogState(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex,
                                       StateCallbackKind kind) {
    // The qualified call writes the state line first, so the parameter lines stand beneath it; an
    // unqualified call would come back to this override and recurse without end.
    AnimatorStateLogger::LogState(animator, stateInfo, layerIndex, kind);
    LogParameters(animator);
}

void AnimatorParameterLogger::LogLayer(Animator* animator, int layerIndex, StateCallbackKind kind) {
    AnimatorStateLogger::LogLayer(animator, layerIndex, kind);
    LogParameters(animator);
}

ENGINE_REGISTER(AnimatorStateLogger) {
    type.Field("onlySelected", &AnimatorStateLogger::onlySelected)
        .Field("callbacks", &AnimatorStateLogger::callbacks)
        .Field("clip", &AnimatorStateLogger::clip)
        .RuntimeState();
}

ENGINE_REGISTER(AnimatorParameterLogger) { type.Field("parameters", &AnimatorParameterLogger::parameters); }

}  // namespace game
