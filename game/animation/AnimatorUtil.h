// Queries over an animator that the state behaviours, the animation-event
// sound and the developer tools share: parameters by hash, the clip that
// dominates a layer, and frame numbers of clips.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/framework/Common.h"

namespace game {

class AnimatorUtil {
public:
    AnimatorUtil() = delete;

    // The first parameter, by index, whose name hash matches.
    static std::optional<AnimatorControllerParameter> FindParameter(Animator* animator, int nameHash);
    static std::optional<AnimatorControllerParameter> FindParameter(Animator* animator, std::string_view name) {
        return FindParameter(animator, Animator::StringToHash(name));
    }
    static bool HasParameterOfType(Animator* animator, int nameHash, AnimatorControllerParameterType type);
    static bool HasParameterOfType(Animator* animator, std::string_view name, AnimatorControllerParameterType type) {
        return HasParameterOfType(animator, Animator::StringToHash(name), type);
    }
    // The current value as text; fixed texts for a missing parameter and a
    // trigger.
    static std::string GetParameterValue(Animator* animator, int nameHash);
    static std::string GetParameterValue(Animator* animator, std::string_view name) {
        return GetParameterValue(animator, Animator::StringToHash(name));
    }

    // The heaviest of the layer's current clips (the earlier on a tie); one
    // must weigh more than 0, else the empty clip info.
    static AnimatorClipInfo GetDominantClipInfo(Animator* animator, int layerIndex);
    // Whether an animation event sent from this state and clip comes from the
    // clip that plays now rather than one fading out. The weights are the
    // animator's own copies, so they compare exactly.
    static bool IsEventFromCurrentClip(const AnimatorStateInfo& eventState, const AnimatorClipInfo& eventClip,
                                       Animator* animator);
    // The same test over the clips of the event's layer, in order: the
    // event's clip must be found with its weight before any other clip
    // weighs as much.
    static bool IsEventFromCurrentClip(const AnimatorClipInfo& eventClip,
                                       const std::vector<AnimatorClipInfo>& layerClips);

    // Length times frame rate, rounded half to even; 0 for no clip.
    static int GetFrameCount(const AnimationClip* clip);
    // Length times frame rate times the normalised time, truncated: a looping
    // state past 1 keeps counting. -1 for no clip.
    static int GetFrameIndex(const AnimationClip* clip, float normalizedTime);
};

}  // namespace game
