// Channels that move a value along a tween path by arc length: a position
// (optionally turning to face along the path or towards a target), a local
// scale, or a named Vector3 member. A from-tween runs the path backwards,
// from its last node.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/tween/BlendedValue.h"
#include "game/tween/MemberAccess.h"
#include "game/tween/TweenChannel.h"

namespace game {

using namespace engine;

class TweenPath;

enum class PathLookMode : int32_t {
    None = 0,       // the rotation is left alone
    AlongPath = 1,  // face the direction of travel, smoothed
    AtTarget = 2,   // face a transform
};

// The path's orientation and length tables are set at capture; a path shared
// by a from-tween and a to-tween is reversed back and forth as each captures.
class PathPositionChannel : public TweenChannel {
public:
    PathPositionChannel(std::shared_ptr<TweenPath> path, bool relative, PathLookMode lookMode, Transform* lookTarget)
        : TweenChannel(relative), path_(std::move(path)), lookMode_(lookMode), lookTarget_(lookTarget) {}

    ChannelKind kind() const override { return ChannelKind::PathPosition; }
    bool isLocal() const override { return isLocal_; }
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    Transform* target() const { return target_.get(); }
    Vector3 startValue() const { return startValue_; }
    const std::shared_ptr<TweenPath>& path() const { return path_; }
    PathLookMode lookMode() const { return lookMode_; }
    Transform* lookTarget() const { return lookTarget_.get(); }

private:
    // Always world space when made through the settings.
    bool isLocal_ = false;
    Ref<Transform> target_;
    Vector3 startValue_;
    std::shared_ptr<TweenPath> path_;
    PathLookMode lookMode_;
    Ref<Transform> lookTarget_;
    BlendedQuaternion lookBlend_;
};

class PathScaleChannel : public TweenChannel {
public:
    PathScaleChannel(std::shared_ptr<TweenPath> path, bool relative) : TweenChannel(relative), path_(std::move(path)) {}

    ChannelKind kind() const override { return ChannelKind::PathScale; }
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    Transform* target() const { return target_.get(); }
    Vector3 startValue() const { return startValue_; }
    const std::shared_ptr<TweenPath>& path() const { return path_; }

private:
    Ref<Transform> target_;
    Vector3 startValue_;
    std::shared_ptr<TweenPath> path_;
};

class PathVector3Channel : public TweenChannel, public NamedChannel {
public:
    PathVector3Channel(std::string propertyName, std::shared_ptr<TweenPath> path, bool relative)
        : TweenChannel(relative), NamedChannel(std::move(propertyName)), path_(std::move(path)) {}

    ChannelKind kind() const override { return ChannelKind::PathVector3; }
    bool AcceptsTarget(Object* target) override;
    void CaptureStart() override;
    void Apply(float elapsed) override;
    std::shared_ptr<TweenChannel> Clone() const override { return CloneUnbound(*this); }

    Vector3 startValue() const { return startValue_; }
    const std::shared_ptr<TweenPath>& path() const { return path_; }

private:
    TweenedMember member_;
    std::shared_ptr<TweenPath> path_;
    Vector3 startValue_;
};

}  // namespace game

ENGINE_ENUM(game::PathLookMode, {"None", 0}, {"AlongPath", 1}, {"AtTarget", 2})
