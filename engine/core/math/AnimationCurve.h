// A float over time: keys joined by cubic Hermite segments shaped by the keys'
// tangents. A default curve has no keys and evaluates to 0 everywhere;
// AnimationCurve::Linear(0, 0, 1, 1) is the usual "default linear curve".
// Outside the keys the wrap modes apply (Loop, PingPong, or else clamp to the
// end key's value).
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/math/Keyframe.h"
#include "engine/core/math/WrapMode.h"

namespace engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) { set_keys(keys); }
    explicit AnimationCurve(std::vector<Keyframe> keys) { set_keys(std::move(keys)); }

    // Two keys with the straight line's slope as tangents; one key when the
    // times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value) {
        return Linear(timeStart, value, timeEnd, value);
    }
    // Two keys with flat tangents: a smoothstep; one key when the times are
    // equal.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Sorted by time (stably: keys given with equal times keep their order).
    const std::vector<Keyframe>& keys() const { return keys_; }
    void set_keys(std::vector<Keyframe> keys);
    int length() const { return int(keys_.size()); }
    // Throws std::out_of_range for a bad index.
    const Keyframe& operator[](int index) const;

    WrapMode preWrapMode() const { return preWrapMode_; }
    void set_preWrapMode(WrapMode value) { preWrapMode_ = value; }
    WrapMode postWrapMode() const { return postWrapMode_; }
    void set_postWrapMode(WrapMode value) { postWrapMode_ = value; }

    // Inserts a key with smooth tangents: the slope through its neighbours
    // (to the one neighbour at an end, 0 for a lone key). Returns its index,
    // or -1 (and changes nothing) when a key already has that time.
    int AddKey(float time, float value);
    // Inserts key as given; returns its index, or -1 when a key already has
    // that time.
    int AddKey(const Keyframe& key);
    // Replaces the key at index and re-sorts; returns the key's new index. If
    // another key already has key.time, the old key's time is kept instead.
    // Throws std::out_of_range for a bad index.
    int MoveKey(int index, const Keyframe& key);
    // Throws std::out_of_range for a bad index.
    void RemoveKey(int index);

    float Evaluate(float time) const;

private:
    // Where a key at time belongs, or -1 when a key already has that time.
    int InsertionIndex(float time) const;
    float WrapTime(float time) const;

    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::Clamp;
    WrapMode postWrapMode_ = WrapMode::Clamp;
};

}  // namespace engine
