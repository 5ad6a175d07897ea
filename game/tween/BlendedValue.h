// Values that move towards a target over a fixed blend time on the engine's
// scaled clock. A new target restarts the blend from wherever the value stands
// at that moment, so a target that keeps moving is followed smoothly: set
// every frame, the value moves by (frame time / blend time) of the way
// towards the previous frame's target, a first-order smoothing.
#pragma once

#include <cstdint>

#include "engine/core/Time.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace game {

using namespace engine;

// Any other value freezes the value where it last stood.
enum class BlendMode : int32_t { Lerp = 0, Slerp = 1 };

// The blend itself, for any value type with static Lerp and Slerp and
// indexed components.
template <class T>
class BlendedValue {
public:
    // The current time is the start of the first blend.
    BlendedValue(const T& initial, BlendMode mode, float blendTime)
        : blendMode_(mode),
          blendTime_(blendTime),
          current_(initial),
          targetValue_(initial),
          fromValue_(initial),
          startTime_(Time::time()) {}

    // Evaluates now and keeps the result as the current value.
    T Value() {
        // A blend time of zero or less is done at once.
        float t = blendTime_ > 0.0f ? (Time::time() - startTime_) / blendTime_ : 1.0f;
        switch (blendMode_) {
            case BlendMode::Lerp:
                current_ = T::Lerp(fromValue_, targetValue_, t);
                break;
            case BlendMode::Slerp:
                current_ = T::Slerp(fromValue_, targetValue_, t);
                break;
        }
        return current_;
    }

    void SetTarget(const T& target) {
        fromValue_ = Value();
        startTime_ = Time::time();
        targetValue_ = target;
    }

    // The target's components; writing one sets a new target.
    float x() const { return targetValue_.x; }
    float y() const { return targetValue_.y; }
    float z() const { return targetValue_.z; }
    void set_x(float value) { SetComponent(0, value); }
    void set_y(float value) { SetComponent(1, value); }
    void set_z(float value) { SetComponent(2, value); }

    BlendMode blendMode() const { return blendMode_; }
    float blendTime() const { return blendTime_; }
    T current() const { return current_; }
    T targetValue() const { return targetValue_; }
    T fromValue() const { return fromValue_; }
    float startTime() const { return startTime_; }

protected:
    void SetComponent(int index, float value) {
        T target = targetValue_;
        target[index] = value;
        SetTarget(target);
    }

private:
    BlendMode blendMode_;
    float blendTime_;
    T current_;
    T targetValue_;
    T fromValue_;
    float startTime_;
};

class BlendedQuaternion : public BlendedValue<Quaternion> {
public:
    BlendedQuaternion() : BlendedQuaternion(Quaternion::identity()) {}
    BlendedQuaternion(const Quaternion& initial, BlendMode mode = BlendMode::Lerp, float blendTime = 0.2f)
        : BlendedValue(initial, mode, blendTime) {}

    float w() const { return targetValue().w; }
    void set_w(float value) { SetComponent(3, value); }
};

class BlendedVector3 : public BlendedValue<Vector3> {
public:
    BlendedVector3() : BlendedVector3(Vector3::zero()) {}
    BlendedVector3(const Vector3& initial, BlendMode mode = BlendMode::Lerp, float blendTime = 0.2f)
        : BlendedValue(initial, mode, blendTime) {}
};

}  // namespace game
