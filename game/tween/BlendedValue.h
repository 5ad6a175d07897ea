// Values that move towards a target over a fixed blend time on the engine's
// scaled clock. A new target restarts the blend from wherever the value stands
// at that moment, so a target that keeps moving is followed smoothly: set
// every frame, the value moves by (frame time / blend time) of the way
// towards the previous frame's target, a first-order smoothing.
#pragma once

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace game {

using namespace engine;

// Any other value freezes the value where it last stood.
enum class BlendMode : int32_t { Lerp = 0, Slerp = 1 };

class BlendedQuaternion {
public:
    BlendedQuaternion() : BlendedQuaternion(Quaternion::identity()) {}
    // The current time is the start of the first blend.
    BlendedQuaternion(const Quaternion& initial, BlendMode mode = BlendMode::Lerp, float blendTime = 0.2f);

    // Evaluates now and keeps the result as the current value.
    Quaternion Value();
    void SetTarget(const Quaternion& target);

    // The target's components; writing one sets a new target.
    float x() const { return targetValue_.x; }
    float y() const { return targetValue_.y; }
    float z() const { return targetValue_.z; }
    float w() const { return targetValue_.w; }
    void set_x(float value);
    void set_y(float value);
    void set_z(float value);
    void set_w(float value);

    BlendMode blendMode() const { return blendMode_; }
    float blendTime() const { return blendTime_; }
    Quaternion current() const { return current_; }
    Quaternion targetValue() const { return targetValue_; }
    Quaternion fromValue() const { return fromValue_; }
    float startTime() const { return startTime_; }

private:
    BlendMode blendMode_;
    float blendTime_;
    Quaternion current_;
    Quaternion targetValue_;
    Quaternion fromValue_;
    float startTime_;
};

class BlendedVector3 {
public:
    BlendedVector3() : BlendedVector3(Vector3::zero()) {}
    BlendedVector3(const Vector3& initial, BlendMode mode = BlendMode::Lerp, float blendTime = 0.2f);

    Vector3 Value();
    void SetTarget(const Vector3& target);

    float x() const { return targetValue_.x; }
    float y() const { return targetValue_.y; }
    float z() const { return targetValue_.z; }
    void set_x(float value);
    void set_y(float value);
    void set_z(float value);

    BlendMode blendMode() const { return blendMode_; }
    float blendTime() const { return blendTime_; }
    Vector3 current() const { return current_; }
    Vector3 targetValue() const { return targetValue_; }
    Vector3 fromValue() const { return fromValue_; }
    float startTime() const { return startTime_; }

private:
    BlendMode blendMode_;
    float blendTime_;
    Vector3 current_;
    Vector3 targetValue_;
    Vector3 fromValue_;
    float startTime_;
};

}  // namespace game
