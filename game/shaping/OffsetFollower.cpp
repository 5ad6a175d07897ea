/*
 * Moves a node in step with a handle that belongs to another hill. Start subscribes to the
 * handle's moved event and records where both stood; every later move then runs FollowStep, which
 * works from those records and not from the previous step. With followFactor zero, Start also
 * builds a line through the node's present place, and the handle's height picks the point on it.
 */
#include "game/shaping/OffsetFollower.h"

#include "engine/core/TypeBuilder.h"
#include "game/shaping/BoundsLimits.h"
#include "game/shaping/DraggableSpline.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace game {

namespace {

// Goes from the handle to its spline node, on to the node's spline and to the hill on the spline's
// object; null as soon as one link is absent.
DraggableSpline* HillOfHandle(const BoundsLimits& handle) {
    const auto* node = handle.GetComponent<SplineNode>();
    const game::Spline* owner = node ? node->spline.get() : nullptr;
    return owner ? owner->GetComponent<DraggableSpline>() : nullptr;
}

}  // namespace

void OffsetFollower::Start() {
    ownLimits = engine::Ref(GetComponent<BoundsLimits>());
    if (!target) return;
    targetComponent_ = engine::Ref(HillOfHandle(*target));
    target->moved.AddListener(Action<>(this, &OffsetFollower::FollowStep));
    ownStart = transform()->position();
    targetStart = target->transform()->position();
    // The range and the line are prepared for factor zero alone, so followFactor must not be
    // switched to zero after start.
    if (followFactor != 0.0f) return;
    const Rect& limits = target->limits;
    rangeFrom = invertRange ? limits.yMax() : limits.yMin();
    rangeTo = invertRange ? limits.yMin() : limits.yMax();
    const Vector3 own = transform()->localPosition();
    if (endIsRelative) endLocalPosition = endLocalPosition + own;
    const float t = Mathf::InverseLerp(rangeFrom, rangeTo, targetStart.y);
    const Vector3 d = endLocalPosition - own;
    // At t = 1 the present position would be the line's end: the start is
    // put as far behind it as the end lies ahead.
    const float length = t == 1.0f ? d.magnitude() : d.magnitude() / (1.0f - t);
    // Chosen so that the node does not jump on the first step. With the end 10 units ahead and t =
    // 0.2, length is 12.5 and the start lies 2.5 behind; a fifth of the way along 12.5 is the
    // present place again.
    startLocalPosition = own - d.normalized() * (t * length);
}

void OffsetFollower::FollowStep() {
    if (following_ || !target) return;
    following_ = true;
    // Clears the flag on every way out, exceptions included. It is declared after the guard, so a
    // nested call that the guard turns away leaves the outer step's flag set.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{following_};

    bool throughLimits = false;
    if (CompareTag(DraggableSpline::kHandleTag) && ownLimits) {
        // A finger that holds this very node on the target's hill takes precedence over following.
        if (targetComponent_ && targetComponent_->IsHandleInUse(ownLimits.get())) return;
        throughLimits = true;
    }
    const Vector3 targetPosition = target->transform()->position();
    if (followFactor != 0.0f) {
        // Measured from the start positions, so no error builds up: with factor 0.5, a handle that
        // went from height 2 to 6 puts the node 2 above its start.
        const Vector3 position = ownStart + (targetPosition - targetStart) * followFactor;
        if (throughLimits)
            ownLimits->SetPosition(position);
        else
            transform()->set_position(position);
        return;
    }
    // The handle's world height selects a point in local space. With limits from 0 to 4 and
    // invertRange set, height 3 gives (3 - 4) / (0 - 4) = 0.25 of the way to the end.
    transform()->set_localPosition(
        Vector3::Lerp(startLocalPosition, endLocalPosition, Mathf::InverseLerp(rangeFrom, rangeTo, targetPosition.y)));
}

ENGINE_REGISTER(OffsetFollower) {
    type.Field("target", &OffsetFollower::target)
        .Field("followFactor", &OffsetFollower::followFactor)
        .Tooltip(
            "Node will be moved like the master, but adapted by the factor. If factor == 1 -> transformation exactly "
            "as the master. If factor == 0 the settings below will be used")
        .Field("endLocalPosition", &OffsetFollower::endLocalPosition)
        .Field("endIsRelative", &OffsetFollower::endIsRelative)
        .Field("invertRange", &OffsetFollower::invertRange)
        .Field("startLocalPosition", &OffsetFollower::startLocalPosition)
        .RuntimeState()
        .Field("rangeFrom", &OffsetFollower::rangeFrom)
        .RuntimeState()
        .Field("rangeTo", &OffsetFollower::rangeTo)
        .RuntimeState()
        .Field("targetStart", &OffsetFollower::targetStart)
        .RuntimeState()
        .Field("ownStart", &OffsetFollower::ownStart)
        .RuntimeState()
        .Field("ownLimits", &OffsetFollower::ownLimits)
        .RuntimeState()
        .Method("FollowStep", &OffsetFollower::FollowStep);
}

}  // namespace game
