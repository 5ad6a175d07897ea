// Private to engine/core: what the parts of the world (the frame and its
// scenes, the life cycle, coroutines and delayed calls) share.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {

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
inline void CollectComponents(GameObject* go, std::vector<Component*>& out) {
    for (const auto& c : go->components()) out.push_back(c.get());
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectComponents(t->GetChild(i)->gameObject(), out);
}

}  // namespace detail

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

}  // namespace engine
