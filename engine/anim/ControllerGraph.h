// Inside the animation module: a controller with its names resolved to
// indices and hashes, as animators run it. Shared, immutable once built, so
// that an animator keeps a consistent graph while the controller is edited.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine::detail {

struct GraphCondition {
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
};

struct GraphTransition {
    int destination;
    std::vector<GraphCondition> conditions;
    std::vector<int> triggers;  // consumed when it starts
    bool hasExitTime;
    float exitTime;
    float duration;
    bool hasFixedDuration;
    float offset;
    bool canTransitionToSelf;
};

struct GraphState {
    std::string name;
    int shortNameHash;
    int fullPathHash;
    int tagHash;
    int clip;  // index into ControllerGraph::clips, or -1
    float speed;
    int speedParameter;  // -1 for none
    std::optional<bool> loop;
    std::vector<GraphTransition> transitions;
    std::vector<std::shared_ptr<const StateMachineBehaviour>> behaviours;
};

struct GraphLayer {
    std::string name;
    int pathHash;
    float defaultWeight;
    bool iKPass;
    int defaultState;  // -1 when the layer has no states
    std::vector<GraphState> states;
    std::vector<GraphTransition> anyState;
    std::vector<std::shared_ptr<const StateMachineBehaviour>> behaviours;
};

struct ControllerGraph {
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<int> parameterHashes;
    std::vector<GraphLayer> layers;
    std::vector<Ref<AnimationClip>> clips;
};

}  // namespace engine::detail
