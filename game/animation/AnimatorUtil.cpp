/*
 * Answers each query from the animator's state at that moment and keeps nothing between calls. The
 * parameter queries share FindParameter's scan by hash, so to them a null animator and an unknown
 * parameter look alike. The event test that takes an animator finds the event's layer first, then
 * passes that layer's clips to the overload that compares weights.
 */
#include "game/animation/AnimatorUtil.h"

#include <cmath>
#include <sstream>

#include "engine/anim/AnimationClip.h"
#include "game/framework/FloatToInt.h"

namespace game {

std::optional<AnimatorControllerParameter> AnimatorUtil::FindParameter(Animator* animator, int nameHash) {
    if (!animator) return std::nullopt;
    const int count = animator->parameterCount();
    for (int i = 0; i < count; ++i) {
        AnimatorControllerParameter p = animator->GetParameter(i);
        if (p.nameHash() == nameHash) return p;
    }
    return std::nullopt;
}

bool AnimatorUtil::HasParameterOfType(Animator* animator, int nameHash, AnimatorControllerParameterType type) {
    auto p = FindParameter(animator, nameHash);
    return p && p->type == type;
}

std::string AnimatorUtil::GetParameterValue(Animator* animator, int nameHash) {
    auto p = FindParameter(animator, nameHash);
    if (!p) return "(no such parameter)";
    std::ostringstream text;
    // The type picks the getter, because each kind of parameter is read by its own call.
    switch (p->type) {
        case AnimatorControllerParameterType::Float:
            text << animator->GetFloat(nameHash);
            break;
        case AnimatorControllerParameterType::Int:
            text << animator->GetInteger(nameHash);
            break;
        case AnimatorControllerParameterType::Bool:
            text << (animator->GetBool(nameHash) ? "True" : "False");
            break;
        case AnimatorControllerParameterType::Trigger:
            text << "(trigger)";
            break;
        default:
            text << "(parameter of type " << static_cast<int>(p->type) << ")";
            break;
    }
    return text.str();
}

AnimatorClipInfo AnimatorUtil::GetDominantClipInfo(Animator* animator, int layerIndex) {
    AnimatorClipInfo best;
    if (!animator) return best;
    // The strict comparison keeps the first of equals: weights 0.2, 0.4, 0.4 give the second clip.
    for (const AnimatorClipInfo& info : animator->GetCurrentAnimatorClipInfo(layerIndex))
        if (info.weight > best.weight) best = info;
    return best;
}

bool AnimatorUtil::IsEventFromCurrentClip(const AnimatorStateInfo& eventState, const AnimatorClipInfo& eventClip,
                                          Animator* animator) {
    // Where a layer's weights add up to 1, a clip above half outweighs the rest together, so the
    // layer search can be skipped.
    if (eventClip.weight > 0.5f) return true;
    if (!animator) return false;
    const int layers = animator->layerCount();
    int layer = -1;
    for (int i = 0; i < layers && layer < 0; ++i)
        if (animator->GetCurrentAnimatorStateInfo(i).fullPathHash == eventState.fullPathHash) layer = i;
    // No layer has the event's state as its current one, so the event came from a state already
    // left or not yet current.
    if (layer < 0) return false;
    return IsEventFromCurrentClip(eventClip, animator->GetCurrentAnimatorClipInfo(layer));
}

bool AnimatorUtil::IsEventFromCurrentClip(const AnimatorClipInfo& eventClip,
                                          const std::vector<AnimatorClipInfo>& layerClips) {
    if (eventClip.weight > 0.5f) return true;
    bool found = false;
    for (const AnimatorClipInfo& info : layerClips) {
        // The match is tested before the tie, or the event's own entry would count as a rival.
        // With A and B both at 0.5, an event from A finds itself first and passes, while one from
        // B meets A first and fails, so just one of the two is accepted.
        if (info.clip == eventClip.clip && info.weight == eventClip.weight) {
            found = true;
        } else if (info.weight > eventClip.weight) {
            // A heavier clip rejects the event even after its own clip was found.
            return false;
        } else if (info.weight == eventClip.weight && !found) {
            return false;
        }
    }
    return found;
}

int AnimatorUtil::GetFrameCount(const AnimationClip* clip) {
    if (!clip) return 0;
    // Rounding absorbs float error: a product of 29.999998 counts as 30 frames, where plain
    // truncation would give 29.
    return TruncateToInt(std::nearbyint(clip->length() * clip->frameRate()));
}

int AnimatorUtil::GetFrameIndex(const AnimationClip* clip, float normalizedTime) {
    if (!clip) return -1;
    // At 30 frames a second, a one-second clip gives 15 at time 0.5 and 45 at 1.5. At exactly 1 it
    // gives 30, one past the last frame of the first pass.
    return TruncateToInt(clip->length() * clip->frameRate() * normalizedTime);
}

}  // namespace game
