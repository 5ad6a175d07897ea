// The live components of one kind, in the order they went live, each with
// the world it went live in, so that a world made while another exists (in a
// test) sees only its own. Components join in OnEngineEnable and leave in
// OnEngineDisable, so none listed is ever destroyed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace engine {

template <class T>
class LiveList {
public:
    // Moves `item` to the end (a component enabled again goes last).
    void Add(T* item) {
        Remove(item);
        entries_.push_back({World::current().serial(), item});
    }
    void Remove(T* item) {
        std::erase_if(entries_, [item](const Entry& e) { return e.item == item; });
    }
    // Moves `item` to the front of the list.
    void MoveToFront(T* item) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [item](const Entry& e) { return e.item == item; });
        if (it != entries_.end()) std::rotate(entries_.begin(), it, it + 1);
    }

    // Calls `f` on the current world's items in order while it returns true.
    template <class F>
    void ForEach(F&& f) const {
        if (!World::exists()) return;
        uint64_t world = World::current().serial();
        for (const Entry& e : entries_)
            if (e.world == world && !f(e.item)) return;
    }

    T* First() const {
        T* found = nullptr;
        ForEach([&](T* item) {
            found = item;
            return false;
        });
        return found;
    }

    void CopyTo(std::vector<T*>& out) const {
        out.clear();
        ForEach([&](T* item) {
            out.push_back(item);
            return true;
        });
    }

private:
    struct Entry {
        uint64_t world;
        T* item;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
