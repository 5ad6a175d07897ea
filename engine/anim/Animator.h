// Plays an animator controller on its game object: parameters, layers of
// state machines, clips written to the members they animate, animation events
// and state machine behaviours (rules in AnimatorController.h and
// StateMachineBehaviour.h). Live animators advance in the frame's animation
// phase, after Update and coroutines.
//
// Each frame, for each animator, in the order they were enabled:
//   1. per layer: a pending Play or CrossFade applies, the time advances, and
//      (without a Play) a transition may start; exit and enter callbacks run
//      as states change;
//   2. OnStateUpdate; 3. the clips are sampled and written;
//   4. OnStateMove and OnStateIK; 5. animation events.
// An event fires when the time of a playing state reaches it: at most once a
// frame, in time order, and again on each loop; a state's first frame includes
// its starting time, so events at 0 fire on entry and a zero-length frame fires
// nothing twice. Events fire only while time runs forwards.
//
// Play and CrossFade take effect at the layer's next update, as the engine
// does: until then the state info shows the old state. Disabling the animator
// (or its object) forgets its state and parameters unless
// keepAnimatorStateOnDisable; they start afresh from the defaults. The
// controller is bound on the first update or query; setting
// runtimeAnimatorController to another one rebinds at the next.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class Animator : public Behaviour {
    ENGINE_OBJECT(Animator, Behaviour)
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    Ref<RuntimeAnimatorController> runtimeAnimatorController;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Accepted for scenes; root motion is not applied.
    bool applyRootMotion = false;
    bool keepAnimatorStateOnDisable = false;

    // The CRC-32 (IEEE 802.3, as zlib computes it) of the UTF-8 bytes, as a
    // signed int: the hash of parameter, state, tag and layer names.
    static int StringToHash(std::string_view name);

    // True once the controller is bound.
    bool isInitialized() const { return runtime_ != nullptr; }

    // Unknown names, and names of another type of parameter, log a warning
    // and change nothing (getters return 0). Bools may be read and set on
    // triggers too.
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name);
    float GetFloat(int id);
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name);
    int GetInteger(int id);
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name);
    bool GetBool(int id);
    // Set until a transition that tests it starts, or ResetTrigger.
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);

    const std::vector<AnimatorControllerParameter>& parameters();
    int parameterCount();
    // Throws std::out_of_range for a bad index.
    AnimatorControllerParameter GetParameter(int index);

    int layerCount();
    std::string GetLayerName(int layerIndex);
    int GetLayerIndex(const std::string& layerName);  // -1 when none
    float GetLayerWeight(int layerIndex);
    void SetLayerWeight(int layerIndex, float weight);

    // Goes straight to the state (by name, "Layer.State" path or either's
    // hash). layer -1 means the first layer that has it; normalizedTime
    // kNoTime starts the state from 0, or lets it go on when it already plays.
    void Play(const std::string& stateName);
    void Play(const std::string& stateName, int layer, float normalizedTime = kNoTime);
    void Play(int stateNameHash);
    void Play(int stateNameHash, int layer, float normalizedTime = kNoTime);
    // Starts a transition of that duration (a fraction of the current state's
    // length) to the state, from normalizedTimeOffset (kNoTime: 0, or nothing
    // at all when the state already plays).
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFade(int stateHashName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    // As CrossFade, with the duration and the offset in seconds.
    void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    bool HasState(int layerIndex, int stateID);

    // Zeroed for a bad layer or when nothing plays.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex);
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex);
    bool IsInTransition(int layerIndex);
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex);
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex);
    int GetCurrentAnimatorClipInfoCount(int layerIndex);
    int GetNextAnimatorClipInfoCount(int layerIndex);

    // This animator's copies of the controller's behaviours.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    // Advances this animator by deltaTime seconds (times speed) at once.
    void Update(float deltaTime);
    // Binds the controller afresh: default states and parameters, members
    // found again (after adding the objects a clip animates).
    void Rebind();

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    struct Runtime;
    struct Layer;
    struct Slot;
    struct Param;

    static void RunAll();
    // False when no controller can be bound.
    bool EnsureRuntime();
    void Reset();
    void Build();

    Param* ParamAt(int hash, std::string_view name, unsigned acceptedTypes, const char* wanted);
    Layer* LayerAt(int index);
    int FindState(int layerIndex, int hash) const;
    void QueuePlay(int hash, std::string_view name, int layer, float time, bool crossFade, float duration, bool fixed);
    std::vector<AnimatorClipInfo> ClipInfo(int layerIndex, bool next);

    double ClipLength(int layer, int state) const;
    float SpeedMultiplier(int layer, int state) const;
    // Normalised time per second of animator time.
    double Rate(int layer, int state) const;
    double StateSeconds(int layer, int state) const;
    bool Loops(int layer, int state) const;
    AnimatorStateInfo Info(int layer, const Slot& slot) const;

    // The update. Steps that call game code return false when the update
    // must stop: the animator was destroyed (read through `life`, as `this`
    // may be gone) or reset on the way.
    void Step(float deltaTime);
    void StepAll(float deltaTime, const std::shared_ptr<ObjectLife>& life);
    static bool Interrupted(const std::shared_ptr<ObjectLife>& life);
    bool StepLayer(int index, float dt, const std::shared_ptr<ObjectLife>& life);
    bool ApplyPending(int index, const std::shared_ptr<ObjectLife>& life);
    void Advance(int index, float dt);
    bool TryTransitions(int index, const std::shared_ptr<ObjectLife>& life);
    bool StartTransition(int index, int destination, double seconds, double offset, double crossing, double carry,
                         const std::shared_ptr<ObjectLife>& life);
    void Complete(Layer& layer);
    void Move(int layer, Slot& slot, double dt);
    void CloseWindow(Layer& layer, const Slot& slot);
    void Sample(int layer, const Slot& slot, float weight);
    bool Enter(int index, const std::shared_ptr<ObjectLife>& life);
    bool Exit(int index, const std::shared_ptr<ObjectLife>& life);
    bool HasBehaviours(int layer, int state) const;
    template <class F>
    bool CallBehaviours(int layer, int state, const std::shared_ptr<ObjectLife>& life, F&& call);
    bool FireEvents(const std::shared_ptr<ObjectLife>& life);
    // `weight` is the clip's share of its layer, as its events report it.
    bool FireWindow(int layer, const Slot& slot, float weight, const std::shared_ptr<ObjectLife>& life);
    bool SendEvent(const AnimationClip& clip, const AnimationEvent& event, const std::shared_ptr<ObjectLife>& life);

    std::unique_ptr<Runtime> runtime_;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
    size_t systemIndex_ = 0;
    bool updating_ = false;
    bool resetPending_ = false;
};

}  // namespace engine

ENGINE_ENUM(engine::AnimatorUpdateMode, {"Normal", int64_t(engine::AnimatorUpdateMode::Normal)},
            {"UnscaledTime", int64_t(engine::AnimatorUpdateMode::UnscaledTime)})
