/*
 * Turns a controller written with names into the indexed graph that animators run. The builders
 * only append to the public lists and check no names. Compile hands the controller to a Compiler,
 * which resolves parameters first, then each layer's states, then its transitions, because each
 * step looks names up in what the earlier ones produced. Whatever fails to resolve is reported and
 * left out, so a graph always results. graph() compiles on first use and caches the result until
 * MarkChanged drops it.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ControllerGraph.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(RuntimeAnimatorController) {}
ENGINE_REGISTER(AnimatorController) {}

int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

AnimatorController::~AnimatorController() = default;

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter& p = parameters.emplace_back();
    p.name = std::move(name);
    p.type = type;
    return p;
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    AnimatorControllerLayer& layer = layers.emplace_back();
    layer.name = std::move(name);
    return layer;
}

// Throws std::out_of_range when the layer does not exist; a negative index becomes a huge size_t
// and throws too. Only index 0 on an empty controller creates a layer.
AnimatorState& AnimatorController::AddState(std::string name, AnimationClip* motion, int layerIndex) {
    if (layers.empty() && layerIndex == 0) AddLayer("Base Layer");
    AnimatorState& s = layers.at(size_t(layerIndex)).states.emplace_back();
    s.name = std::move(name);
    s.motion = Ref(motion);
    return s;
}

// The names are not looked up until Compile, so a transition may be added before the states it
// joins. Unlike AddState, this never creates a layer and throws when there is none.
AnimatorStateTransition& AnimatorController::AddTransition(std::string from, std::string to, int layerIndex) {
    AnimatorStateTransition& t = layers.at(size_t(layerIndex)).transitions.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

// Reads the authored layers, not the graph, so a clip counts even if Compile drops its state. The
// order is that of first appearance, and states without a clip add nothing.
std::vector<AnimationClip*> AnimatorController::animationClips() const {
    std::vector<AnimationClip*> clips;
    for (const auto& layer : layers)
        for (const auto& state : layer.states)
            if (AnimationClip* c = state.motion.get(); c && std::find(clips.begin(), clips.end(), c) == clips.end())
                clips.push_back(c);
    return clips;
}

// Dropping the cache makes the next graph() compile again, and the raised revision tells animators
// to fetch it. An animator still holding the old graph keeps it alive through its own shared
// pointer.
void AnimatorController::MarkChanged() {
    graph_.reset();
    Touch();
}

std::shared_ptr<const detail::ControllerGraph> AnimatorController::graph() const {
    if (!graph_)
        Compile([this](const std::string& problem) { Debug::LogError("controller '" + name() + "': " + problem); });
    return graph_;
}

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

const char* TypeName(Type t) { return EnumTraits<Type>::Info().NameOf(int64_t(t)); }
const char* ModeName(Mode m) { return EnumTraits<Mode>::Info().NameOf(int64_t(m)); }

// The update depends on this pairing: Holds reads only the flag for If and IfNot and only the
// number for the other modes, so an unsuited condition would test a value its parameter does not
// use.
bool Suits(Mode mode, Type type) {
    switch (mode) {
        case Mode::If:
        case Mode::IfNot:
            return type == Type::Bool || type == Type::Trigger;
        case Mode::Greater:
        case Mode::Less:
            return type == Type::Float || type == Type::Int;
        case Mode::Equals:
        case Mode::NotEqual:
            return type == Type::Int;
    }
    // Reached only by a mode outside the enumerators; it suits nothing, so its transition is
    // dropped.
    return false;
}

// Serves for one Run. It keeps references to the controller and the report function, so both must
// outlive it.
class Compiler {
public:
    Compiler(const AnimatorController& controller, const std::function<void(const std::string&)>& report)
        : controller_(controller), report_(report) {}

    std::shared_ptr<detail::ControllerGraph> Run() {
        auto g = std::make_shared<detail::ControllerGraph>();
        // Set before anything else, since FindParameter and ClipIndex work on the graph through
        // this pointer while it is being filled.
        graph_ = g.get();
        for (const auto& p : controller_.parameters) {
            // Indices count the graph's list, not the controller's: for parameters a, a, b the
            // second a is skipped and b gets index 1.
            if (FindParameter(p.name) >= 0) {
                report_("parameter '" + p.name + "' is declared twice; the first stands");
                continue;
            }
            // The two lists grow together, so one index fits both.
            g->parameters.push_back(p);
            g->parameterHashes.push_back(p.nameHash());
        }
        // No layer is ever skipped, so a layer has the same index here as in the controller.
        for (const auto& layer : controller_.layers) g->layers.push_back(CompileLayer(layer));
        return g;
    }

private:
    int FindParameter(const std::string& name) const {
        for (size_t i = 0; i < graph_->parameters.size(); ++i)
            if (graph_->parameters[i].name == name) return int(i);
        return -1;
    }

    // States that share a clip share its entry: walk, run, walk give 0, 1, 0. A state without a
    // clip gets -1, which the update tests before indexing.
    int ClipIndex(AnimationClip* clip) {
        if (!clip) return -1;
        auto& clips = graph_->clips;
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].get() == clip) return int(i);
        clips.emplace_back(clip);
        return int(clips.size() - 1);
    }

    detail::GraphLayer CompileLayer(const AnimatorControllerLayer& layer) {
        detail::GraphLayer out;
        out.name = layer.name;
        out.pathHash = Animator::StringToHash(layer.name);
        out.defaultWeight = layer.defaultWeight;
        out.iKPass = layer.iKPass;
        out.behaviours.assign(layer.behaviours.begin(), layer.behaviours.end());
        std::string where = "layer '" + layer.name + "'";
        for (const auto& s : layer.states) {
            // StateIndex returns the first match, so no transition could ever lead to a second
            // state of the same name.
            if (std::any_of(out.states.begin(), out.states.end(), [&](const auto& o) { return o.name == s.name; })) {
                report_(where + ": state '" + s.name + "' is declared twice; the first stands");
                continue;
            }
            out.states.push_back(CompileState(layer, s, where));
        }
        // A layer without states keeps -1, and StepLayer leaves it alone. An unknown default name
        // is reported and the first state stays the default.
        out.defaultState = out.states.empty() ? -1 : 0;
        if (!layer.defaultState.empty()) {
            int d = StateIndex(out, layer.defaultState);
            if (d >= 0)
                out.defaultState = d;
            else
                report_(where + ": default state '" + layer.defaultState + "' does not exist");
        }
        // Runs after all states are in, so a transition may name a state declared further down.
        // The order is kept, as the first one ready wins.
        for (const auto& t : layer.transitions) {
            std::string place = where + ": transition '" + t.from + "' -> '" + t.to + "'";
            // The word is reserved as a source only: a state with that name can still be a
            // destination.
            bool any = t.from == AnimatorStateTransition::kAnyState;
            int from = any ? -1 : StateIndex(out, t.from);
            if (!any && from < 0) {
                report_(place + ": no state '" + t.from + "'");
                continue;
            }
            detail::GraphTransition g;
            // On failure g may be half filled; it is discarded here.
            if (!CompileTransition(out, t, place, g)) continue;
            if (any)
                out.anyState.push_back(std::move(g));
            else
                out.states[size_t(from)].transitions.push_back(std::move(g));
        }
        return out;
    }

    detail::GraphState CompileState(const AnimatorControllerLayer& layer, const AnimatorState& s,
                                    const std::string& where) {
        detail::GraphState out;
        out.name = s.name;
        out.shortNameHash = Animator::StringToHash(s.name);
        out.fullPathHash = Animator::StringToHash(layer.name + "." + s.name);
        out.tagHash = Animator::StringToHash(s.tag);
        out.clip = ClipIndex(s.motion.get());
        out.speed = s.speed;
        // A missing or non-Float speed parameter costs the state only its multiplier: it is
        // reported, the index stays -1 and the state is kept.
        out.speedParameter = -1;
        out.loop = s.loop;
        out.behaviours.assign(s.behaviours.begin(), s.behaviours.end());
        if (!s.speedParameter.empty()) {
            int p = FindParameter(s.speedParameter);
            if (p < 0)
                report_(where + ": state '" + s.name + "': no parameter '" + s.speedParameter + "'");
            else if (graph_->parameters[size_t(p)].type != Type::Float)
                report_(where + ": state '" + s.name + "': speed parameter '" + s.speedParameter + "' is not a Float");
            else
                out.speedParameter = p;
        }
        return out;
    }

    // Searches the compiled states, so the index already allows for dropped duplicates.
    static int StateIndex(const detail::GraphLayer& layer, const std::string& name) {
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return int(i);
        return -1;
    }

    // One bad condition rejects the whole transition; leaving out just that condition would let
    // the transition start more easily than written.
    bool CompileTransition(const detail::GraphLayer& layer, const AnimatorStateTransition& t, const std::string& place,
                           detail::GraphTransition& out) {
        out.destination = StateIndex(layer, t.to);
        if (out.destination < 0) {
            report_(place + ": no state '" + t.to + "'");
            return false;
        }
        // The update relies on this refusal: with no condition to fail and no exit time to wait
        // for, its ready test would pass at once.
        if (t.conditions.empty() && !t.hasExitTime) {
            report_(place + ": has neither conditions nor an exit time, so it could never start");
            return false;
        }
        for (const auto& c : t.conditions) {
            int p = FindParameter(c.parameter);
            if (p < 0) {
                report_(place + ": no parameter '" + c.parameter + "'");
                return false;
            }
            Type type = graph_->parameters[size_t(p)].type;
            if (!Suits(c.mode, type)) {
                report_(place + ": " + ModeName(c.mode) + " cannot test " + TypeName(type) + " parameter '" +
                        c.parameter + "'");
                return false;
            }
            out.conditions.push_back({c.mode, p, c.threshold});
            // Listed once even when several conditions name the trigger; TryTransitions resets
            // what is listed.
            if (type == Type::Trigger && std::find(out.triggers.begin(), out.triggers.end(), p) == out.triggers.end())
                out.triggers.push_back(p);
        }
        out.hasExitTime = t.hasExitTime;
        out.exitTime = t.exitTime;
        // A negative duration becomes 0, which StartTransition completes in the frame it starts.
        out.duration = std::max(t.duration, 0.0f);
        out.hasFixedDuration = t.hasFixedDuration;
        out.offset = t.offset;
        out.canTransitionToSelf = t.canTransitionToSelf;
        return true;
    }

    const AnimatorController& controller_;
    const std::function<void(const std::string&)>& report_;
    detail::ControllerGraph* graph_ = nullptr;
};

}  // namespace

// Replaces the cached graph but does not raise the revision, so animators already playing are not
// told; MarkChanged does that. If report throws, the earlier graph stays in place.
void AnimatorController::Compile(const std::function<void(const std::string&)>& report) const {
    graph_ = Compiler(*this, report).Run();
}

}  // namespace engine
