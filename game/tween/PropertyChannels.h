// Channels on a named public member of the target (a registered field or
// property): floats, ints, Vector2, Vector3, Vector4 and Color, and one
// component of a Vector3. The member is bound for writing when the channel is
// added and read when it captures; every update after that writes it without
// a lookup.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"
#include "game/tween/MemberAccess.h"
#include "game/tween/TweenChannel.h"

namespace game {

using namespace engine;

namespace detail {
// Vector3 and Color members share their bases with the transform and
// material channels of those types.
template <class V>
struct NamedChannelBase {
    using type = ValueChannel<V>;
};
template <>
struct NamedChannelBase<Vector3> {
    using type = Vector3ChannelBase;
};
template <>
struct NamedChannelBase<Color> {
    using type = ColorChannelBase;
};
}  // namespace detail

template <class V, ChannelKind Kind>
class MemberChannel : public detail::NamedChannelBase<V>::type, public NamedChannel {
    using Base = typename detail::NamedChannelBase<V>::type;

public:
    MemberChannel(std::string propertyName, bool relative, const V& value)
        : Base(relative, value), NamedChannel(std::move(propertyName)) {}

    ChannelKind kind() const override { return Kind; }
    bool AcceptsTarget(Object* target) override {
        member_ = TweenedMember::Writable(target, propertyName_);
        return static_cast<bool>(member_);
    }
    void CaptureStart() override {
        this->CaptureFrom(TweenedMember::Readable(this->ownerTarget(), propertyName_).template Get<V>());
    }
    void Apply(float elapsed) override { member_.Set(this->ValueAt(elapsed)); }
    std::shared_ptr<TweenChannel> Clone() const override { return TweenChannel::CloneUnbound(*this); }

private:
    TweenedMember member_;
};

using FloatChannel = MemberChannel<float, ChannelKind::Float>;
using IntChannel = MemberChannel<int, ChannelKind::Int>;
using Vector2Channel = MemberChannel<Vector2, ChannelKind::Vector2>;
using Vector3Channel = MemberChannel<Vector3, ChannelKind::Vector3>;
using Vector4Channel = MemberChannel<Vector4, ChannelKind::Vector4>;
using ColorChannel = MemberChannel<Color, ChannelKind::Color>;

// One component (x here; y and z in the subclasses) of a named Vector3
// member. Each update reads the whole vector and replaces only that
// component, so the other two follow whatever the member holds. The base's
// Vector3 values stay empty: the component's numbers are its own.
class Vector3XChannel : public Vector3ChannelBase, public NamedChannel {
public:
    Vector3XChannel(std::string propertyName, bool relative, float value)
        : NamedChannel(std::move(propertyName)), componentEnd_(value) {
        isRelative_ = relative;
    }

    ChannelKind kind() const override { return ChannelKind::Vector3X; }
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
    TweenedMember writer_;
    TweenedMember reader_;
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
