// A map from float keys to values, kept sorted by key, with access by index.
// Keys compare exactly as IEEE floats (no tolerance), so callers that need
// distinct entries for equal measures raise a colliding key themselves. NaN
// keys are refused: they would break the order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

template <class V>
class SortedFloatMap {
public:
    using Entry = std::pair<float, V>;

    SortedFloatMap() = default;
    explicit SortedFloatMap(size_t capacity) { entries_.reserve(capacity); }

    size_t Count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    bool ContainsKey(float key) const { return IndexOfKey(key) >= 0; }
    // -1 when no entry has exactly this key.
    int IndexOfKey(float key) const {
        auto it = LowerBound(key);
        return it != entries_.end() && it->first == key ? int(it - entries_.begin()) : -1;
    }
    // The first index whose value equals `value`; -1 when none does.
    int IndexOfValue(const V& value) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].second == value) return int(i);
        return -1;
    }
    // The index of the first key greater than `key`: the entries before it
    // have keys not greater than `key`.
    size_t UpperBoundIndex(float key) const {
        return size_t(std::upper_bound(entries_.begin(), entries_.end(), key,
                                       [](float k, const Entry& e) { return k < e.first; }) -
                      entries_.begin());
    }

    // Null when no entry has exactly this key.
    V* Find(float key) {
        int i = IndexOfKey(key);
        return i < 0 ? nullptr : &entries_[size_t(i)].second;
    }
    const V* Find(float key) const {
        int i = IndexOfKey(key);
        return i < 0 ? nullptr : &entries_[size_t(i)].second;
    }

    // False, and nothing changes, when the key is taken. NaN throws
    // std::invalid_argument.
    bool Add(float key, V value) {
        if (std::isnan(key)) throw std::invalid_argument("a sorted float map cannot hold a NaN key");
        auto it = LowerBound(key);
        if (it != entries_.end() && it->first == key) return false;
        entries_.insert(it, Entry(key, std::move(value)));
        return true;
    }

    float KeyAt(size_t index) const { return entries_.at(index).first; }
    V& ValueAt(size_t index) { return entries_.at(index).second; }
    const V& ValueAt(size_t index) const { return entries_.at(index).second; }
    void RemoveAt(size_t index) {
        if (index >= entries_.size()) throw std::out_of_range("sorted float map index out of range");
        entries_.erase(entries_.begin() + std::ptrdiff_t(index));
    }
    bool Remove(float key) {
        int i = IndexOfKey(key);
        if (i < 0) return false;
        RemoveAt(size_t(i));
        return true;
    }

    // Entries in key order.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    typename std::vector<Entry>::const_iterator LowerBound(float key) const {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [](const Entry& e, float k) { return e.first < k; });
    }
    typename std::vector<Entry>::iterator LowerBound(float key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [](const Entry& e, float k) { return e.first < k; });
    }

    std::vector<Entry> entries_;
};

}  // namespace game
