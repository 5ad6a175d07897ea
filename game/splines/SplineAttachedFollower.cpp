/*
 * Adds a second listening path to the base class: the base hears that the spline changed and
 * re-places the object, while this code hears that shaping finished and reads parameter and offset
 * back from the transform. SetSpline moves these listeners and sets followPending, and the next
 * Update does the reading. A target only switches where the offset is stored.
 */
#include "game/splines/SplineAttachedFollower.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineEvents.h"

namespace game {

Vector3 SplineAttachedFollower::GetOffset(const Vector3& splinePoint) const {
    return target ? targetOffset : SplineAttachedObject::GetOffset(splinePoint);
}

void SplineAttachedFollower::SetOffset(const Vector3& value) {
    if (target)
        targetOffset = value;
    else
        SplineAttachedObject::SetOffset(value);
}

void SplineAttachedFollower::Listen(game::Spline* s, bool add) {
    auto* events = s ? s->GetComponent<SplineEvents>() : nullptr;
    if (!events) return;
    const Action<> started(this, &SplineAttachedFollower::OnShapingStarted);
    const Action<> finished(this, &SplineAttachedFollower::OnShapingFinished);
    // Removed first in either case, so that the listeners are never added twice.
    events->RemoveShapingStartedListener(started);
    events->RemoveShapingFinishedListener(finished);
    if (!add) return;
    events->AddShapingStartedListener(started);
    events->AddShapingFinishedListener(finished);
}

void SplineAttachedFollower::SetSpline(game::Spline* value, bool force) {
    // The old spline has to be dropped before the base call, after which Spline() returns the new
    // one.
    Listen(Spline(), false);
    SplineAttachedObject::SetSpline(value, force);
    Listen(Spline(), true);
    followPending = true;
}

void SplineAttachedFollower::FollowTarget() {
    // This comes first because the search uses the old offset. Standing at (5,3,0) with offset
    // (0,1,0), it searches from (5,2,0); if (5,1,0) is closest, the offset becomes (0,2,0) and the
    // object does not move.
    UpdateParameterFromPosition();
    if (game::Spline* s = Spline()) SetOffset(transform()->position() - s->GetPositionOnSpline(Parameter()));
}

void SplineAttachedFollower::Start() {
    // The target must be known before ComputeOffset, whose SetOffset call then fills targetOffset
    // from the base offset.
    for (Component* c : gameObject()->GetComponents<Component>())
        if (c != this && dynamic_cast<ISplinePosition*>(c)) {
            target = Ref(c);
            break;
        }
    ComputeOffset();
}

void SplineAttachedFollower::Update() {
    SplineAttachedObject::Update();
    if (!followPending) return;
    FollowTarget();
    followPending = false;
}

void SplineAttachedFollower::OnDestroy() {
    Listen(Spline(), false);
    SplineAttachedObject::OnDestroy();
}

ENGINE_REGISTER(SplineAttachedFollower) {
    type.Field("targetOffset", &SplineAttachedFollower::targetOffset)
        .Field("target", &SplineAttachedFollower::target)
        .RuntimeState()
        .Hidden()
        .Field("followPending", &SplineAttachedFollower::followPending)
        .RuntimeState()
        .Hidden();
}

}  // namespace game
