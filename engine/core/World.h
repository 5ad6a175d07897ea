// The live world: its scenes and objects, the activation rules of the life
// cycle, the per-message dispatch lists, coroutines, delayed calls and
// deferred destruction, and the frame loop that drives them.
//
// One world is current at a time (the player's, or a test's). Frame order:
// time, input, fixed steps (FixedUpdate, physics, WaitForFixedUpdate), Update,
// delayed calls and coroutines, animation, LateUpdate, render, GUI, end of
// frame coroutines, deferred destroys, then a pending scene change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Message.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class MonoBehaviour;
class Object;
class Scene;
struct MethodInfo;
struct ObjectLife;

namespace detail {
// One module's state in one world, type-erased so that the world can destroy it.
struct ModuleStateBase {
    virtual ~ModuleStateBase() = default;
};
template <class T>
struct ModuleState final : ModuleStateBase {
    T value{};
};
size_t NextModuleSlot();
// The slot a module type's state takes in every world. A number fixed per
// type for the life of the program: it names a place, it holds no state.
template <class T>
size_t ModuleSlot() {
    static const size_t slot = NextModuleSlot();
    return slot;
}
}  // namespace detail

// Places where engine modules hook into the frame.
enum class FramePhase {
    Input,       // after the clocks advance
    FixedStep,   // each fixed step, after FixedUpdate (physics)
    Animate,     // after Update and coroutines
    Render,      // after LateUpdate
    BeginGUI,    // before OnGUI
    EndGUI,      // after OnGUI
    EndOfFrame,  // after deferred destroys (scene changes)
    Count
};

class World {
    friend class Time;

public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool exists();
    // Distinguishes worlds made one after another at the same address.
    uint64_t serial() const { return serial_; }

    // Advances one frame by `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);

    // Runs `frames` frames of `dt` seconds each.
    void Run(int frames, float dt);

    int AddPhaseHook(FramePhase phase, int order, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // The state one module keeps for this world (its live lists, caches and
    // settings): made on first use, destroyed with the world after every
    // scene is torn down, the last made first. `T` must be default
    // constructible; nothing of it is shared with any other world.
    template <class T>
    T& Module() {
        const size_t slot = detail::ModuleSlot<T>();
        if (slot >= modules_.size()) modules_.resize(slot + 1);
        if (!modules_[slot]) {
            modules_[slot] = std::make_unique<detail::ModuleState<T>>();
            moduleOrder_.push_back(slot);
        }
        return static_cast<detail::ModuleState<T>&>(*modules_[slot]).value;
    }
    // The module's state if this world has made it, else null.
    template <class T>
    T* FindModule() const {
        const size_t slot = detail::ModuleSlot<T>();
        if (slot >= modules_.size() || !modules_[slot]) return nullptr;
        return &static_cast<detail::ModuleState<T>&>(*modules_[slot]).value;
    }

    Scene& activeScene() const { return *activeScene_; }
    void SetActiveScene(Scene* scene);
    Scene& residentScene() const { return *residentScene_; }
    // Holds prefab assets; not among scenes(), so nothing in it is found or run.
    Scene& assetScene() const { return *assetScene_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* CreateScene(std::string name, std::string path, int buildIndex);
    // Tears the scene down completely (OnDisable, then OnDestroy, of every
    // component) and removes it.
    void UnloadScene(Scene* scene);

    // While a batch is open, new objects and components are attached without
    // messages; closing it runs Awake then OnEnable of each, ordered by
    // execution order, then by creation. Scene loading and Instantiate use it.
    void BeginBatch();
    void EndBatch();

    // Sends one message without arguments to a behaviour, containing any exception.
    void Send(MonoBehaviour* b, Message m);
    // Calls `f` for every live behaviour that overrides `m` (one of the
    // per-frame and application messages), in execution order, each call guarded.
    template <class F>
    void ForEachListening(Message m, F&& f);
    // Runs `f` on behalf of `context`; an exception is logged with the
    // context's path and type, and swallowed.
    void Guard(const Object* context, const char* what, const std::function<void()>& f);

    // Object lifetime, used by Object::Destroy and friends.
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);

    // Components of every live object, for FindObjectsOfType.
    template <class F>
    void ForEachActiveComponent(F&& f) const;

    // Component attachment and activation rules.
    void Attach(GameObject* go, std::unique_ptr<Component> c);
    void OnEnabledChanged(Component* c);
    void OnActiveChanged(GameObject* go, bool wasActiveInHierarchy);

    // Coroutines and delayed calls.
    Coroutine StartCoroutine(MonoBehaviour* owner, IEnumerator routine, bool nested = false);
    void StopCoroutine(const std::shared_ptr<CoroutineState>& state);
    void StopAllCoroutines(const MonoBehaviour* owner);
    void Invoke(MonoBehaviour* owner, std::string_view method, float time, float repeatRate);
    // No method name: every delayed call of the owner.
    void CancelInvoke(const MonoBehaviour* owner, std::optional<std::string_view> method);
    bool IsInvoking(const MonoBehaviour* owner, std::optional<std::string_view> method) const;

    size_t coroutineCount() const;

    // The behaviour whose OnGUI is running; null outside OnGUI.
    MonoBehaviour* guiBehaviour() const { return guiBehaviour_; }

    // Takes ownership of an object that lives outside the hierarchy (a mesh or
    // material made at run time); Destroy frees it.
    Object* Adopt(std::unique_ptr<Object> object);
    template <class T, class... A>
    T* Create(A&&... args) {
        return static_cast<T*>(Adopt(std::make_unique<T>(std::forward<A>(args)...)));
    }

private:
    struct MessageList;
    struct Invocation;
    struct PendingDestroy;
    struct PhaseHook;

    MessageList& List(Message m);
    void ForEachInList(Message m, const std::function<void(MonoBehaviour*)>& f);
    void RunPhaseHooks(FramePhase phase);
    void InsertHook(PhaseHook h);
    void RunStarts();
    void RunList(Message m);
    void RunCoroutines(detail::WaitKind kindMask);
    void Resume(const std::shared_ptr<CoroutineState>& s);
    void FinishCoroutine(const std::shared_ptr<CoroutineState>& s);
    void KillCoroutine(const std::shared_ptr<CoroutineState>& s);
    void RunInvokes();
    void RunDestroys();

    // Brings a component's live state (taking part in the frame) in line with
    // its object and enabled flag, calling OnEnable/OnDisable as it changes.
    void RefreshLive(Component* c);
    void SetLive(Component* c, bool live);
    void Awaken(Component* c);
    void ActivateHierarchy(GameObject* go);
    void DeactivateHierarchy(GameObject* go);
    // The one way components leave: OnDisable, then OnDestroy, of each.
    void TearDown(const std::vector<Component*>& all);
    void DestroyNow(Object* object);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c, bool detach);
    void DestroyAsset(Object* object);

    std::vector<std::unique_ptr<Object>> adopted_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* residentScene_ = nullptr;
    std::unique_ptr<Scene> assetScene_;

    std::vector<std::unique_ptr<MessageList>> lists_;
    // In no order: RunStarts sorts it.
    std::vector<MonoBehaviour*> startQueue_;
    std::vector<std::shared_ptr<CoroutineState>> coroutines_;
    std::vector<std::unique_ptr<Invocation>> invocations_;
    std::vector<PendingDestroy> destroys_;
    std::vector<PhaseHook> hooks_;
    std::vector<PhaseHook> pendingHooks_;
    int hookWalks_ = 0;
    int nextHookId_ = 1;
    std::vector<std::unique_ptr<detail::ModuleStateBase>> modules_;
    std::vector<size_t> moduleOrder_;  // slots in the order their state was made

    int batchDepth_ = 0;
    std::vector<std::shared_ptr<ObjectLife>> batch_;
    bool tearingDown_ = false;
    MonoBehaviour* guiBehaviour_ = nullptr;

    Time::State time_;
    World* previous_ = nullptr;
    uint64_t serial_;
};

template <class F>
void World::ForEachListening(Message m, F&& f) {
    ForEachInList(m, std::function<void(MonoBehaviour*)>(std::forward<F>(f)));
}

}  // namespace engine
