// The live components of one kind in the current world, in the order they went
// live: module state of the world, so a world made while another exists (in a
// test) sees only its own. Components join in OnEngineEnable and leave in
// OnEngineDisable, so none listed is ever destroyed.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace engine {

template <class T>
class LiveList {
public:
    // Moves `item` to the end (a component enabled again goes last).
    static void Add(T* item) {
        auto& items = World::current().Module<LiveList>().items_;
        std::erase(items, item);
        items.push_back(item);
    }
    static void Remove(T* item) {
        if (LiveList* list = Find()) std::erase(list->items_, item);
    }
    // Moves `item` to the front of the list.
    static void MoveToFront(T* item) {
        LiveList* list = Find();
        if (!list) return;
        auto it = std::find(list->items_.begin(), list->items_.end(), item);
        if (it != list->items_.end()) std::rotate(list->items_.begin(), it, it + 1);
    }

    // Calls `f` on the items in order while it returns true.
    template <class F>
    static void ForEach(F&& f) {
        if (LiveList* list = Find())
            for (T* item : list->items_)
                if (!f(item)) return;
    }

    static T* First() {
        LiveList* list = Find();
        return list && !list->items_.empty() ? list->items_.front() : nullptr;
    }

    static void CopyTo(std::vector<T*>& out) {
        out.clear();
        if (LiveList* list = Find()) out = list->items_;
    }

private:
    static LiveList* Find() { return World::exists() ? World::current().FindModule<LiveList>() : nullptr; }

    std::vector<T*> items_;
};

}  // namespace engine
