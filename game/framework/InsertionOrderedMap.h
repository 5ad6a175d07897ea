// A map that enumerates its entries in the order they were first added, with
// constant-time lookup and removal by key. Removing an entry keeps the order
// of the others; adding a key again after removing it puts it last.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace game {

template <class K, class V, class Hash = std::hash<K>>
class InsertionOrderedMap {
public:
    using Entry = std::pair<K, V>;

    size_t Count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() {
        index_.clear();
        entries_.clear();
    }

    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }

    // False, and nothing changes, when the key is present.
    bool Add(const K& key, V value) {
        if (ContainsKey(key)) return false;
        entries_.emplace_back(key, std::move(value));
        index_.emplace(key, std::prev(entries_.end()));
        return true;
    }

    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(it->second);
        index_.erase(it);
        return true;
    }

    // Entries in insertion order.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::list<Entry> entries_;
    std::unordered_map<K, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace game
