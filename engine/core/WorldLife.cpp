// The life cycle: batches, Awake and OnEnable as objects and components go
// live, OnDisable and OnDestroy as they leave, and deferred destruction.
#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/core/internal/WorldParts.h"

namespace engine {

namespace {

// An inactive object cuts off its whole subtree. Only activeSelf is read, so the caller must start
// from an object whose parents are active.
void CollectActiveComponents(GameObject* go, std::vector<Component*>& out) {
    if (!go->activeSelf()) return;
    for (const auto& c : go->components()) out.push_back(c.get());
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectActiveComponents(t->GetChild(i)->gameObject(), out);
}

// Lower orders come first; the stable sort keeps components of equal order in the sequence they
// were collected.
void SortByExecutionOrder(std::vector<Component*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
        return a->GetType().executionOrder() < b->GetType().executionOrder();
    });
}

}  // namespace

// Batches nest: components attached meanwhile are queued in batch_, and the outermost EndBatch
// wakes them.
void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
    // An EndBatch with no open batch does nothing. At depth 2 it only drops to 1; the next one
    // goes on to the wake-up.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Taken out of the member first, since an Awake below may open a batch of its own and fill
    // batch_ again.
    std::vector<std::shared_ptr<ObjectLife>> batch = std::move(batch_);
    batch_.clear();
    // Whatever was destroyed while the batch was open has a null object, which the sort below
    // would dereference.
    std::erase_if(batch, [](const auto& life) { return !life->object; });
    std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
        return a->object->GetType().executionOrder() < b->object->GetType().executionOrder();
    });
    for (const auto& life : batch) {
        // An earlier Awake may have destroyed or deactivated this one.
        auto* c = static_cast<Component*>(life->object);
        // A component skipped as inactive has not lost its Awake: awoken_ is still false, and
        // ActivateHierarchy picks it up later.
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        Awaken(c);
        // Awake may destroy its own component, leaving c dangling. The life record outlives the
        // object, so it is asked before c is used again.
        if (life->object) RefreshLive(c);
    }
}

// The game object owns the component from here on. Awake comes now, at the end of the batch, or,
// on an inactive object, when that object is first activated.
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
    // Set before the message, so an Awake that toggles its own object's activity cannot be sent a
    // second time. The enabled flag plays no part: a disabled behaviour gets Awake but not
    // OnEnable.
    c->awoken_ = true;
    if (auto* b = dynamic_cast<MonoBehaviour*>(c); b && b->GetType().Overrides(Message::Awake)) Send(b, Message::Awake);
}

// Works out from scratch whether the component should be live and leaves it to SetLive to act on a
// difference. A component that is not a Behaviour has no enabled flag and counts as enabled.
void World::RefreshLive(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    bool live = c->awoken_ && !c->IsDestroying() && c->gameObject()->activeInHierarchy() && (!b || b->enabled_);
    SetLive(c, live);
}

void World::SetLive(Component* c, bool live) {
    if (c->live_ == live) return;
    // Stored before any callback, so an OnEnable that disables its own behaviour comes back in
    // here, sees it live and runs the whole disable path.
    c->live_ = live;
    auto* b = dynamic_cast<MonoBehaviour*>(c);
    if (live) {
        Guard(c, "OnEnable", [c] { c->OnEngineEnable(); });
        if (!b) return;
        // A behaviour that has started rejoins the message lists; one that has not is queued for
        // its start instead. startSlot_ remembers its place, so it can be taken out without a
        // search.
        if (b->started_) {
            for (unsigned m = 0; m < unsigned(Message::Count); ++m)
                if (detail::IsListed(Message(m)) && b->GetType().Overrides(Message(m))) List(Message(m)).Add(b);
        } else if (!b->startQueued_) {
            b->startQueued_ = true;
            b->startSlot_ = startQueue_.size();
            startQueue_.push_back(b);
        }
        // Sent last, as the message may disable or even destroy b.
        if (b->GetType().Overrides(Message::OnEnable)) Send(b, Message::OnEnable);
    } else {
        if (b && b->started_) {
            for (unsigned m = 0; m < unsigned(Message::Count); ++m)
                if (detail::IsListed(Message(m)) && b->GetType().Overrides(Message(m))) List(Message(m)).Remove(b);
        } else if (b && b->startQueued_) {
            // Destroyed or disabled before its first frame: it must not stay
            // queued. The last entry fills its slot, as the queue's order is
            // RunStarts' sort. A behaviour whose queue RunStarts has taken
            // is not in the new one.
            const size_t slot = b->startSlot_;
            if (slot < startQueue_.size() && startQueue_[slot] == b) {
                // From [A, B, C], removing A moves C into slot 0 and leaves [C, B]. C's startSlot_
                // must follow, or its own removal would miss it.
                startQueue_[slot] = startQueue_.back();
                startQueue_[slot]->startSlot_ = slot;
                startQueue_.pop_back();
            }
            b->startQueued_ = false;
        }
        Guard(c, "OnDisable", [c] { c->OnEngineDisable(); });
        if (b && b->GetType().Overrides(Message::OnDisable)) Send(b, Message::OnDisable);
    }
}

void World::OnEnabledChanged(Component* c) {
    if (!c->gameObject()->activeInHierarchy()) return;
    // Still waiting for its Awake in the batch; EndBatch reads the enabled flag when it gets
    // there.
    if (batchDepth_ > 0 && !c->awoken_) return;
    RefreshLive(c);
}

// The caller passes the state from before the change. Toggling an object under an inactive parent
// leaves the hierarchy state at false, so nothing is sent.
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
        // The search keeps a component that Attach has already queued from being queued twice.
        for (Component* c : list)
            if (!c->awoken_ && std::find(batch_.begin(), batch_.end(), c->life()) == batch_.end())
                batch_.push_back(c->life());
        return;
    }
    SortByExecutionOrder(list);
    // Lives are gathered before the first message: any Awake may free later entries of list, so
    // list[i] may be followed only after lives[i] shows the object still exists.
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
    // Inactive objects are included because go itself is inactive by now, and
    // CollectActiveComponents would return nothing. Components that were not live pass through
    // SetLive unchanged.
    detail::CollectComponents(go, list);
    std::vector<std::shared_ptr<ObjectLife>> lives;
    for (Component* c : list) lives.push_back(c->life());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!lives[i]->object) continue;
        SetLive(list[i], false);
        // Deactivating the object ends its coroutines, while disabling a behaviour alone does not.
        // Delayed calls go on; TearDown is what cancels them.
        if (auto* b = dynamic_cast<MonoBehaviour*>(list[i]); b && lives[i]->object) StopAllCoroutines(b);
    }
}

// --- destruction ---------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    if (object->IsDestroying()) return;
    // Without a delay the object is marked at once, so repeated requests are dropped, but it is
    // not freed until RunDestroys. A delayed object stays unmarked and may be queued more than
    // once.
    if (delay <= 0.0f) object->MarkDestroying();
    // Minus infinity is due at any time. A delay of 2 asked for at time 5 is due at 7.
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
        // Due entries leave destroys_ before anything is destroyed, because OnDestroy may call
        // Destroy and add to it. Entries whose object is already gone are dropped.
        std::erase_if(destroys_, [&](const PendingDestroy& d) {
            if (!d.life->object) return true;
            if (d.time > now) return false;
            due.push_back(d.life);
            return true;
        });
        if (due.empty()) return;
        // Asked again for each one: destroying a parent earlier in this loop may have taken its
        // child along.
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

// Every component is marked before any is disabled, and all are disabled
// before the first OnDestroy, so none meets another half torn down; one that
// an earlier message destroyed is skipped.
void World::TearDown(const std::vector<Component*>& all) {
    // The mark makes Destroy ignore these components and keeps RefreshLive from turning them on
    // again during the teardown.
    for (Component* c : all) c->MarkDestroying();
    std::vector<std::shared_ptr<ObjectLife>> lives;
    lives.reserve(all.size());
    for (Component* c : all) lives.push_back(c->life());
    for (size_t i = 0; i < all.size(); ++i)
        if (lives[i]->object) SetLive(all[i], false);
    for (size_t i = 0; i < all.size(); ++i) {
        if (!lives[i]->object) continue;
        Component* c = all[i];
        if (auto* b = dynamic_cast<MonoBehaviour*>(c)) {
            StopAllCoroutines(b);
            CancelInvoke(b, std::nullopt);
            // Only a component that had its Awake gets OnDestroy. The life is checked again
            // because stopping coroutines runs destructors of their locals.
            if (c->awoken_ && lives[i]->object) Send(b, Message::OnDestroy);
        }
        if (lives[i]->object) Guard(c, "OnDestroy", [c] { c->OnEngineDestroy(); });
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
    detail::CollectComponents(go, all);
    // Held across TearDown, since a message in there may destroy go itself; then nothing is left
    // to do.
    std::shared_ptr<ObjectLife> goLife = go->life();
    go->MarkDestroying();
    TearDown(all);
    if (!goLife->object) return;
    auto& list = go->transform()->OwningList();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
    if (it == list.end()) return;
    // Moved out and erased first, so the destructor runs when the list no longer has an entry for
    // the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

// With detach false the component is torn down but stays in its object's list, still owned by it.
void World::DestroyComponentNow(Component* c, bool detach) {
    std::shared_ptr<ObjectLife> life = c->life();
    TearDown({c});
    if (!detach || !life->object) return;
    auto& list = c->gameObject()->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

// The world becomes the owner; the returned pointer is good until DestroyAsset frees the object.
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

// A component stands for its game object; any other object that is not a game object is ignored.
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
    detail::CollectComponents(go, all);
    // Inactive children change scene too. Only ownership of the root moves, so go and all pointers
    // into the subtree stay valid.
    for (Component* c : all) c->gameObject()->scene_ = residentScene_;
    residentScene_->roots_.push_back(std::move(owned));
}

}  // namespace engine
