/*
 * Computes a blended rotation or vector on demand from a start value, a target and the time since
 * the blend began. Nothing advances by itself: Value evaluates the blend at the moment of the
 * call, and SetTarget uses it to begin the next one.
 */
#include "game/tween/BlendedValue.h"

#include "engine/core/Time.h"

namespace game {

namespace {

// How far the blend has gone; a blend time of zero or less is done at once.
float BlendFraction(float startTime, float blendTime) {
    // Written as a negation so that a NaN blend time also counts as done.
    if (!(blendTime > 0.0f)) return 1.0f;
    // Not clamped here. A blend of 0.2 begun at time 10 stands at 0.25 at time 10.05 and exceeds 1
    // after 10.2.
    return (Time::time() - startTime) / blendTime;
}

}  // namespace

// Start value and target are equal, so the value rests at the initial one until a target is set.
BlendedQuaternion::BlendedQuaternion(const Quaternion& initial, BlendMode mode, float blendTime)
    : blendMode_(mode),
      blendTime_(blendTime),
      current_(initial),
      targetValue_(initial),
      fromValue_(initial),
      startTime_(Time::time()) {}

Quaternion BlendedQuaternion::Value() {
    float t = BlendFraction(startTime_, blendTime_);
    switch (blendMode_) {
        case BlendMode::Lerp:
            current_ = Quaternion::Lerp(fromValue_, targetValue_, t);
            break;
        case BlendMode::Slerp:
            current_ = Quaternion::Slerp(fromValue_, targetValue_, t);
            break;
    }
    return current_;
}

// The value must be read first, while the old start time and target still apply; otherwise the new
// blend would begin from the wrong place and jump.
void BlendedQuaternion::SetTarget(const Quaternion& target) {
    fromValue_ = Value();
    startTime_ = Time::time();
    targetValue_ = target;
}

void BlendedQuaternion::set_x(float value) { SetTarget({value, targetValue_.y, targetValue_.z, targetValue_.w}); }
void BlendedQuaternion::set_y(float value) { SetTarget({targetValue_.x, value, targetValue_.z, targetValue_.w}); }
void BlendedQuaternion::set_z(float value) { SetTarget({targetValue_.x, targetValue_.y, value, targetValue_.w}); }
void BlendedQuaternion::set_w(float value) { SetTarget({targetValue_.x, targetValue_.y, targetValue_.z, value}); }

BlendedVector3::BlendedVector3(const Vector3& initial, BlendMode mode, float blendTime)
    : blendMode_(mode),
      blendTime_(blendTime),
      current_(initial),
      targetValue_(initial),
      fromValue_(initial),
      startTime_(Time::time()) {}

Vector3 BlendedVector3::Value() {
    float t = BlendFraction(startTime_, blendTime_);
    switch (blendMode_) {
        case BlendMode::Lerp:
            current_ = Vector3::Lerp(fromValue_, targetValue_, t);
            break;
        case BlendMode::Slerp:
            current_ = Vector3::Slerp(fromValue_, targetValue_, t);
            break;
    }
    return current_;
}

// Setting even an unchanged target restarts the clock, so the remaining way takes a full blend
// time again.
void BlendedVector3::SetTarget(const Vector3& target) {
    fromValue_ = Value();
    startTime_ = Time::time();
    targetValue_ = target;
}

// Builds on the target, not the current value, so successive writes add up: from (0, 0, 0),
// set_x(1) then set_y(2) aims at (1, 2, 0).
void BlendedVector3::set_x(float value) { SetTarget({value, targetValue_.y, targetValue_.z}); }
void BlendedVector3::set_y(float value) { SetTarget({targetValue_.x, value, targetValue_.z}); }
void BlendedVector3::set_z(float value) { SetTarget({targetValue_.x, targetValue_.y, value}); }

}  // namespace game
