// Channels on a transform: position, Euler angles (written unwrapped, so a
// tween to 720 turns twice), rotation by Euler angles the short way round,
// rotation by quaternion, local scale, and a random shake that fades out.
#pragma once

#include <cstdint>
#include <memory>

#include "game/tween/TweenChannel.h"

namespace game {

using namespace engine;

// Which parts a shake moves; bit flags.
enum class ShakeParts : int32_t { Position = 1, Scale = 2, Rotation = 4 };

constexpr ShakeParts operator|(ShakeParts a, ShakeParts b) { return ShakeParts(int32_t(a) | int32_t(b)); }
constexpr bool HasPart(ShakeParts parts, ShakeParts part) { return (int32_t(parts) & int32_t(part)) != 0; }

// A channel on a transform's world or local values; each kind writes its own.
template <class Base, ChannelKind Kind>
class SpaceChannel : public Base {
public:
    template <class V>
    SpaceChannel(bool relative, const V& value, bool local) : Base(relative, value), isLocal_(local) {}

    ChannelKind kind() const override { return Kind; }
    bool isLocal() const override { return isLocal_; }
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return TweenChannel::CloneUnbound(*this); }

private:
    bool isLocal_;
};

// World or local position. A relative from-tween starts at the current
// position plus the given offset.
using PositionChannel = SpaceChannel<Vector3ChannelBase, ChannelKind::Position>;
using EulerAnglesChannel = SpaceChannel<Vector3ChannelBase, ChannelKind::EulerAngles>;
// Turns every axis the short way (at most 180 degrees) unless relative.
using RotationChannel = SpaceChannel<Vector3ChannelBase, ChannelKind::Rotation>;
// Spherical interpolation, clamped: overshooting eases stop at the ends.
using QuaternionRotationChannel = SpaceChannel<QuaternionChannelBase, ChannelKind::QuaternionRotation>;

template <>
void PositionChannel::CaptureStart();
template <>
void PositionChannel::Apply(float elapsed);
template <>
void EulerAnglesChannel::CaptureStart();
template <>
void EulerAnglesChannel::Apply(float elapsed);
template <>
void RotationChannel::CaptureStart();
template <>
void RotationChannel::Apply(float elapsed);
template <>
void QuaternionRotationChannel::CaptureStart();
template <>
void QuaternionRotationChannel::Apply(float elapsed);

class ScaleChannel : public Vector3ChannelBase {
public:
    ScaleChannel(bool relative, const Vector3& value) : Vector3ChannelBase(relative, value) {}

    ChannelKind kind() const override { return ChannelKind::Scale; }
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }
};

// Random offsets within the strength, shrinking to nothing as the ease
// reaches 1, so the finishing update puts the start values back. With a frame
// interval above 1 it moves only every that many updates, and always on the
// finishing one. Ignores the from flag.
class ShakeChannel : public TweenChannel {
public:
    ShakeChannel(ShakeParts parts, int frameInterval, bool local, const Vector3& strength)
        : TweenChannel(true), strength_(strength), parts_(parts), frameInterval_(frameInterval), isLocal_(local) {}

    ChannelKind kind() const override { return ChannelKind::Shake; }
    bool isLocal() const override { return isLocal_; }
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    ShakeParts parts() const { return parts_; }
    Vector3 strength() const { return strength_; }
    int frameInterval() const { return frameInterval_; }
    int tickCount() const { return tickCount_; }
    Transform* target() const { return target_.get(); }
    Vector3 startPosition() const { return startPosition_; }
    Vector3 startScale() const { return startScale_; }
    Vector3 startEulerAngles() const { return startEulerAngles_; }

private:
    Ref<Transform> target_;
    Vector3 strength_;
    Vector3 startPosition_;
    Vector3 startScale_;
    Vector3 startEulerAngles_;
    ShakeParts parts_;
    int tickCount_ = 0;
    int frameInterval_;
    bool isLocal_;
};

}  // namespace game

ENGINE_ENUM(game::ShakeParts, {"Position", 1}, {"Scale", 2}, {"Rotation", 4})
