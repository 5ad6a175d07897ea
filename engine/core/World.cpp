/*
 * Runs the frame loop and governs the life of a world's scenes, hooks and module state. Step
 * advances the clocks, then alternates engine hooks with messages to behaviours. RunStarts feeds
 * the dispatch lists: a queued behaviour gets Start first and only then joins the lists of the
 * messages it overrides. Exceptions from behaviours and hooks are caught and logged at each call,
 * so one failure does not end the frame. Teardown follows a strict order, because callbacks may
 * still reach what is left.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/internal/WorldParts.h"

namespace engine {

namespace {

World* currentWorld = nullptr;

}  // namespace

// Worlds nest: each remembers the one it displaced and puts it back when destroyed, so they must
// be destroyed in reverse order of creation.
World::World() : previous_(currentWorld) {
    static uint64_t nextSerial = 1;
    serial_ = nextSerial++;
    currentWorld = this;
    Time::Follow(this);
    for (unsigned i = 0; i < unsigned(Message::Count); ++i) lists_.push_back(std::make_unique<MessageList>());
    residentScene_ = CreateScene("DontDestroyOnLoad", "", -1);
    activeScene_ = CreateScene("Untitled", "", -1);
    assetScene_ = std::make_unique<Scene>("Assets", "", -1);
    assetScene_->holdsAssets_ = true;
}

World::~World() {
    // Stops UnloadScene from making a replacement active scene, which would keep the loop below
    // from ever emptying the list.
    tearingDown_ = true;
    // Loaded scenes go first, the resident scene last, so managers kept across
    // scenes outlive the objects that use them.
    while (!scenes_.empty()) {
        Scene* victim = scenes_.back().get();
        // With resident, A and B in the list, B goes first, then A, then the resident scene.
        if (victim == residentScene_ && scenes_.size() > 1) victim = scenes_[scenes_.size() - 2].get();
        UnloadScene(victim);
    }
    { auto assets = std::move(assetScene_->roots_); }
    coroutines_.clear();
    invocations_.clear();
    while (!adopted_.empty()) {
        // Taken out of the vector before it dies, so a destructor that reaches the world finds the
        // vector in order.
        auto last = std::move(adopted_.back());
        adopted_.pop_back();
    }
    // Module state goes last, newest first: everything torn down above may
    // still reach it. A module first asked for while another is destroyed
    // joins the end of the order and goes too.
    while (!moduleOrder_.empty()) {
        const size_t slot = moduleOrder_.back();
        moduleOrder_.pop_back();
        // Emptying the slot first means FindModule gives null for this module while its destructor
        // runs, and a resize of the slots cannot disturb the state being destroyed.
        auto state = std::move(modules_[slot]);
    }
    currentWorld = previous_;
    Time::Follow(previous_);
}

size_t detail::NextModuleSlot() {
    // Numbers are given out in order of first use and shared by every world, so a world's slot
    // vector can have gaps.
    static std::atomic<size_t> next{0};
    return next++;
}

World& World::current() {
    if (!currentWorld) throw std::logic_error("no world exists");
    return *currentWorld;
}

bool World::exists() { return currentWorld != nullptr; }

World::MessageList& World::List(Message m) { return *lists_[unsigned(m)]; }

void World::ForEachInList(Message m, const std::function<void(MonoBehaviour*)>& f) {
    List(m).Walk([&](MonoBehaviour* b) { Guard(b, MessageName(m), [&] { f(b); }); });
}

int World::AddPhaseHook(FramePhase phase, int order, std::function<void()> hook) {
    PhaseHook h{phase, order, nextHookId_++, std::move(hook)};
    int id = h.id;
    // Hooks added while hooks run wait until the walk is over.
    if (hookWalks_ > 0)
        pendingHooks_.push_back(std::move(h));
    else
        InsertHook(std::move(h));
    return id;
}

void World::InsertHook(PhaseHook h) {
    // The upper bound puts a new hook behind those of equal phase and order, so ties run in the
    // order they were added: adding order 0 to 0, 10 gives 0, new 0, 10.
    auto at = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const PhaseHook& a, const PhaseHook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(at, std::move(h));
}

void World::RemovePhaseHook(int id) {
    std::erase_if(pendingHooks_, [id](const PhaseHook& h) { return h.id == id; });
    // A hook removed while hooks run (perhaps itself) stays in place, marked,
    // until the walk is over: the vector must not move under the walk.
    for (auto& h : hooks_)
        if (h.id == id) h.id = 0;
    // Zero can serve as the mark because ids start at 1.
    if (hookWalks_ == 0) std::erase_if(hooks_, [](const PhaseHook& h) { return h.id == 0; });
}

void World::RunPhaseHooks(FramePhase phase) {
    // A depth rather than a flag, since a hook may start another walk; only the outermost one may
    // change the vector.
    ++hookWalks_;
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || hooks_[i].id == 0) continue;
        try {
            hooks_[i].hook();
        } catch (...) {
            Debug::LogException(std::current_exception(), nullptr, "engine hook");
        }
    }
    if (--hookWalks_ == 0) {
        std::erase_if(hooks_, [](const PhaseHook& h) { return h.id == 0; });
        for (auto& h : pendingHooks_) InsertHook(std::move(h));
        pendingHooks_.clear();
    }
}

// --- scenes --------------------------------------------------------------

Scene* World::CreateScene(std::string name, std::string path, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), std::move(path), buildIndex));
    return scenes_.back().get();
}

void World::SetActiveScene(Scene* scene) {
    // Null and the resident scene are ignored, leaving the active scene as it was.
    if (scene && scene != residentScene_) activeScene_ = scene;
}

void World::UnloadScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    scene->loaded_ = false;
    std::vector<Component*> all;
    for (const auto& root : scene->roots_) detail::CollectComponents(root.get(), all);
    TearDown(all);
    // Objects that OnDestroy moved into the scene go with it.
    auto roots = std::move(scene->roots_);
    roots.clear();
    // Searched again because callbacks during the teardown can add or remove scenes, which
    // invalidates the earlier iterator.
    it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    // Held until the function returns, so the scene itself is freed only after the active and
    // resident pointers have stopped naming it.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        // There is no early exit, so the scene latest in the list wins: with resident, A, B and C,
        // unloading an active C makes B active.
        for (const auto& s : scenes_)
            if (s.get() != residentScene_) activeScene_ = s.get();
        if (!activeScene_ && !tearingDown_) activeScene_ = CreateScene("Untitled", "", -1);
    }
    if (residentScene_ == scene) residentScene_ = nullptr;
}

// --- the frame -----------------------------------------------------------

void World::Guard(const Object* context, const char* what, const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        Debug::LogException(std::current_exception(), context, what);
    }
}

void World::Send(MonoBehaviour* b, Message m) {
    try {
        switch (m) {
            case Message::Awake:
                b->Awake();
                break;
            case Message::OnEnable:
                b->OnEnable();
                break;
            case Message::Start:
                b->Start();
                break;
            case Message::Update:
                b->Update();
                break;
            case Message::LateUpdate:
                b->LateUpdate();
                break;
            case Message::FixedUpdate:
                b->FixedUpdate();
                break;
            case Message::OnDisable:
                b->OnDisable();
                break;
            case Message::OnDestroy:
                b->OnDestroy();
                break;
            case Message::OnValidate:
                b->OnValidate();
                break;
            case Message::OnDrawGizmos:
                b->OnDrawGizmos();
                break;
            case Message::OnGUI: {
                // The immediate GUI asks whose controls it is drawing.
                guiBehaviour_ = b;
                b->OnGUI();
                guiBehaviour_ = nullptr;
                break;
            }
            case Message::OnApplicationQuit:
                b->OnApplicationQuit();
                break;
            case Message::OnPreCull:
                b->OnPreCull();
                break;
            case Message::OnPreRender:
                b->OnPreRender();
                break;
            case Message::OnPostRender:
                b->OnPostRender();
                break;
            case Message::OnWillRenderObject:
                b->OnWillRenderObject();
                break;
            case Message::OnRenderObject:
                b->OnRenderObject();
                break;
            case Message::OnBecameVisible:
                b->OnBecameVisible();
                break;
            case Message::OnBecameInvisible:
                b->OnBecameInvisible();
                break;
            case Message::OnTransformParentChanged:
                b->OnTransformParentChanged();
                break;
            case Message::OnTransformChildrenChanged:
                b->OnTransformChildrenChanged();
                break;
            default:
                // Thrown inside the try block, so sending such a message ends up in the log and
                // not at the caller.
                throw std::logic_error(std::string(MessageName(m)) + " takes arguments");
        }
    } catch (...) {
        // An OnGUI that throws skips its own reset, and the pointer must be null outside OnGUI.
        guiBehaviour_ = nullptr;
        Debug::LogException(std::current_exception(), b, MessageName(m));
    }
}

void World::RunList(Message m) {
    List(m).Walk([&](MonoBehaviour* b) { Send(b, m); });
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    // The queue is detached because Start can enable other behaviours. Those land in the fresh
    // queue and wait for the next RunStarts, which may come later in the same frame.
    std::vector<MonoBehaviour*> queue = std::move(startQueue_);
    startQueue_.clear();
    // Lower execution order starts first, and equal orders go by instance id. Sorting happens
    // before any Start runs, while the queued pointers are still valid.
    std::stable_sort(queue.begin(), queue.end(), [](const MonoBehaviour* a, const MonoBehaviour* b) {
        int oa = a->GetType().executionOrder(), ob = b->GetType().executionOrder();
        return oa != ob ? oa < ob : a->GetInstanceID() < b->GetInstanceID();
    });
    std::vector<std::shared_ptr<ObjectLife>> lives;
    // A Start may destroy behaviours further down the queue. The life record outlives its object,
    // so its pointer is tested before the raw one is used.
    for (MonoBehaviour* b : queue) lives.push_back(b->life());
    for (size_t i = 0; i < queue.size(); ++i) {
        if (!lives[i]->object) continue;
        MonoBehaviour* b = queue[i];
        // Cleared even when Start is put off, so that a later enable can queue the behaviour
        // again.
        b->startQueued_ = false;
        // Disabled again before its first frame: Start waits for the next enable.
        if (!b->live_ || b->started_) continue;
        // Set before the call, so that a behaviour switched off and on inside its own Start does
        // not get a second one.
        b->started_ = true;
        if (b->GetType().Overrides(Message::Start)) Send(b, Message::Start);
        // Start may have destroyed or disabled the behaviour, which then must not enter the lists.
        if (!lives[i]->object || !b->live_) continue;
        for (unsigned m = 0; m < unsigned(Message::Count); ++m)
            if (detail::IsListed(Message(m)) && b->GetType().Overrides(Message(m))) List(Message(m)).Add(b);
    }
}

void World::Step(float unscaledDelta) {
    Time::State& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += double(unscaledDelta);
    // The cap applies before the scale: with a maximum of 0.25 and a scale of 2, a frame of 1
    // second advances game time by 0.5, while unscaled time still advances by 1.
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += double(t.deltaTime);
    // Moves a fifth of the way to the new delta: from 0.02, a frame of 0.12 gives 0.04. The first
    // frame sets the starting value.
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    RunPhaseHooks(FramePhase::Input);

    // Fixed steps catch the fixed clock up with the frame clock.
    const double tolerance = 1e-9;
    // With a step of 0.02 and both clocks at 0, a frame of 0.05 runs two steps and leaves 0.01 for
    // later frames. The tolerance keeps rounding from delaying a step that is just due. The loop
    // needs a positive fixedDeltaTime to end.
    while (t.fixedTime + double(t.fixedDeltaTime) <= t.time + tolerance) {
        t.fixedTime += double(t.fixedDeltaTime);
        t.fixedUnscaledTime = t.unscaledTime;
        t.inFixedStep = true;
        // Repeated in each step, so behaviours enabled by the previous one get Start before their
        // first FixedUpdate.
        RunStarts();
        RunList(Message::FixedUpdate);
        RunPhaseHooks(FramePhase::FixedStep);
        RunCoroutines(detail::WaitKind::FixedUpdate);
        t.inFixedStep = false;
    }

    RunStarts();
    RunList(Message::Update);
    RunInvokes();
    RunCoroutines(detail::WaitKind::NextFrame);
    RunPhaseHooks(FramePhase::Animate);
    // Behaviours enabled during Update, delayed calls or coroutines get Start here and so take
    // part in this frame's LateUpdate.
    RunStarts();
    RunList(Message::LateUpdate);
    RunPhaseHooks(FramePhase::Render);
    RunPhaseHooks(FramePhase::BeginGUI);
    RunList(Message::OnGUI);
    RunPhaseHooks(FramePhase::EndGUI);
    RunCoroutines(detail::WaitKind::EndOfFrame);
    // Runs after the last messages and coroutines of the frame, so objects with a deferred destroy
    // can still be used by them.
    RunDestroys();
    RunPhaseHooks(FramePhase::EndOfFrame);
}

void World::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace engine
