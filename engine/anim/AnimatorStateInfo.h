// What an animator reports about a layer's states and clips.
#pragma once

#include <string_view>

namespace engine {

class AnimationClip;

struct AnimatorStateInfo {
    int fullPathHash = 0;   // of "Layer.State"
    int shortNameHash = 0;  // of "State"
    int tagHash = 0;
    // Whole loops so far plus the fraction of the current one; it keeps
    // growing past 1 when the clip does not loop.
    float normalizedTime = 0.0f;
    // Seconds one pass takes at the state's speed (the clip's length when the
    // speed is 0).
    float length = 0.0f;
    float speed = 0.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    // True for the state's name or its "Layer.State" path.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

struct AnimatorClipInfo {
    AnimationClip* clip = nullptr;
    // Its share of the layer: falls from 1 to 0 over a transition out.
    float weight = 0.0f;
};

}  // namespace engine
