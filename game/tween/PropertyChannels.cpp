#include "game/tween/PropertyChannels.h"

#include <cmath>
#include <limits>

#include "game/tween/Tween.h"
#include "game/tween/TweenUtil.h"

namespace game {

namespace {

// To-tween: from the current value to the given one; from-tween: the other
// way. A relative to-tween moves by the given value from wherever it starts.
template <class V>
void CaptureValues(bool relative, bool from, const V& given, const V& current, V& start, V& endActual, V& change) {
    if (from) {
        start = given;
        endActual = current;
    } else {
        start = current;
        endActual = given;
    }
    change = (relative && !from) ? given : endActual - start;
}

}  // namespace

bool FloatChannel::AcceptsTarget(Object* target) {
    setter_ = GetMemberSetter<float>(target, propertyName_);
    return static_cast<bool>(setter_);
}

void FloatChannel::CaptureStart() {
    float current = GetMemberGetter<float>(ownerTarget(), propertyName_)();
    CaptureValues(isRelative_, isFromTween(), endValue_, current, startValue_, endActual_, change_);
}

void FloatChannel::Apply(float elapsed) { setter_(EaseDirect(elapsed, startValue_, change_)); }

bool IntChannel::AcceptsTarget(Object* target) {
    setter_ = GetMemberSetter<int>(target, propertyName_);
    return static_cast<bool>(setter_);
}

void IntChannel::CaptureStart() {
    int current = GetMemberGetter<int>(ownerTarget(), propertyName_)();
    CaptureValues(isRelative_, isFromTween(), endValue_, current, startValue_, endActual_, change_);
}

int IntChannel::RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    float rounded = std::nearbyint(value);
    if (rounded >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(rounded);
}

void IntChannel::Apply(float elapsed) { setter_(RoundToInt(EaseDirect(elapsed, float(startValue_), float(change_)))); }

bool Vector2Channel::AcceptsTarget(Object* target) {
    setter_ = GetMemberSetter<Vector2>(target, propertyName_);
    return static_cast<bool>(setter_);
}

void Vector2Channel::CaptureStart() {
    Vector2 current = GetMemberGetter<Vector2>(ownerTarget(), propertyName_)();
    CaptureValues(isRelative_, isFromTween(), endValue_, current, startValue_, endActual_, change_);
}

void Vector2Channel::Apply(float elapsed) { setter_(TweenUtil::AddScaled(startValue_, change_, Eased(elapsed))); }

bool Vector3Channel::AcceptsTarget(Object* target) {
    setter_ = GetMemberSetter<Vector3>(target, propertyName_);
    return static_cast<bool>(setter_);
}

void Vector3Channel::CaptureStart() { CaptureFrom(GetMemberGetter<Vector3>(ownerTarget(), propertyName_)()); }

void Vector3Channel::Apply(float elapsed) { setter_(TweenUtil::AddScaled(startValue_, change_, Eased(elapsed))); }

bool Vector4Channel::AcceptsTarget(Object* target) {
    setter_ = GetMemberSetter<Vector4>(target, propertyName_);
    return static_cast<bool>(setter_);
}

void Vector4Channel::CaptureStart() {
    Vector4 current = GetMemberGetter<Vector4>(ownerTarget(), propertyName_)();
    CaptureValues(isRelative_, isFromTween(), endValue_, current, startValue_, endActual_, change_);
}

void Vector4Channel::Apply(float elapsed) { setter_(TweenUtil::AddScaled(startValue_, change_, Eased(elapsed))); }

bool Vector3XChannel::AcceptsTarget(Object* target) {
    setter_ = GetMemberSetter<Vector3>(target, propertyName_);
    return static_cast<bool>(setter_);
}

void Vector3XChannel::CaptureStart() {
    getter_ = GetMemberGetter<Vector3>(ownerTarget(), propertyName_);
    float current = getter_()[component()];
    CaptureValues(isRelative_, isFromTween(), componentEnd_, current, componentStart_, componentEndActual_,
                  componentChange_);
}

void Vector3XChannel::Apply(float elapsed) {
    Vector3 value = getter_();
    value[component()] = EaseDirect(elapsed, componentStart_, componentChange_);
    setter_(value);
}

}  // namespace game
