// Channels on a named public member of the target (a registered field or
// property): floats, ints, Vector2, Vector3, Vector4, and one component of a
// Vector3. The setter is bound when the channel is added, the getter when it
// captures; every update after that calls them without a lookup.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"
#include "game/tween/MemberAccess.h"
#include "game/tween/TweenChannel.h"

namespace game {

using namespace engine;

// Eases its own numbers: ease(elapsed, start, change, duration).
class FloatChannel : public TweenChannel, public INamedChannel {
public:
    FloatChannel(std::string propertyName, bool relative, float value)
        : TweenChannel(relative), propertyName_(std::move(propertyName)), endValue_(value) {}

    ChannelKind kind() const override { return ChannelKind::Float; }
    const std::string& PropertyName() const override { return propertyName_; }
    void set_PropertyName(std::string value) override { propertyName_ = std::move(value); }
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    float endValue() const { return endValue_; }
    float startValue() const { return startValue_; }
    float endActual() const { return endActual_; }
    float change() const { return change_; }

private:
    std::string propertyName_;
    MemberSetter<float> setter_;
    float endValue_;
    float startValue_ = 0;
    float endActual_ = 0;
    float change_ = 0;
};

// Eases in floats and rounds half to even (2.5 gives 2, 3.5 gives 4).
class IntChannel : public TweenChannel, public INamedChannel {
public:
    IntChannel(std::string propertyName, bool relative, int value)
        : TweenChannel(relative), propertyName_(std::move(propertyName)), endValue_(value) {}

    ChannelKind kind() const override { return ChannelKind::Int; }
    const std::string& PropertyName() const override { return propertyName_; }
    void set_PropertyName(std::string value) override { propertyName_ = std::move(value); }
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    int endValue() const { return endValue_; }
    int startValue() const { return startValue_; }
    int endActual() const { return endActual_; }
    int change() const { return change_; }

    // Round half to even; NaN gives 0 and values beyond the int range its ends.
    static int RoundToInt(float value);

private:
    std::string propertyName_;
    MemberSetter<int> setter_;
    int endValue_;
    int startValue_ = 0;
    int endActual_ = 0;
    int change_ = 0;
};

class Vector2Channel : public TweenChannel, public INamedChannel {
public:
    Vector2Channel(std::string propertyName, bool relative, const Vector2& value)
        : TweenChannel(relative), propertyName_(std::move(propertyName)), endValue_(value) {}

    ChannelKind kind() const override { return ChannelKind::Vector2; }
    const std::string& PropertyName() const override { return propertyName_; }
    void set_PropertyName(std::string value) override { propertyName_ = std::move(value); }
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    Vector2 endValue() const { return endValue_; }
    Vector2 startValue() const { return startValue_; }
    Vector2 endActual() const { return endActual_; }
    Vector2 change() const { return change_; }

private:
    std::string propertyName_;
    MemberSetter<Vector2> setter_;
    Vector2 endValue_;
    Vector2 startValue_;
    Vector2 endActual_;
    Vector2 change_;
};

class Vector3Channel : public Vector3ChannelBase, public INamedChannel {
public:
    Vector3Channel(std::string propertyName, bool relative, const Vector3& value)
        : Vector3ChannelBase(relative, value), propertyName_(std::move(propertyName)) {}

    ChannelKind kind() const override { return ChannelKind::Vector3; }
    const std::string& PropertyName() const override { return propertyName_; }
    void set_PropertyName(std::string value) override { propertyName_ = std::move(value); }
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

private:
    std::string propertyName_;
    MemberSetter<Vector3> setter_;
};

class Vector4Channel : public TweenChannel, public INamedChannel {
public:
    Vector4Channel(std::string propertyName, bool relative, const Vector4& value)
        : TweenChannel(relative), propertyName_(std::move(propertyName)), endValue_(value) {}

    ChannelKind kind() const override { return ChannelKind::Vector4; }
    const std::string& PropertyName() const override { return propertyName_; }
    void set_PropertyName(std::string value) override { propertyName_ = std::move(value); }
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    Vector4 endValue() const { return endValue_; }
    Vector4 startValue() const { return startValue_; }
    Vector4 endActual() const { return endActual_; }
    Vector4 change() const { return change_; }

private:
    std::string propertyName_;
    MemberSetter<Vector4> setter_;
    Vector4 endValue_;
    Vector4 startValue_;
    Vector4 endActual_;
    Vector4 change_;
};

// One component (x here; y and z in the subclasses) of a named Vector3
// member. Each update reads the whole vector and replaces only that
// component, so the other two follow whatever the member holds. The base's
// Vector3 values stay empty: the component's numbers are its own.
class Vector3XChannel : public Vector3ChannelBase, public INamedChannel {
public:
    Vector3XChannel(std::string propertyName, bool relative, float value)
        : propertyName_(std::move(propertyName)), componentEnd_(value) {
        isRelative_ = relative;
    }

    ChannelKind kind() const override { return ChannelKind::Vector3X; }
    const std::string& PropertyName() const override { return propertyName_; }
    void set_PropertyName(std::string value) override { propertyName_ = std::move(value); }
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    float componentEnd() const { return componentEnd_; }
    float componentStart() const { return componentStart_; }
    float componentEndActual() const { return componentEndActual_; }
    float componentChange() const { return componentChange_; }

protected:
    // 0, 1 or 2.
    virtual int component() const { return 0; }

private:
    std::string propertyName_;
    MemberSetter<Vector3> setter_;
    MemberGetter<Vector3> getter_;
    float componentEnd_;
    float componentStart_ = 0;
    float componentEndActual_ = 0;
    float componentChange_ = 0;
};

class Vector3YChannel : public Vector3XChannel {
public:
    using Vector3XChannel::Vector3XChannel;
    ChannelKind kind() const override { return ChannelKind::Vector3Y; }
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

protected:
    int component() const override { return 1; }
};

class Vector3ZChannel : public Vector3XChannel {
public:
    using Vector3XChannel::Vector3XChannel;
    ChannelKind kind() const override { return ChannelKind::Vector3Z; }
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

protected:
    int component() const override { return 2; }
};

}  // namespace game
