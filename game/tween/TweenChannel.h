// One animated property of a tween, and the protocol between a tween and its
// channels: a channel is checked against the target and bound when the tween
// takes it, captures its start values at the tween's first update, and writes
// the property for the iteration time at every update. The value bases hold
// the given, start and end values: one template for the values that ease by
// a change, and one for rotations.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"
#include "game/tween/EaseKind.h"
#include "game/tween/Easing.h"
#include "game/tween/TweenUtil.h"

namespace game {

using namespace engine;

class Tween;

// The concrete channels, for equality and for messages.
enum class ChannelKind {
    Position,
    EulerAngles,
    Rotation,
    QuaternionRotation,
    Scale,
    PathPosition,
    PathScale,
    Shake,
    Color,
    MaterialColor,
    Float,
    Int,
    Vector2,
    Vector3,
    Vector4,
    PathVector3,
    Vector3X,
    Vector3Y,
    Vector3Z,
};

const char* ChannelKindName(ChannelKind kind);

class TweenChannel {
public:
    virtual ~TweenChannel() = default;
    TweenChannel& operator=(const TweenChannel&) = delete;

    virtual ChannelKind kind() const = 0;

    // Takes the owner's ease kind unless an ease function was set.
    virtual void Bind(Tween& owner);
    virtual bool AcceptsTarget(Object* target);
    // `elapsed` is the time inside the current iteration, already mirrored
    // while a ping-pong iteration runs backward.
    virtual void Apply(float elapsed) = 0;
    virtual void CaptureStart() = 0;

    // A member-by-member copy that is not bound and has no ease function, so
    // that it takes the ease kind of the tween it is given to.
    virtual std::shared_ptr<TweenChannel> Clone() const = 0;

    // Whether a tween may hold both channels, and whether two tweens on one
    // target animate the same thing. Channels with a property name compare
    // names; position and path position, Euler and rotation, scale and path
    // scale stand for the same property; space and shaken parts must match.
    bool Equals(const TweenChannel& other) const;

    // Local rather than world space; false for channels without a space.
    virtual bool isLocal() const { return false; }

    void SetEaseKind(EaseKind kind);
    EaseFunction easeFunction() const { return easeFunction_; }
    void set_easeFunction(EaseFunction value) { easeFunction_ = value; }

    bool isInitialized() const { return isInitialized_; }
    bool isRelative() const { return isRelative_; }
    Tween* owner() const { return owner_; }

    // "PositionChannel (local, relative)": for log messages.
    virtual std::string ToString() const;

protected:
    explicit TweenChannel(bool relative) : isRelative_(relative) {}
    TweenChannel(const TweenChannel&) = default;

    template <class T>
    static std::shared_ptr<TweenChannel> CloneUnbound(const T& self) {
        auto copy = std::make_shared<T>(self);
        TweenChannel& base = *copy;
        base.isInitialized_ = false;
        base.owner_ = nullptr;
        base.easeFunction_ = nullptr;
        return copy;
    }

    // The ease function at (elapsed, 0, 1, owner's duration): the progress.
    float Eased(float elapsed) const { return EaseDirect(elapsed, 0.0f, 1.0f); }
    // The ease function at (elapsed, start, change, owner's duration).
    float EaseDirect(float elapsed, float start, float change) const;

    bool isFromTween() const;
    Object* ownerTarget() const;
    // The owner's target as a transform; a target that is none, or no longer
    // alive, is a broken contract here.
    Transform* TargetTransform() const;

    bool isInitialized_ = false;
    bool isRelative_ = false;
    Tween* owner_ = nullptr;
    EaseFunction easeFunction_ = nullptr;
};

// A channel that animates a member named by a string.
class NamedChannel {
public:
    virtual ~NamedChannel() = default;
    const std::string& PropertyName() const { return propertyName_; }
    void set_PropertyName(std::string value) { propertyName_ = std::move(value); }

protected:
    explicit NamedChannel(std::string propertyName) : propertyName_(std::move(propertyName)) {}

    std::string propertyName_;
};

// Raises MissingTargetError: what a channel meets when its object has been
// destroyed while target checks were off.
[[noreturn]] void ThrowMissingTarget(const char* what);

template <class T>
T& Live(const Ref<T>& ref, const char* what) {
    if (T* t = ref.get()) return *t;
    ThrowMissingTarget(what);
}

// Round half to even (2.5 gives 2, 3.5 gives 4); NaN gives 0 and values
// beyond the int range its ends: how int channels land on whole numbers.
int RoundTweenedInt(float value);

// The given, start, actual end and change values of a channel that eases a
// V from its start by its change.
template <class V>
class ValueChannel : public TweenChannel {
public:
    V endValue() const { return endValue_; }
    V startValue() const { return startValue_; }
    V endActual() const { return endActual_; }
    V change() const { return change_; }

protected:
    ValueChannel() : TweenChannel(false) {}
    ValueChannel(bool relative, const V& value) : TweenChannel(relative), endValue_(value) {}

    // A to-tween runs from the current value to the given one, a from-tween
    // the other way; a relative to-tween moves by the given value from
    // wherever it starts.
    void CaptureFrom(const V& current) {
        if (isFromTween()) {
            startValue_ = endValue_;
            endActual_ = current;
        } else {
            startValue_ = current;
            endActual_ = endValue_;
        }
        ComputeChange();
    }
    void ComputeChange() { change_ = (isRelative_ && !isFromTween()) ? endActual_ : endActual_ - startValue_; }

    // The value at `elapsed`: floats and ints go through the ease function
    // with their own start and change (ints in floats, rounded), vectors and
    // colours scale their change by the eased progress.
    V ValueAt(float elapsed) const {
        if constexpr (std::is_same_v<V, float>)
            return EaseDirect(elapsed, startValue_, change_);
        else if constexpr (std::is_same_v<V, int>)
            return RoundTweenedInt(EaseDirect(elapsed, float(startValue_), float(change_)));
        else
            return TweenUtil::AddScaled(startValue_, change_, Eased(elapsed));
    }

    V endValue_{};
    V startValue_{};
    V endActual_{};
    V change_{};
};

class ColorChannelBase : public ValueChannel<Color> {
public:
    // A material, or a game object, transform or renderer whose renderer's own
    // material is animated.
    bool AcceptsTarget(Object* target) override;
    // Resolves the material before the base binding: the target itself, or
    // the own material of the renderer of (or on the object of) the target.
    // Other targets have none.
    void Bind(Tween& owner) override;
    // Computes the change from the start and end values the subclass set.
    void CaptureStart() override { ComputeChange(); }

    Material* material() const { return material_.get(); }

protected:
    ColorChannelBase(bool relative, const Color& value) : ValueChannel(relative, value) {}

    Ref<Material> material_;
};

class Vector3ChannelBase : public ValueChannel<Vector3> {
public:
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override { ComputeChange(); }

    // A new given value; a bound channel captures again at once, so a running
    // tween heads for it from where the target stands now.
    void SetEndValue(const Vector3& value);

    Transform* transform() const { return transform_.get(); }

protected:
    Vector3ChannelBase() = default;
    Vector3ChannelBase(bool relative, const Vector3& value) : ValueChannel(relative, value) {}

    Ref<Transform> transform_;
};

// Rotations interpolate between start and actual end; there is no change.
class QuaternionChannelBase : public TweenChannel {
public:
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;

    Transform* transform() const { return transform_.get(); }
    Quaternion endValue() const { return endValue_; }
    Quaternion startValue() const { return startValue_; }
    Quaternion endActual() const { return endActual_; }

protected:
    QuaternionChannelBase() : TweenChannel(false) {}
    QuaternionChannelBase(bool relative, const Quaternion& value) : TweenChannel(relative), endValue_(value) {}
    void CaptureFrom(const Quaternion& current);

    Ref<Transform> transform_;
    Quaternion endValue_ = Quaternion::identity();
    Quaternion startValue_ = Quaternion::identity();
    Quaternion endActual_ = Quaternion::identity();
};

}  // namespace game
