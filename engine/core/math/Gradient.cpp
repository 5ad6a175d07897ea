/*
 * Evaluates a colour gradient from two independent key lists, one for colour and one for alpha.
 * The setters sort the keys by time, and Evaluate relies on that order when Sample binary-searches
 * each list. Both lists share the gradient's mode, and the two results are joined into one Color.
 */
#include "engine/core/math/Gradient.h"

#include <algorithm>
#include <utility>

#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

// The value of sorted keys at time, with value(key) reading a key's payload
// and mix(a, b, t) interpolating two payloads.
template <class Key, class Value, class Mix>
auto Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value value, Mix mix) {
    // Finds the first key at or after time. Where keys share a time, the first of them answers at
    // that exact time and the last starts the next stretch, which makes a hard step.
    auto after = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& key, float t) { return key.time < t; });
    if (after == keys.begin()) return value(keys.front());
    if (after == keys.end()) return value(keys.back());
    if (mode == GradientMode::Fixed || after->time == time) return value(*after);
    const Key& before = *(after - 1);
    // Here before.time < time < after->time, so the divisor is positive. Keys at 0.2 and 0.6
    // sampled at 0.3 give t = 0.25.
    float t = (time - before.time) / (after->time - before.time);
    return mix(value(before), value(*after), t);
}

}  // namespace

void Gradient::set_colorKeys(std::vector<GradientColorKey> keys) {
    // Stability matters for keys with equal times: their given order decides which side of the
    // step each colour is on.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(keys);
}

void Gradient::set_alphaKeys(std::vector<GradientAlphaKey> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    alphaKeys_ = std::move(keys);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    set_colorKeys(std::move(colorKeys));
    set_alphaKeys(std::move(alphaKeys));
}

Color Gradient::Evaluate(float time) const {
    Color c = Color::white();
    if (!colorKeys_.empty())
        c = Sample(
            colorKeys_, time, mode_, [](const GradientColorKey& k) { return k.color; },
            [](const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); });
    // Must follow the colour sampling, since it replaces whatever alpha the colour keys carried.
    c.a = alphaKeys_.empty() ? 1.0f
                             : Sample(
                                   alphaKeys_, time, mode_, [](const GradientAlphaKey& k) { return k.alpha; },
                                   [](float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); });
    return c;
}

}  // namespace engine
