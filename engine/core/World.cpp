#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

World* currentWorld = nullptr;

// Messages the world calls from lists of the behaviours that override them;
// the rest are sent one at a time as their occasion arises.
constexpr bool IsListed(Message m) {
    switch (m) {
        case Message::Update:
        case Message::LateUpdate:
        case Message::FixedUpdate:
        case Message::OnGUI:
        case Message::OnDrawGizmos:
        case Message::OnApplicationPause:
        case Message::OnApplicationFocus:
        case Message::OnApplicationQuit:
        case Message::OnRenderObject:
            return true;
        default:
            return false;
    }
}

// Every component of the subtree, including inactive objects, in hierarchy order.
void CollectComponents(GameObject* go, std::vector<Component*>& out) {
    for (const auto& c : go->components()) out.push_back(c.get());
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectComponents(t->GetChild(i)->gameObject(), out);
}

void CollectActiveComponents(GameObject* go, std::vector<Component*>& out) {
    if (!go->activeSelf()) return;
    for (const auto& c : go->components()) out.push_back(c.get());
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectActiveComponents(t->GetChild(i)->gameObject(), out);
}

void SortByExecutionOrder(std::vector<Component*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
        return a->GetType().executionOrder() < b->GetType().executionOrder();
    });
}

}  // namespace

// Live behaviours that override one message, sorted by (execution order,
// instance id). Changes made while the list is being walked are applied when
// the walk ends: removals leave a hole at once, so a removed behaviour is
// never called; additions wait for the next walk.
struct World::MessageList {
    struct Entry {
        int order;
        int id;
        MonoBehaviour* behaviour;
        bool operator<(const Entry& o) const { return order != o.order ? order < o.order : id < o.id; }
    };
    std::vector<Entry> entries;
    std::vector<Entry> pending;
    int walking = 0;
    bool holes = false;

    static Entry Key(MonoBehaviour* b) { return {b->GetType().executionOrder(), b->GetInstanceID(), b}; }

    void Add(MonoBehaviour* b) {
        Entry e = Key(b);
        if (walking) {
            pending.push_back(e);
            return;
        }
        entries.insert(std::upper_bound(entries.begin(), entries.end(), e), e);
    }

    void Remove(MonoBehaviour* b) {
        Entry e = Key(b);
        auto it = std::lower_bound(entries.begin(), entries.end(), e);
        if (it != entries.end() && it->id == e.id && it->behaviour == b) {
            if (walking) {
                it->behaviour = nullptr;
                holes = true;
            } else {
                entries.erase(it);
            }
        }
        std::erase_if(pending, [&](const Entry& p) { return p.behaviour == b; });
    }

    template <class F>
    void Walk(F&& f) {
        ++walking;
        for (size_t i = 0; i < entries.size(); ++i)
            if (MonoBehaviour* b = entries[i].behaviour) f(b);
        if (--walking == 0) Settle();
    }

    void Settle() {
        if (holes) {
            std::erase_if(entries, [](const Entry& e) { return e.behaviour == nullptr; });
            holes = false;
        }
        for (const Entry& e : pending) entries.insert(std::upper_bound(entries.begin(), entries.end(), e), e);
        pending.clear();
    }
};

struct World::Invocation {
    MonoBehaviour* owner;
    std::string method;
    double time;
    float repeatRate;
    bool cancelled = false;
};

struct World::PendingDestroy {
    std::shared_ptr<ObjectLife> life;
    double time;
};

struct World::PhaseHook {
    FramePhase phase;
    int order;
    int id;
    std::function<void()> hook;
};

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
    tearingDown_ = true;
    // Loaded scenes go first, the resident scene last, so managers kept across
    // scenes outlive the objects that use them.
    while (!scenes_.empty()) {
        Scene* victim = scenes_.back().get();
        if (victim == residentScene_ && scenes_.size() > 1) victim = scenes_[scenes_.size() - 2].get();
        UnloadScene(victim);
    }
    { auto assets = std::move(assetScene_->roots_); }
    coroutines_.clear();
    invocations_.clear();
    while (!adopted_.empty()) {
        auto last = std::move(adopted_.back());
        adopted_.pop_back();
    }
    // Module state goes last, newest first: everything torn down above may
    // still reach it. A module first asked for while another is destroyed
    // joins the end of the order and goes too.
    while (!moduleOrder_.empty()) {
        const size_t slot = moduleOrder_.back();
        moduleOrder_.pop_back();
        auto state = std::move(modules_[slot]);
    }
    currentWorld = previous_;
    Time::Follow(previous_);
}

size_t detail::NextModuleSlot() {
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
    if (hookWalks_ == 0) std::erase_if(hooks_, [](const PhaseHook& h) { return h.id == 0; });
}

void World::RunPhaseHooks(FramePhase phase) {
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

Scene* World::CreateScene(std::string name, std::string path, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), std::move(path), buildIndex));
    return scenes_.back().get();
}

void World::SetActiveScene(Scene* scene) {
    if (scene && scene != residentScene_) activeScene_ = scene;
}

void World::UnloadScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    scene->loaded_ = false;
    std::vector<Component*> all;
    for (const auto& root : scene->roots_) CollectComponents(root.get(), all);
    for (Component* c : all) c->MarkDestroying();
    for (Component* c : all) SetLive(c, false);
    for (Component* c : all) {
        if (auto* b = dynamic_cast<MonoBehaviour*>(c)) {
            StopAllCoroutines(b);
            CancelInvoke(b, std::nullopt);
            if (c->awoken_) Send(b, Message::OnDestroy);
        }
        Guard(c, "OnDestroy", [c] { c->OnEngineDestroy(); });
    }
    // Objects that OnDestroy moved into the scene go with it.
    auto roots = std::move(scene->roots_);
    roots.clear();
    it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        for (const auto& s : scenes_)
            if (s.get() != residentScene_) activeScene_ = s.get();
        if (!activeScene_ && !tearingDown_) activeScene_ = CreateScene("Untitled", "", -1);
    }
    if (residentScene_ == scene) residentScene_ = nullptr;
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<std::shared_ptr<ObjectLife>> batch = std::move(batch_);
    batch_.clear();
    std::erase_if(batch, [](const auto& life) { return !life->object; });
    std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
        return a->object->GetType().executionOrder() < b->object->GetType().executionOrder();
    });
    for (const auto& life : batch) {
        // An earlier Awake may have destroyed or deactivated this one.
        auto* c = static_cast<Component*>(life->object);
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        Awaken(c);
        if (life->object) RefreshLive(c);
    }
}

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
                throw std::logic_error(std::string(MessageName(m)) + " takes arguments");
        }
    } catch (...) {
        guiBehaviour_ = nullptr;
        Debug::LogException(std::current_exception(), b, MessageName(m));
    }
}

void World::RunList(Message m) {
    List(m).Walk([&](MonoBehaviour* b) { Send(b, m); });
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<MonoBehaviour*> queue = std::move(startQueue_);
    startQueue_.clear();
    std::stable_sort(queue.begin(), queue.end(), [](const MonoBehaviour* a, const MonoBehaviour* b) {
        int oa = a->GetType().executionOrder(), ob = b->GetType().executionOrder();
        return oa != ob ? oa < ob : a->GetInstanceID() < b->GetInstanceID();
    });
    std::vector<std::shared_ptr<ObjectLife>> lives;
    for (MonoBehaviour* b : queue) lives.push_back(b->life());
    for (size_t i = 0; i < queue.size(); ++i) {
        if (!lives[i]->object) continue;
        MonoBehaviour* b = queue[i];
        b->startQueued_ = false;
        // Disabled again before its first frame: Start waits for the next enable.
        if (!b->live_ || b->started_) continue;
        b->started_ = true;
        if (b->GetType().Overrides(Message::Start)) Send(b, Message::Start);
        if (!lives[i]->object || !b->live_) continue;
        for (unsigned m = 0; m < unsigned(Message::Count); ++m)
            if (IsListed(Message(m)) && b->GetType().Overrides(Message(m))) List(Message(m)).Add(b);
    }
}

void World::Attach(GameObject* go, std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    c->gameObject_ = go;
    go->components_.push_back(std::move(owned));
    if (batchDepth_ > 0) {
        batch_.push_back(c->life());
        return;
    }
    if (!go->activeInHierarchy()) return;
    std::shared_ptr<ObjectLife> life = c->life();
    Awaken(c);
    if (life->object) RefreshLive(c);
}

void World::Awaken(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    if (auto* b = dynamic_cast<MonoBehaviour*>(c); b && b->GetType().Overrides(Message::Awake)) Send(b, Message::Awake);
}

void World::RefreshLive(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    bool live = c->awoken_ && !c->IsDestroying() && c->gameObject()->activeInHierarchy() && (!b || b->enabled_);
    SetLive(c, live);
}

void World::SetLive(Component* c, bool live) {
    if (c->live_ == live) return;
    c->live_ = live;
    auto* b = dynamic_cast<MonoBehaviour*>(c);
    if (live) {
        Guard(c, "OnEnable", [c] { c->OnEngineEnable(); });
        if (!b) return;
        if (b->started_) {
            for (unsigned m = 0; m < unsigned(Message::Count); ++m)
                if (IsListed(Message(m)) && b->GetType().Overrides(Message(m))) List(Message(m)).Add(b);
        } else if (!b->startQueued_) {
            b->startQueued_ = true;
            startQueue_.push_back(b);
        }
        if (b->GetType().Overrides(Message::OnEnable)) Send(b, Message::OnEnable);
    } else {
        if (b && b->started_) {
            for (unsigned m = 0; m < unsigned(Message::Count); ++m)
                if (IsListed(Message(m)) && b->GetType().Overrides(Message(m))) List(Message(m)).Remove(b);
        } else if (b && b->startQueued_) {
            // Destroyed or disabled before its first frame: it must not stay queued.
            std::erase(startQueue_, b);
            b->startQueued_ = false;
        }
        Guard(c, "OnDisable", [c] { c->OnEngineDisable(); });
        if (b && b->GetType().Overrides(Message::OnDisable)) Send(b, Message::OnDisable);
    }
}

void World::OnEnabledChanged(Component* c) {
    if (!c->gameObject()->activeInHierarchy()) return;
    if (batchDepth_ > 0 && !c->awoken_) return;
    RefreshLive(c);
}

void World::OnActiveChanged(GameObject* go, bool wasActiveInHierarchy) {
    bool now = go->activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now)
        ActivateHierarchy(go);
    else
        DeactivateHierarchy(go);
}

void World::ActivateHierarchy(GameObject* go) {
    std::vector<Component*> list;
    CollectActiveComponents(go, list);
    if (batchDepth_ > 0) {
        for (Component* c : list)
            if (!c->awoken_ && std::find(batch_.begin(), batch_.end(), c->life()) == batch_.end())
                batch_.push_back(c->life());
        return;
    }
    SortByExecutionOrder(list);
    std::vector<std::shared_ptr<ObjectLife>> lives;
    for (Component* c : list) lives.push_back(c->life());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!lives[i]->object || !list[i]->gameObject()->activeInHierarchy()) continue;
        Awaken(list[i]);
        if (lives[i]->object) RefreshLive(list[i]);
    }
}

void World::DeactivateHierarchy(GameObject* go) {
    std::vector<Component*> list;
    CollectComponents(go, list);
    std::vector<std::shared_ptr<ObjectLife>> lives;
    for (Component* c : list) lives.push_back(c->life());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!lives[i]->object) continue;
        SetLive(list[i], false);
        if (auto* b = dynamic_cast<MonoBehaviour*>(list[i]); b && lives[i]->object) StopAllCoroutines(b);
    }
}

// --- destruction ---------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    if (object->IsDestroying()) return;
    if (delay <= 0.0f) object->MarkDestroying();
    double due = delay > 0.0f ? Time::timeAsDouble() + double(delay) : -std::numeric_limits<double>::infinity();
    destroys_.push_back({object->life(), due});
}

void World::DestroyImmediate(Object* object) {
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying the Transform component is not permitted; destroy the game object instead", t);
        return;
    }
    DestroyNow(object);
}

void World::RunDestroys() {
    // OnDestroy may destroy more; those go in the same pass.
    for (;;) {
        double now = Time::timeAsDouble();
        std::vector<std::shared_ptr<ObjectLife>> due;
        std::erase_if(destroys_, [&](const PendingDestroy& d) {
            if (!d.life->object) return true;
            if (d.time > now) return false;
            due.push_back(d.life);
            return true;
        });
        if (due.empty()) return;
        for (const auto& life : due)
            if (Object* o = life->object) {
                if (dynamic_cast<Transform*>(o)) {
                    Debug::LogError(
                        "Destroying the Transform component is not permitted; destroy the game object instead", o);
                    continue;
                }
                DestroyNow(o);
            }
    }
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c, true);
    else
        DestroyAsset(object);
}

void World::DestroyGameObjectNow(GameObject* go) {
    std::vector<Component*> all;
    CollectComponents(go, all);
    std::shared_ptr<ObjectLife> goLife = go->life();
    go->MarkDestroying();
    for (Component* c : all) c->MarkDestroying();
    std::vector<std::shared_ptr<ObjectLife>> lives;
    for (Component* c : all) lives.push_back(c->life());
    for (size_t i = 0; i < all.size(); ++i)
        if (lives[i]->object) SetLive(all[i], false);
    for (size_t i = 0; i < all.size(); ++i) {
        if (!lives[i]->object) continue;
        Component* c = all[i];
        if (auto* b = dynamic_cast<MonoBehaviour*>(c)) {
            StopAllCoroutines(b);
            CancelInvoke(b, std::nullopt);
            if (c->awoken_ && lives[i]->object) Send(b, Message::OnDestroy);
        }
        if (lives[i]->object) Guard(c, "OnDestroy", [c] { c->OnEngineDestroy(); });
    }
    if (!goLife->object) return;
    auto& list = go->transform()->OwningList();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

void World::DestroyComponentNow(Component* c, bool detach) {
    std::shared_ptr<ObjectLife> life = c->life();
    c->MarkDestroying();
    SetLive(c, false);
    if (auto* b = dynamic_cast<MonoBehaviour*>(c)) {
        StopAllCoroutines(b);
        CancelInvoke(b, std::nullopt);
        if (c->awoken_ && life->object) Send(b, Message::OnDestroy);
    }
    if (life->object) Guard(c, "OnDestroy", [c] { c->OnEngineDestroy(); });
    if (!detach || !life->object) return;
    auto& list = c->gameObject()->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

Object* World::Adopt(std::unique_ptr<Object> object) {
    adopted_.push_back(std::move(object));
    return adopted_.back().get();
}

void World::DestroyAsset(Object* object) {
    auto it = std::find_if(adopted_.begin(), adopted_.end(), [&](const auto& p) { return p.get() == object; });
    if (it == adopted_.end()) {
        Debug::LogWarning("cannot destroy an object the world does not own: " + object->name());
        return;
    }
    std::unique_ptr<Object> owned = std::move(*it);
    adopted_.erase(it);
}

void World::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects", go);
        return;
    }
    if (go->scene() == residentScene_) return;
    auto& from = go->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == go; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    std::vector<Component*> all;
    CollectComponents(go, all);
    for (Component* c : all) c->gameObject()->scene_ = residentScene_;
    residentScene_->roots_.push_back(std::move(owned));
}

// --- coroutines ----------------------------------------------------------

Coroutine World::StartCoroutine(MonoBehaviour* owner, IEnumerator routine, bool nested) {
    IEnumerator::Handle h = routine.release();
    if (!h) return {};
    auto s = std::make_shared<CoroutineState>();
    s->owner = owner;
    s->handle = h;
    s->self = s;
    s->nested = nested;
    h.promise().state = s.get();
    coroutines_.push_back(s);
    Resume(s);
    return Coroutine(s);
}

void World::Resume(const std::shared_ptr<CoroutineState>& s) {
    if (s->done || s->stopRequested) return;
    s->wait = detail::WaitKind::None;
    s->predicate = nullptr;
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->stopRequested) {
        KillCoroutine(s);
        return;
    }
    if (s->handle.done()) {
        if (auto e = s->handle.promise().exception) Debug::LogException(e, s->owner, "coroutine");
        FinishCoroutine(s);
    }
}

void World::FinishCoroutine(const std::shared_ptr<CoroutineState>& s) {
    s->done = true;
    s->handle.destroy();
    s->handle = {};
    if (auto waiter = s->waiter.lock(); waiter && !waiter->done && waiter->awaited == s) {
        waiter->awaited.reset();
        Resume(waiter);
    }
}

void World::KillCoroutine(const std::shared_ptr<CoroutineState>& s) {
    if (s->done) return;
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    s->done = true;
    std::shared_ptr<CoroutineState> child = std::move(s->awaited);
    s->handle.destroy();
    s->handle = {};
    if (child && child->nested) KillCoroutine(child);
}

void World::StopCoroutine(const std::shared_ptr<CoroutineState>& state) { KillCoroutine(state); }

void World::StopAllCoroutines(const MonoBehaviour* owner) {
    std::vector<std::shared_ptr<CoroutineState>> mine;
    for (const auto& s : coroutines_)
        if (s->owner == owner && !s->done) mine.push_back(s);
    for (const auto& s : mine) KillCoroutine(s);
}

size_t World::coroutineCount() const {
    return size_t(std::count_if(coroutines_.begin(), coroutines_.end(), [](const auto& s) { return !s->done; }));
}

void World::RunCoroutines(detail::WaitKind kind) {
    using detail::WaitKind;
    int frame = Time::frameCount();
    double now = Time::timeAsDouble();
    double unscaled = Time::unscaledTimeAsDouble();
    size_t n = coroutines_.size();
    // Only coroutines already waiting when the pass began are resumed, so one
    // that waits again for the same thing waits for the next pass.
    std::vector<std::shared_ptr<CoroutineState>> ready;
    for (size_t i = 0; i < n; ++i) {
        const auto& s = coroutines_[i];
        if (s->done || s->running) continue;
        bool go = false;
        switch (s->wait) {
            case WaitKind::FixedUpdate:
                go = kind == WaitKind::FixedUpdate;
                break;
            case WaitKind::EndOfFrame:
                go = kind == WaitKind::EndOfFrame;
                break;
            case WaitKind::NextFrame:
                go = kind == WaitKind::NextFrame && s->frame < frame;
                break;
            case WaitKind::Seconds:
                go = kind == WaitKind::NextFrame && s->frame < frame && now >= s->until;
                break;
            case WaitKind::Realtime:
                go = kind == WaitKind::NextFrame && s->frame < frame && unscaled >= s->until;
                break;
            case WaitKind::Predicate:
                go = kind == WaitKind::NextFrame && s->frame < frame;
                break;
            default:
                break;
        }
        if (go) ready.push_back(s);
    }
    for (const auto& s : ready) {
        if (s->done || s->stopRequested) continue;
        if (s->wait == WaitKind::Predicate) {
            bool holds = false;
            try {
                holds = s->predicate();
            } catch (...) {
                Debug::LogException(std::current_exception(), s->owner, "coroutine condition");
                KillCoroutine(s);
                continue;
            }
            if (holds == s->predicateWhile) continue;
        }
        Resume(s);
    }
    std::erase_if(coroutines_, [](const auto& s) { return s->done; });
}

// --- delayed calls -------------------------------------------------------

void World::Invoke(MonoBehaviour* owner, std::string_view method, float time, float repeatRate) {
    if (!owner->GetType().FindMethod(method, 0)) {
        Debug::LogError(
            "Trying to Invoke method: " + owner->GetType().name() + "." + std::string(method) + " couldn't be called.",
            owner);
        return;
    }
    invocations_.push_back(std::make_unique<Invocation>(
        Invocation{owner, std::string(method), Time::timeAsDouble() + double(std::max(time, 0.0f)), repeatRate}));
}

void World::CancelInvoke(const MonoBehaviour* owner, std::optional<std::string_view> method) {
    for (auto& inv : invocations_)
        if (inv->owner == owner && (!method || inv->method == *method)) inv->cancelled = true;
}

bool World::IsInvoking(const MonoBehaviour* owner, std::optional<std::string_view> method) const {
    for (const auto& inv : invocations_)
        if (!inv->cancelled && inv->owner == owner && (!method || inv->method == *method)) return true;
    return false;
}

void World::RunInvokes() {
    double now = Time::timeAsDouble();
    size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        Invocation* inv = invocations_[i].get();
        // A repeating call catches up with a long frame, but never without end.
        for (int guard = 0; guard < 1000 && !inv->cancelled && inv->time <= now; ++guard) {
            if (inv->repeatRate > 0.0f)
                inv->time += double(inv->repeatRate);
            else
                inv->cancelled = true;
            MonoBehaviour* owner = inv->owner;
            const MethodInfo* m = owner->GetType().FindMethod(inv->method, 0);
            Guard(owner, "Invoke", [&] { m->Invoke(*owner); });
            inv = invocations_[i].get();
        }
    }
    std::erase_if(invocations_, [](const auto& inv) { return inv->cancelled; });
}

// --- the frame -----------------------------------------------------------

void World::Step(float unscaledDelta) {
    Time::State& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += double(unscaledDelta);
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += double(t.deltaTime);
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    RunPhaseHooks(FramePhase::Input);

    // Fixed steps catch the fixed clock up with the frame clock.
    const double tolerance = 1e-9;
    while (t.fixedTime + double(t.fixedDeltaTime) <= t.time + tolerance) {
        t.fixedTime += double(t.fixedDeltaTime);
        t.fixedUnscaledTime = t.unscaledTime;
        t.inFixedStep = true;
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
    RunStarts();
    RunList(Message::LateUpdate);
    RunPhaseHooks(FramePhase::Render);
    RunPhaseHooks(FramePhase::BeginGUI);
    RunList(Message::OnGUI);
    RunPhaseHooks(FramePhase::EndGUI);
    RunCoroutines(detail::WaitKind::EndOfFrame);
    RunDestroys();
    RunPhaseHooks(FramePhase::EndOfFrame);
}

void World::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace engine
