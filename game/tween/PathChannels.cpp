/*
 * Drives a position, a local scale or a named Vector3 member from a shared path. CaptureStart puts
 * the nodes in order, builds the path and records the start value; Apply asks the path for the
 * point at the eased time, adds the start value if the channel is relative, and writes the result.
 * Capture has to come before Apply, which uses the path and start value it prepared.
 */
#include "game/tween/PathChannels.h"

#include <stdexcept>

#include "game/tween/Tween.h"
#include "game/tween/TweenPath.h"

namespace game {

namespace {

// The constructors accept a null path, so it is refused here, when a channel first uses it.
TweenPath& PathOf(const std::shared_ptr<TweenPath>& path) {
    if (!path) throw std::invalid_argument("a path tween channel needs a path");
    return *path;
}

// From-tweens run the path from its end.
void OrientAndBuild(TweenPath& path, bool from) {
    if (from)
        path.ReverseNodes();
    else
        path.RestoreNodeOrder();
    // Building comes last, so that it works on the final node order.
    path.BuildPath();
}

}  // namespace

void PathPositionChannel::CaptureStart() {
    TweenPath& path = PathOf(path_);
    Transform* t = TargetTransform();
    target_ = engine::Ref(t);
    OrientAndBuild(path, isFromTween());
    // A from-tween takes its start value from the path; otherwise it is read in the same space
    // that Apply writes.
    startValue_ = isFromTween() ? path.LastNode() : (isLocal_ ? t->localPosition() : t->position());
    // With no transform to face, the channel leaves the rotation alone from here on.
    if (lookMode_ == PathLookMode::AtTarget && !lookTarget_) lookMode_ = PathLookMode::None;
    lookBlend_ = BlendedQuaternion(t->rotation());
}

void PathPositionChannel::Apply(float elapsed) {
    Transform& t = Live(target_, "transform");
    Vector3 p = PathOf(path_).GetPointOnPath(Eased(elapsed));
    // A start of (1, 0, 0) and a path point of (0, 2, 0) give (1, 2, 0).
    if (isRelative_) p += startValue_;

    // The facing is taken from the position before this update's move.
    if (lookMode_ == PathLookMode::AlongPath) {
        Vector3 here = t.position();
        // With no movement there is no direction to hand to LookRotation.
        bool still = p.x == here.x && p.y == here.y && p.z == here.z;
        lookBlend_.SetTarget(still ? Quaternion::identity() : Quaternion::LookRotation(p - here));
        t.set_rotation(lookBlend_.Value());
    } else if (lookMode_ == PathLookMode::AtTarget) {
        t.LookAt(lookTarget_.get(), Vector3::up());
    }
    if (isLocal_)
        t.set_localPosition(p);
    else
        t.set_position(p);
}

void PathScaleChannel::CaptureStart() {
    TweenPath& path = PathOf(path_);
    Transform* t = TargetTransform();
    target_ = engine::Ref(t);
    OrientAndBuild(path, isFromTween());
    startValue_ = isFromTween() ? path.LastNode() : t->localScale();
}

void PathScaleChannel::Apply(float elapsed) {
    Transform& t = Live(target_, "transform");
    Vector3 p = PathOf(path_).GetPointOnPath(Eased(elapsed));
    if (isRelative_) p += startValue_;
    t.set_localScale(p);
}

bool PathVector3Channel::AcceptsTarget(Object* target) {
    // Apply writes through the member stored here, so a target must be accepted before the channel
    // runs.
    member_ = TweenedMember::Writable(target, propertyName_);
    return static_cast<bool>(member_);
}

void PathVector3Channel::CaptureStart() {
    TweenPath& path = PathOf(path_);
    OrientAndBuild(path, isFromTween());
    // Reading uses its own lookup, because member_ was chosen for being writable and may have no
    // getter.
    startValue_ =
        isFromTween() ? path.LastNode() : TweenedMember::Readable(ownerTarget(), propertyName_).Get<Vector3>();
}

void PathVector3Channel::Apply(float elapsed) {
    Vector3 p = PathOf(path_).GetPointOnPath(Eased(elapsed));
    if (isRelative_) p += startValue_;
    member_.Set(p);
}

}  // namespace game
