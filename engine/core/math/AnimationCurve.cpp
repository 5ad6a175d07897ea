/*
 * Keeps animation keys sorted by time and interpolates between them. Setting, adding and moving
 * keys all preserve that order, which the binary searches for insertion and evaluation depend on.
 * Evaluation first folds the time into the range of the keys by the wrap modes, then finds the
 * segment around it and blends its two end values and tangents. Adding a key refuses a time
 * already taken, while setting a whole list accepts equal times.
 */
#include "engine/core/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

void CheckIndex(int index, int length) {
    if (index < 0 || index >= length) throw std::out_of_range("AnimationCurve key index out of range");
}

}  // namespace

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    keys_ = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index, length());
    return keys_[index];
}

// Times are compared exactly, so two keys may lie as close together as float allows.
int AnimationCurve::InsertionIndex(float time) const {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierKey);
    if (it != keys_.end() && it->time == time) return -1;
    return int(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = InsertionIndex(time);
    if (index < 0) return -1;
    const Keyframe* previous = index > 0 ? &keys_[index - 1] : nullptr;
    const Keyframe* next = index < length() ? &keys_[index] : nullptr;
    // The new key stands in for a missing neighbour. Between (0, 0) and (2, 4) a key at time 1
    // gets slope 2 whatever its value.
    Keyframe from = previous ? *previous : Keyframe(time, value);
    Keyframe to = next ? *next : Keyframe(time, value);
    float slope = from.time != to.time ? (to.value - from.value) / (to.time - from.time) : 0.0f;
    keys_.insert(keys_.begin() + index, Keyframe(time, value, slope, slope));
    return index;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    int index = InsertionIndex(key.time);
    if (index >= 0) keys_.insert(keys_.begin() + index, key);
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    CheckIndex(index, length());
    // Copied first, as key may refer to an element of keys_ that the erase below shifts.
    Keyframe moved = key;
    for (int i = 0; i < length(); ++i)
        if (i != index && keys_[i].time == key.time) moved.time = keys_[index].time;
    // Erased before the search, so the key's old time no longer counts as taken.
    keys_.erase(keys_.begin() + index);
    int at = InsertionIndex(moved.time);
    keys_.insert(keys_.begin() + at, moved);
    return at;
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index, length());
    keys_.erase(keys_.begin() + index);
}

// Needs at least one key. With keys from 1 to 3, time 4.5 becomes 2.5 under Loop and 1.5 under
// PingPong. When all keys share one time there is no span to repeat, and the time is clamped.
float AnimationCurve::WrapTime(float time) const {
    float first = keys_.front().time, last = keys_.back().time;
    WrapMode mode = time < first ? preWrapMode_ : time > last ? postWrapMode_ : WrapMode::Clamp;
    float span = last - first;
    if (span > 0.0f && mode == WrapMode::Loop) return first + Mathf::Repeat(time - first, span);
    if (span > 0.0f && mode == WrapMode::PingPong) return first + Mathf::PingPong(time - first, span);
    return Mathf::Clamp(time, first, last);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    time = WrapTime(time);
    // Written so that NaN lands here too, never past the last segment.
    if (!(time < keys_.back().time)) return keys_.back().value;
    // The segment [k0, k1) holding time; equal-time keys make empty segments
    // that upper_bound never picks.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierKey);
    // WrapTime keeps time at or after the first key and the test above keeps it before the last,
    // so both neighbours exist.
    const Keyframe& k0 = *(it - 1);
    const Keyframe& k1 = *it;
    float dx = k1.time - k0.time;
    // Tangents are slopes per unit of time, while s runs from 0 to 1 over the segment, so they are
    // scaled by its length.
    float m0 = k0.outTangent * dx, m1 = k1.inTangent * dx;
    // An infinite tangent makes a step: the left value holds until the next key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float s = (time - k0.time) / dx;
    float s2 = s * s, s3 = s2 * s;
    // Hermite weights: at s = 0.5 each value counts 0.5, and the tangents 0.125 and -0.125.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

}  // namespace engine
