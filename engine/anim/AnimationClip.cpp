#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AnimationClip) {}

void AnimationClip::SetCurve(std::string relativePath, const TypeInfo& type, std::string propertyName,
                             AnimationCurve curve) {
    auto same = [&](const AnimationCurveBinding& b) {
        return b.path == relativePath && b.type == &type && b.propertyName == propertyName;
    };
    auto it = std::find_if(curves_.begin(), curves_.end(), same);
    if (curve.length() == 0) {
        if (it != curves_.end()) curves_.erase(it);
    } else if (it != curves_.end()) {
        it->curve = std::move(curve);
    } else {
        curves_.push_back({std::move(relativePath), &type, std::move(propertyName), std::move(curve)});
    }
    ++revision_;
    Remeasure();
}

void AnimationClip::ClearCurves() {
    curves_.clear();
    ++revision_;
    Remeasure();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    Remeasure();
}

void AnimationClip::set_events(std::vector<AnimationEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
    Remeasure();
}

void AnimationClip::Remeasure() {
    float end = 0.0f;
    for (const auto& c : curves_)
        if (c.curve.length() > 0) end = std::max(end, c.curve.keys().back().time);
    if (!events_.empty()) end = std::max(end, events_.back().time);
    keyedLength_ = end;
}

}  // namespace engine
