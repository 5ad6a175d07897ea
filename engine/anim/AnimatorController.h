// Animator controllers: the parameters, layers, states and transitions that
// animators play. Loaded from *.controller.json files, or built in code (fill
// `parameters` and `layers`, or use the Add builders, naming states and
// parameters by name) before an animator plays it; call MarkChanged after
// editing one in use.
//
// Transition rules:
// - Only a layer that is not in a transition looks for one; the first of the
//   layer's any-state transitions whose conditions hold wins, then the first
//   of the current state's, in file order. At most one transition starts per
//   layer per frame, and no other transition interrupts it (Play and
//   CrossFade do).
// - With hasExitTime, the transition can only start on the frame the state's
//   normalised time reaches exitTime; when exitTime < 1 also at each later
//   loop (exitTime + 1, + 2, ...). The time past that point carries into the
//   transition. A transition needs conditions, an exit time or both.
// - The triggers a starting transition's conditions name are reset.
// - `duration` is in seconds of animator time with hasFixedDuration, else a
//   fraction of the source state's length. `offset` is the normalised time the
//   destination starts at.
// - A state without a clip (or with an empty clip) lasts one second.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"

namespace engine {

class StateMachineBehaviour;

namespace detail {
struct ControllerGraph;
}

// The values are the engine's.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    int nameHash() const;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// If and IfNot test bools and triggers; Greater and Less floats and ints;
// Equals and NotEqual ints.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    static constexpr const char* kAnyState = "any";

    std::string from;  // a state of the layer, or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool hasFixedDuration = true;
    float offset = 0.0f;
    // Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> motion;
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter that multiplies speed, or ""
    std::string tag;
    std::optional<bool> loop;  // overrides the clip's own
    // Prototypes: each animator plays its own copies.
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;  // the first layer always weighs 1
    bool iKPass = false;
    std::string defaultState;  // "" for the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
    // Called for every state of the layer, after the state's own.
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

// What an Animator plays.
class RuntimeAnimatorController : public Object {
    ENGINE_OBJECT(RuntimeAnimatorController, Object)
public:
    RuntimeAnimatorController() = default;

    // Each clip its states play, once.
    virtual std::vector<AnimationClip*> animationClips() const = 0;

    // The indexed form animators run.
    virtual std::shared_ptr<const detail::ControllerGraph> graph() const = 0;
    // Changes whenever the graph does, so that animators know to rebuild.
    uint64_t revision() const { return revision_; }

protected:
    void Touch() { ++revision_; }

private:
    uint64_t revision_ = 0;
};

class AnimatorController : public RuntimeAnimatorController {
    ENGINE_OBJECT(AnimatorController, RuntimeAnimatorController)
public:
    AnimatorController() = default;
    ~AnimatorController() override;

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // Builders for controllers made in code. Each returns the new entry,
    // valid until the next one is added to the same list.
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string name);
    // Adds "Base Layer" first when the controller has no layer yet.
    AnimatorState& AddState(std::string name, AnimationClip* motion = nullptr, int layerIndex = 0);
    AnimatorStateTransition& AddTransition(std::string from, std::string to, int layerIndex = 0);

    std::vector<AnimationClip*> animationClips() const override;

    // Built on first use; problems (unknown states or parameters, conditions
    // that do not suit their parameter) are logged once, naming the controller,
    // and what they concern is left out.
    std::shared_ptr<const detail::ControllerGraph> graph() const override;
    // Builds the graph now, reporting each problem through `report`.
    void Compile(const std::function<void(const std::string&)>& report) const;
    // After editing a controller that animators play: they rebuild (and
    // restart) on their next update.
    void MarkChanged();

private:
    mutable std::shared_ptr<const detail::ControllerGraph> graph_;
};

}  // namespace engine

ENGINE_ENUM(engine::AnimatorControllerParameterType, {"Float", int64_t(engine::AnimatorControllerParameterType::Float)},
            {"Int", int64_t(engine::AnimatorControllerParameterType::Int)},
            {"Bool", int64_t(engine::AnimatorControllerParameterType::Bool)},
            {"Trigger", int64_t(engine::AnimatorControllerParameterType::Trigger)})
ENGINE_ENUM(engine::AnimatorConditionMode, {"If", int64_t(engine::AnimatorConditionMode::If)},
            {"IfNot", int64_t(engine::AnimatorConditionMode::IfNot)},
            {"Greater", int64_t(engine::AnimatorConditionMode::Greater)},
            {"Less", int64_t(engine::AnimatorConditionMode::Less)},
            {"Equals", int64_t(engine::AnimatorConditionMode::Equals)},
            {"NotEqual", int64_t(engine::AnimatorConditionMode::NotEqual)})
