// The Animator's API, binding and life in the frame; the per-frame update is
// in AnimatorUpdate.cpp.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

// Keeps one animator's playing state in a runtime object built from its controller's graph, and a
// per-world list of enabled animators that one frame hook walks, calling Step. Parameter, layer
// and state calls pass through EnsureRuntime, which builds the runtime on demand, or drops and
// rebuilds it when the controller changed. Setters write into that runtime, and Play and CrossFade
// leave a pending request on a layer. While an update runs the runtime must not be replaced, so
// resets wait behind a flag. The graph is shared and read-only; parameter values, layers and
// behaviour copies belong to the animator.
ENGINE_REGISTER(Animator) {
    type.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Tooltip("Accepted for scenes; root motion is not applied")
        .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
        .Method("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger))
        .Method("ResetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger))
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play))
        .Method("Rebind", &Animator::Rebind);
}

namespace {

// Entry i is the remainder of byte i after eight shift steps, with the polynomial folded in
// whenever a 1 bit drops out. For i = 128, seven plain shifts bring it down to 1 and the eighth
// gives 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Evaluated at compile time, so hashing works during static initialisation too.
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// A world's live animators, in the order they were enabled. Removal leaves a
// hole, filled in after the next walk, so that the order holds and removing
// costs nothing while the walk runs.
struct AnimatorList {
    // Set once the world has its phase hook, so that enabling further animators does not make
    // RunAll run several times a frame.
    bool hooked = false;
    std::vector<Animator*> live;
    bool walking = false;
    // Set when an entry of live was nulled; RunAll compacts the list only then.
    bool holes = false;
};

using Type = AnimatorControllerParameterType;

// One bit per parameter type, so that a caller of ParamAt can accept several types in one mask.
unsigned Bit(Type t) { return 1u << unsigned(t); }

const char* TypeName(Type t) { return EnumTraits<Type>::Info().NameOf(int64_t(t)); }

// Calls made by hash have no name to show, so messages fall back to the number.
std::string Label(std::string_view name, int hash) {
    return name.empty() ? "with hash " + std::to_string(hash) : "'" + std::string(name) + "'";
}

}  // namespace

// Works a byte at a time through the table. Bytes are read as unsigned so that those above 127
// index correctly. Results above 0x7FFFFFFF come out negative: "123456789" gives 0xCBF43926, which
// is -873187034 as an int.
int Animator::StringToHash(std::string_view name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = kCrcTable[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return int(crc ^ 0xFFFFFFFFu);
}

// Accepts the full path as well as the bare state name, as FindState does.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    int hash = Animator::StringToHash(name);
    return hash == fullPathHash || hash == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

// Defined here, not in the header, because destroying the unique_ptr to Runtime needs the complete
// type, which the header only declares.
Animator::Animator() = default;
Animator::~Animator() = default;

// --- life in the frame -------------------------------------------------------

void Animator::OnEngineEnable() {
    World& world = World::current();
    // The list belongs to the current world, so each world has its own list and its own hook.
    AnimatorList& list = world.Module<AnimatorList>();
    if (!list.hooked) {
        list.hooked = true;
        world.AddPhaseHook(FramePhase::Animate, 0, &Animator::RunAll);
    }
    // The index is where push_back is about to put this animator. It lets OnEngineDisable find the
    // entry without a search.
    systemIndex_ = list.live.size();
    list.live.push_back(this);
}

void Animator::OnEngineDisable() {
    // The index is checked against the list: an animator disabled while
    // another world is current is not in that world's list.
    AnimatorList* list = World::exists() ? World::current().FindModule<AnimatorList>() : nullptr;
    if (list && systemIndex_ < list->live.size() && list->live[systemIndex_] == this) {
        // Nulled rather than erased: erasing would shift later entries under a running walk and
        // make their stored indices wrong.
        list->live[systemIndex_] = nullptr;
        list->holes = true;
    }
    // The runtime stays, so enabling again carries on with the same states and parameter values.
    if (keepAnimatorStateOnDisable) return;
    // A reset here would destroy the layers and behaviours that the running update is still using,
    // so it is only noted.
    if (updating_)
        resetPending_ = true;
    else
        Reset();
}

void Animator::RunAll() {
    AnimatorList& list = World::current().Module<AnimatorList>();
    list.walking = true;
    // Animators enabled during the walk wait for the next frame.
    size_t n = list.live.size();
    // The entry is read from the list on each pass, since an enable during the walk may reallocate
    // the vector and a disable may null an entry still to come.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = list.live[i];
        if (!a) continue;
        try {
            // Step takes time already scaled by speed; Update scales its argument in the same way.
            a->Step(
                (a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) *
                a->speed);
        } catch (...) {
            // Reads the list again instead of using a: if the animator was disabled before the
            // exception got here, the entry is null and no stale pointer is passed.
            Debug::LogException(std::current_exception(), list.live[i], "Animator");
        }
    }
    list.walking = false;
    if (!list.holes) return;
    std::erase(list.live, nullptr);
    // Erasing moved entries down, so the stored indices must follow. [A, null, C] becomes [A, C],
    // and C's index goes from 2 to 1. Without this, C's next disable would fail the check and
    // leave it in the list.
    for (size_t i = 0; i < list.live.size(); ++i) list.live[i]->systemIndex_ = i;
    list.holes = false;
}

void Animator::Update(float deltaTime) { Step(deltaTime * speed); }

// Dropping the runtime first is what forces a full build; EnsureRuntime alone would keep one that
// still matches its controller.
void Animator::Rebind() {
    if (updating_) {
        resetPending_ = true;
        return;
    }
    Reset();
    EnsureRuntime();
}

// --- binding -----------------------------------------------------------------

bool Animator::EnsureRuntime() {
    RuntimeAnimatorController* controller = runtimeAnimatorController.get();
    if (runtime_) {
        // Mid-update the runtime stays as it is; changes apply next frame.
        if (updating_) return true;
        if (controller && runtime_->controller == runtimeAnimatorController &&
            runtime_->revision == controller->revision()) {
            // The controller is unchanged, but its clips can be edited on their own. A changed
            // clip only needs its bindings redone, so states and parameters survive.
            const auto& clips = runtime_->graph->clips;
            for (size_t i = 0; i < clips.size(); ++i) {
                const AnimationClip* clip = clips[i].get();
                if (clip && clip->revision() != runtime_->clipRevisions[i]) {
                    // The first changed clip rebuilds the bindings for the whole list and
                    // refreshes all the stored revisions, so the search can stop. Null clips stay
                    // in the list to keep its indices equal to those of the graph.
                    std::vector<const AnimationClip*> list;
                    for (size_t k = 0; k < clips.size(); ++k) {
                        list.push_back(clips[k].get());
                        runtime_->clipRevisions[k] = clips[k] ? clips[k]->revision() : 0;
                    }
                    runtime_->bindings.Build(*gameObject(), list, this);
                    break;
                }
            }
            return true;
        }
        // Parameters and states go back to their defaults here, since they are laid out by the old
        // graph's indices.
        Reset();
    }
    // With no runtime during an update, nothing is built until that update has ended.
    if (!controller || updating_ || !gameObject()) return false;
    Build();
    // Build leaves the runtime null when the controller has no graph.
    return runtime_ != nullptr;
}

// Frees the runtime and the behaviour copies together, because the runtime refers to behaviours by
// index range. Pointers from ParamAt, LayerAt or GetBehaviour are invalid afterwards.
void Animator::Reset() {
    runtime_.reset();
    behaviours_.clear();
}

namespace {

// Makes a new object of the prototype's own dynamic type and copies the name and the registered
// fields through reflection. Members that are not registered keep what the constructor gave them.
std::unique_ptr<StateMachineBehaviour> CopyBehaviour(const StateMachineBehaviour& prototype, const Object* context) {
    const TypeInfo& type = prototype.GetType();
    std::unique_ptr<Object> made = type.Create();
    // The type came from a StateMachineBehaviour, so the downcast holds. Ownership passes straight
    // from one pointer to the other.
    std::unique_ptr<StateMachineBehaviour> copy(static_cast<StateMachineBehaviour*>(made.release()));
    copy->set_name(prototype.name());
    SerializeContext plain;
    for (const FieldInfo* f : type.fields()) {
        try {
            f->set(static_cast<Object*>(copy.get()), f->get(static_cast<const Object*>(&prototype), plain), plain);
        } catch (const ValueError& e) {
            Debug::LogError("cannot copy " + type.name() + "." + f->name + ": " + e.what(), context);
        }
    }
    return copy;
}

}  // namespace

// Fills a local runtime first and installs it when complete, then calls OnEnable on the behaviour
// copies.
void Animator::Build() {
    std::shared_ptr<const detail::ControllerGraph> graph = runtimeAnimatorController->graph();
    if (!graph) return;
    auto r = std::make_unique<Runtime>();
    // Holding the shared pointer keeps this graph alive and unchanged in identity, even if the
    // controller later hands out another.
    r->graph = graph;
    r->controller = runtimeAnimatorController;
    r->revision = runtimeAnimatorController->revision();
    // Values sit at the same index as their definitions in the graph, which ParamAt relies on.
    for (const auto& p : graph->parameters) r->params.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});

    behaviours_.clear();
    // Appends copies to behaviours_ and returns their half-open index range. If the first layer
    // has two behaviours and its first state one, the ranges are (0, 2) and (2, 3). Null
    // prototypes take no place, and an empty list gives an empty range.
    auto copyAll = [&](const std::vector<std::shared_ptr<const StateMachineBehaviour>>& prototypes) {
        size_t begin = behaviours_.size();
        for (const auto& p : prototypes)
            if (p) behaviours_.push_back(CopyBehaviour(*p, this));
        return std::make_pair(begin, behaviours_.size());
    };
    for (const auto& gl : graph->layers) {
        Layer layer;
        layer.weight = gl.defaultWeight;
        layer.current.state = gl.defaultState;
        r->layers.push_back(layer);
        r->layerBehaviours.push_back(copyAll(gl.behaviours));
        // Indexed by layer and then by state, in the graph's order.
        auto& states = r->stateBehaviours.emplace_back();
        for (const auto& gs : gl.states) states.push_back(copyAll(gs.behaviours));
    }

    std::vector<const AnimationClip*> clips;
    size_t events = 0;
    for (const auto& c : graph->clips) {
        clips.push_back(c.get());
        // A null clip still stores a revision of 0, so that clipRevisions lines up with the
        // graph's clips.
        r->clipRevisions.push_back(c ? c->revision() : 0);
        // Takes the largest event count of a single clip, not the sum, as the capacity to reserve.
        if (c) events = std::max(events, c->events().size());
    }
    r->fired.reserve(events);
    r->bindings.Build(*gameObject(), clips, this);
    // Installed before the OnEnable calls, so that a callback which queries this animator finds
    // the runtime instead of starting a second build.
    runtime_ = std::move(r);

    std::shared_ptr<ObjectLife> life = this->life();
    for (size_t i = 0; i < behaviours_.size() && life->object && runtime_; ++i) {
        StateMachineBehaviour* b = behaviours_[i].get();
        World::current().Guard(this, "OnEnable", [b] { b->OnEnable(); });
    }
}

// --- parameters --------------------------------------------------------------

Animator::Param* Animator::ParamAt(int hash, std::string_view name, unsigned accepts, const char* kind) {
    if (!EnsureRuntime()) {
        Debug::LogWarning("Animator is not playing an AnimatorController", this);
        return nullptr;
    }
    const auto& g = *runtime_->graph;
    for (size_t i = 0; i < g.parameters.size(); ++i) {
        if (g.parameterHashes[i] != hash) continue;
        Type type = g.parameters[i].type;
        // A type mismatch ends the search, as the first parameter with the hash decides.
        if (!(accepts & Bit(type))) {
            Debug::LogWarning("Parameter " + Label(name, hash) + " is of type " + TypeName(type) + ", not " + kind,
                              this);
            return nullptr;
        }
        return &runtime_->params[i];
    }
    Debug::LogWarning("Parameter " + Label(name, hash) + " does not exist.", this);
    return nullptr;
}

// The setters below share this form: a null from ParamAt leaves everything as it was.
void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = ParamAt(StringToHash(name), name, Bit(Type::Float), "Float")) p->f = value;
}
void Animator::SetFloat(int id, float value) {
    if (Param* p = ParamAt(id, {}, Bit(Type::Float), "Float")) p->f = value;
}
float Animator::GetFloat(const std::string& name) {
    Param* p = ParamAt(StringToHash(name), name, Bit(Type::Float), "Float");
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) {
    Param* p = ParamAt(id, {}, Bit(Type::Float), "Float");
    return p ? p->f : 0.0f;
}
// There is no conversion between number types: setting an integer on a Float parameter warns and
// changes nothing.
void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = ParamAt(StringToHash(name), name, Bit(Type::Int), "Int")) p->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (Param* p = ParamAt(id, {}, Bit(Type::Int), "Int")) p->i = value;
}
int Animator::GetInteger(const std::string& name) {
    Param* p = ParamAt(StringToHash(name), name, Bit(Type::Int), "Int");
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) {
    Param* p = ParamAt(id, {}, Bit(Type::Int), "Int");
    return p ? p->i : 0;
}
// Triggers keep their value in the same b field as bools, so the mask accepts both and GetBool
// reads a set trigger as true.
void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = ParamAt(StringToHash(name), name, Bit(Type::Bool) | Bit(Type::Trigger), "Bool")) p->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (Param* p = ParamAt(id, {}, Bit(Type::Bool) | Bit(Type::Trigger), "Bool")) p->b = value;
}
bool Animator::GetBool(const std::string& name) {
    Param* p = ParamAt(StringToHash(name), name, Bit(Type::Bool) | Bit(Type::Trigger), "Bool");
    return p && p->b;
}
bool Animator::GetBool(int id) {
    Param* p = ParamAt(id, {}, Bit(Type::Bool) | Bit(Type::Trigger), "Bool");
    return p && p->b;
}
// Accepts triggers only, so calling it on a plain bool warns.
void Animator::SetTrigger(const std::string& name) {
    if (Param* p = ParamAt(StringToHash(name), name, Bit(Type::Trigger), "Trigger")) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (Param* p = ParamAt(id, {}, Bit(Type::Trigger), "Trigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = ParamAt(StringToHash(name), name, Bit(Type::Trigger), "Trigger")) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = ParamAt(id, {}, Bit(Type::Trigger), "Trigger")) p->b = false;
}

// Returns a reference, hence the static empty list for when nothing is bound. Otherwise it refers
// into the graph, so do not hold it across a rebind.
const std::vector<AnimatorControllerParameter>& Animator::parameters() {
    static const std::vector<AnimatorControllerParameter> none;
    return EnsureRuntime() ? runtime_->graph->parameters : none;
}

int Animator::parameterCount() { return int(parameters().size()); }

// Gives a copy of the definition, with its default value and not the current one. With no
// controller bound the list is empty and any index throws.
AnimatorControllerParameter Animator::GetParameter(int index) {
    const auto& all = parameters();
    // The sign is tested first, since a negative index cast to size_t would become huge.
    if (index < 0 || size_t(index) >= all.size())
        throw std::out_of_range("Animator parameter index " + std::to_string(index) + " out of range");
    return all[size_t(index)];
}

// --- layers and states -------------------------------------------------------

Animator::Layer* Animator::LayerAt(int index) {
    if (!EnsureRuntime()) {
        Debug::LogWarning("Animator is not playing an AnimatorController", this);
        return nullptr;
    }
    if (index < 0 || size_t(index) >= runtime_->layers.size()) {
        Debug::LogError("Invalid Layer Index '" + std::to_string(index) + "'", this);
        return nullptr;
    }
    return &runtime_->layers[size_t(index)];
}

int Animator::layerCount() { return EnsureRuntime() ? int(runtime_->layers.size()) : 0; }

std::string Animator::GetLayerName(int layerIndex) {
    return LayerAt(layerIndex) ? runtime_->graph->layers[size_t(layerIndex)].name : std::string();
}

// Unlike LayerAt, logs nothing: -1 covers both an unknown name and no controller.
int Animator::GetLayerIndex(const std::string& layerName) {
    if (!EnsureRuntime()) return -1;
    const auto& layers = runtime_->graph->layers;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return int(i);
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) {
    Layer* layer = LayerAt(layerIndex);
    return layer ? layer->weight : 0.0f;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    // Stored as given, without clamping.
    if (Layer* layer = LayerAt(layerIndex)) layer->weight = weight;
}

// Needs a bound runtime and a valid layer index, which callers check first. If several states
// share a short name, the first in the graph's order wins.
int Animator::FindState(int layerIndex, int hash) const {
    const auto& states = runtime_->graph->layers[size_t(layerIndex)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash || states[i].shortNameHash == hash) return int(i);
    return -1;
}

bool Animator::HasState(int layerIndex, int stateID) {
    // LayerAt must come first, because FindState reads the runtime unchecked.
    return LayerAt(layerIndex) && FindState(layerIndex, stateID) >= 0;
}

// Resolves the state now but only records the request. The duration and time are stored
// unconverted, with fixed telling whether they are in seconds.
void Animator::QueuePlay(int hash, std::string_view name, int layer, float time, bool crossFade, float duration,
                         bool fixed) {
    if (!EnsureRuntime()) {
        Debug::LogWarning("Animator is not playing an AnimatorController", this);
        return;
    }
    int state = -1;
    // Any negative layer searches them all in order and stops at the first hit. If only layer 1
    // has the state, layer 0 yields -1, then layer 1 yields its index and layer becomes 1.
    if (layer < 0) {
        for (size_t i = 0; i < runtime_->layers.size() && state < 0; ++i)
            if ((state = FindState(int(i), hash)) >= 0) layer = int(i);
    } else if (LayerAt(layer)) {
        state = FindState(layer, hash);
    } else {
        // LayerAt has already reported the bad index.
        return;
    }
    if (state < 0) {
        Debug::LogWarning("Animator.GotoState: State " + Label(name, hash) + " could not be found", this);
        return;
    }
    // Overwrites an earlier request on the same layer, so the last call before the layer's update
    // wins. Other layers keep theirs.
    runtime_->layers[size_t(layer)].pending = {true, state, time, crossFade, duration, fixed};
}

void Animator::Play(const std::string& stateName) { Play(stateName, -1); }
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    QueuePlay(StringToHash(stateName), stateName, layer, normalizedTime, false, 0.0f, false);
}
void Animator::Play(int stateNameHash) { Play(stateNameHash, -1); }
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    QueuePlay(stateNameHash, {}, layer, normalizedTime, false, 0.0f, false);
}

// The duration stays a fraction here, marked by the final false.
void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    QueuePlay(StringToHash(stateName), stateName, layer, normalizedTimeOffset, true, normalizedTransitionDuration,
              false);
}
void Animator::CrossFade(int stateHashName, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    QueuePlay(stateHashName, {}, layer, normalizedTimeOffset, true, normalizedTransitionDuration, false);
}
// The final true marks both the duration and the offset as seconds.
void Animator::CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    QueuePlay(StringToHash(stateName), stateName, layer, fixedTimeOffset, true, fixedTransitionDuration, true);
}
void Animator::CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    QueuePlay(stateHashName, {}, layer, fixedTimeOffset, true, fixedTransitionDuration, true);
}

// --- state queries -----------------------------------------------------------

double Animator::ClipLength(int layer, int state) const {
    int clip = runtime_->graph->layers[size_t(layer)].states[size_t(state)].clip;
    const AnimationClip* c = clip >= 0 ? runtime_->graph->clips[size_t(clip)].get() : nullptr;
    return c && c->length() > 0.0f ? double(c->length()) : 1.0;
}

// Reads the parameter's current value, so setting it affects rates and state info at once. A
// negative index means the state has no speed parameter.
float Animator::SpeedMultiplier(int layer, int state) const {
    int p = runtime_->graph->layers[size_t(layer)].states[size_t(state)].speedParameter;
    return p >= 0 ? runtime_->params[size_t(p)].f : 1.0f;
}

// With a 4 second clip, speed 1 and multiplier 2, the rate is 0.5, half the clip per second. A
// negative speed gives a negative rate.
double Animator::Rate(int layer, int state) const {
    const auto& s = runtime_->graph->layers[size_t(layer)].states[size_t(state)];
    return double(s.speed) * double(SpeedMultiplier(layer, state)) / ClipLength(layer, state);
}

// Uses the absolute speed, so a state playing backwards still has a positive length. The 4 second
// clip at factor 2 lasts 2 seconds; at factor 0 the plain clip length is returned instead of
// dividing by zero.
double Animator::StateSeconds(int layer, int state) const {
    const auto& s = runtime_->graph->layers[size_t(layer)].states[size_t(state)];
    double speedFactor = std::abs(double(s.speed) * double(SpeedMultiplier(layer, state)));
    double length = ClipLength(layer, state);
    return speedFactor > 0.0 ? length / speedFactor : length;
}

bool Animator::Loops(int layer, int state) const {
    const auto& s = runtime_->graph->layers[size_t(layer)].states[size_t(state)];
    // A setting on the state overrides the clip's own, even when it says not to loop.
    if (s.loop) return *s.loop;
    const AnimationClip* c = s.clip >= 0 ? runtime_->graph->clips[size_t(s.clip)].get() : nullptr;
    return c && c->isLooping();
}

AnimatorStateInfo Animator::Info(int layer, const Slot& slot) const {
    AnimatorStateInfo info;
    // A negative state marks an empty slot, such as next outside a transition, and gives the
    // default info.
    if (slot.state < 0) return info;
    const auto& s = runtime_->graph->layers[size_t(layer)].states[size_t(slot.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = float(slot.time);
    // The playing time after speed is applied, not the clip's raw length.
    info.length = float(StateSeconds(layer, slot.state));
    info.speed = s.speed;
    info.speedMultiplier = SpeedMultiplier(layer, slot.state);
    info.loop = Loops(layer, slot.state);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) {
    Layer* layer = LayerAt(layerIndex);
    return layer ? Info(layerIndex, layer->current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) {
    Layer* layer = LayerAt(layerIndex);
    return layer ? Info(layerIndex, layer->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) {
    Layer* layer = LayerAt(layerIndex);
    // A filled next slot is what defines a transition; no separate flag is kept.
    return layer && layer->next.state >= 0;
}

// Returns at most one entry, for the clip of the chosen slot. It is empty for a bad layer, an
// empty slot or a state without a clip.
std::vector<AnimatorClipInfo> Animator::ClipInfo(int layerIndex, bool next) {
    std::vector<AnimatorClipInfo> out;
    Layer* layer = LayerAt(layerIndex);
    if (!layer) return out;
    const Slot& slot = next ? layer->next : layer->current;
    if (slot.state < 0) return out;
    int clip = runtime_->graph->layers[size_t(layerIndex)].states[size_t(slot.state)].clip;
    AnimationClip* c = clip >= 0 ? runtime_->graph->clips[size_t(clip)].get() : nullptr;
    if (!c) return out;
    // Current and next share a total weight of 1. At 0.25 of a duration of 1.0, next gets 0.25 and
    // current 0.75. Outside a transition progress is 0 and current gets 1. The layer's own weight
    // is not included.
    float progress = layer->next.state >= 0 && layer->duration > 0.0
                         ? float(std::clamp(layer->elapsed / layer->duration, 0.0, 1.0))
                         : 0.0f;
    out.push_back({c, next ? progress : 1.0f - progress});
    return out;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layerIndex) {
    return ClipInfo(layerIndex, false);
}
std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layerIndex) { return ClipInfo(layerIndex, true); }
int Animator::GetCurrentAnimatorClipInfoCount(int layerIndex) { return int(ClipInfo(layerIndex, false).size()); }
int Animator::GetNextAnimatorClipInfoCount(int layerIndex) { return int(ClipInfo(layerIndex, true).size()); }

}  // namespace engine
