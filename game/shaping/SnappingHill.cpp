/*
 * Pulls a dragged hill to its snap height in two stages, during the drag and after the release.
 * BeginDrag seeds the virtual positions, ProjectTouch moves them and records inSnapZone and
 * lastSnappedY, and Drag reads those two once the base drag is done. EndDrag either passes
 * straight on to the base class or starts a tween and holds the base call back; FinishSnapTween
 * then makes that call with the stored pointer and position. ComputeSnapZone has to run before any
 * drag, since every test compares against its heights.
 */
#include "game/shaping/SnappingHill.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/shaping/BoundsLimits.h"
#include "game/shaping/SplineSelector.h"
#include "game/splines/SplineEvents.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

// With this straight line soft snapping leaves heights as they are: the curve returns its input,
// so the formulas in ProjectTouch give back the height they were fed. A bend needs another curve.
SnappingHill::SnappingHill() : snapCurve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void SnappingHill::Start() {
    ShapeableHill::Start();
    ComputeSnapZone();
}

void SnappingHill::ComputeSnapZone() {
    if (handles.empty()) return;
    const Ref<BoundsLimits>& first = handles.front();
    if (!first) throw NullReferenceError("the first handle node has no BoundsLimits on " + GameUtil::Describe(this));
    const Rect& limits = first->limits;
    // For limits from y 0 to 20, kSnapMiddle and a snapRange of 5, the snap height is 10 and the
    // zone runs from 5 to 15.
    if (snapMode == kSnapBottom) snapHeight = limits.yMin();
    if (snapMode == kSnapMiddle) snapHeight = limits.center().y;
    if (snapMode == kSnapTop) snapHeight = limits.yMax();
    zoneBottom = snapHeight - snapRange;
    zoneTop = snapHeight + snapRange;
}

void SnappingHill::BeginDrag(int pointerId, Vector2 screenPosition) {
    ShapeableHill::BeginDrag(pointerId, screenPosition);
    // Rebuilt for each drag from where the handles stand now. An empty handle still gets an entry,
    // because ProjectTouch uses the handle's index to find its position here.
    virtualPositions.clear();
    for (const Ref<BoundsLimits>& h : handles)
        virtualPositions.push_back(h ? h->transform()->position() : Vector3::zero());
}

Vector3 SnappingHill::ProjectTouch(BoundsLimits& handle, int, int index, Vector3 delta) {
    // Each handle keeps its own virtual position: the one of its place in
    // the hill's handle list (the touch's list holds only the picked one).
    for (size_t i = 0; i < handles.size(); ++i)
        if (handles[i].get() == &handle) index = int(i);
    Vector3& virtualPosition = virtualPositions.at(size_t(index));
    virtualPosition = virtualPosition + delta * dragFactor;
    // The snap works on a copy. Writing the bent height back into the virtual position would bend
    // it again on the next movement and make the handle drift from the finger.
    const Vector3 v = virtualPosition;
    float y = v.y;
    // Hard snapping only raises the flag and leaves the height alone. The bottom and top modes are
    // open on the outer side: in bottom mode a height far below zoneBottom counts too, as only
    // zoneTop is tested.
    if (hardSnapping) {
        if (snapMode == kSnapBottom) {
            if (y <= zoneTop) inSnapZone = true;
        } else if (snapMode == kSnapTop) {
            if (y >= zoneBottom) inSnapZone = true;
        } else if (zoneBottom <= y && y <= zoneTop) {
            inSnapZone = true;
        }
    } else if (zoneBottom <= y && y <= snapHeight) {
        // With a snap height of 10 and a range of 5, a height of 7 lies 0.4 into the lower half;
        // if the curve gives 0.6 there, the handle is put at 5 + 0.6 * 5 = 8. The upper half
        // mirrors this from zoneTop, so 13 becomes 12.
        y = zoneBottom + snapCurve.Evaluate(Mathf::Abs(v.y - zoneBottom) / snapRange) * snapRange;
        inSnapZone = true;
    } else if (snapHeight < y && y <= zoneTop) {
        y = zoneTop - snapCurve.Evaluate(Mathf::Abs(v.y - zoneTop) / snapRange) * snapRange;
        inSnapZone = true;
    } else {
        inSnapZone = false;
    }
    lastSnappedY = y;
    return Vector3(v.x, y, v.z);
}

bool SnappingHill::Drag(int pointerId, Vector3 delta, Vector3 screenPosition) {
    const bool result = ShapeableHill::Drag(pointerId, delta, screenPosition);
    if (hardSnapping && inSnapZone) {
        // Taking the hill away ends the drag through the selector's release,
        // which runs this hill's EndDrag.
        SplineSelector* selector = SplineSelector::Instance();
        // Release throws for a pointer without a record, so a drag that the selector does not
        // track is ended directly instead.
        if (selector && selector->GetTouch(pointerId))
            selector->Release(pointerId, Vector2(screenPosition.x, screenPosition.y));
        else
            EndDrag(pointerId, false, Vector2(screenPosition.x, screenPosition.y));
        return false;
    }
    const float h = Mathf::Abs(snapHeight - lastSnappedY);
    // The event is raised on reaching the snap height and again on leaving it; atSnapHeight keeps
    // the last answer, so resting there raises nothing more.
    if (!atSnapHeight && h < Mathf::Epsilon) splineEvents->RaiseHardSnapped();
    if (h >= Mathf::Epsilon && atSnapHeight) splineEvents->RaiseHardSnapped();
    atSnapHeight = h < Mathf::Epsilon;
    return result;
}

void SnappingHill::EndDrag(int pointerId, bool, Vector2 screenPosition) {
    // A release during the spring-back: the spring-back ends the drag
    // itself, through this operation again, once it has finished.
    if (snapping) return;
    snapTweenRunning = false;
    BoundsLimits* chosen = nullptr;
    float d = 0.0f;
    for (const Ref<BoundsLimits>& h : handles) {
        if (!h) continue;
        const float y = h->transform()->position().y;
        // Once inSnapZone is set, handles outside the zone qualify as well; their distance is then
        // capped at one whole range.
        if (!inSnapZone && !(zoneBottom < y && y < zoneTop)) continue;
        // The distance as a share of snapRange also scales the glide's time: a handle at 7 with a
        // snap height of 10 and a range of 5 gives 0.6, so a snapTweenDuration of 0.5 becomes 0.3
        // s. A handle already at the snap height is passed over.
        d = std::min(Mathf::Abs(snapHeight - y) / snapRange, 1.0f);
        if (d > Mathf::Epsilon) {
            chosen = h.get();
            snapTweenRunning = true;
            break;
        }
    }
    inSnapZone = false;
    if (!chosen) {
        ShapeableHill::EndDrag(pointerId, false, screenPosition);
        return;
    }
    if (snapTween_) snapTween_->Destroy();
    const Vector3 from = chosen->transform()->position();
    Ref<BoundsLimits> handle(chosen);
    TweenSettings settings;
    settings.AddPosition(false, Vector3(from.x, snapHeight, from.z))
        .SetEaseKind(EaseKind(snapEase))
        .SetOnUpdate(TweenCallback(this,
                                   [handle](TweenBase&) {
                                       if (handle) handle->RaiseMoved();
                                   }))
        .SetOnFinished(TweenCallback(this, [this](TweenBase&) { FinishSnapTween(); }));
    snapTween_ = TweenManager::To(chosen->transform(), d * snapTweenDuration, settings);
    releasePosition = screenPosition;
    releasePointerId = pointerId;
}

void SnappingHill::FinishSnapTween() {
    snapTweenRunning = false;
    snapTween_.reset();
    // The glide ends inside the limits: a release past them must not spring
    // the handle back from its rest height to where it crossed them.
    overLimit = false;
    holdingAtLimit = false;
    // Calls the base version directly. This class's own EndDrag would look through the handles
    // again and could start another glide instead of ending the drag.
    ShapeableHill::EndDrag(releasePointerId, false, releasePosition);
}

void SnappingHill::StopSnapping() {
    ShapeableHill::StopSnapping();
    if (snapTween_) snapTween_->Destroy();
    snapTween_.reset();
    snapTweenRunning = false;
}

ENGINE_REGISTER(SnappingHill) {
    type.Field("hardSnapping", &SnappingHill::hardSnapping)
        .Tooltip(
            "hard snapping means the spline will be taken away from player as soon as it hits the threshold and "
            "moved to its snap position")
        .Field("snapMode", &SnappingHill::snapMode)
        .Field("snapHeight", &SnappingHill::snapHeight)
        .Field("snapRange", &SnappingHill::snapRange)
        .Field("snapCurve", &SnappingHill::snapCurve)
        .Field("snapTweenDuration", &SnappingHill::snapTweenDuration)
        .Field("snapEase", &SnappingHill::snapEase)
        .Field("zoneBottom", &SnappingHill::zoneBottom)
        .RuntimeState()
        .Field("zoneTop", &SnappingHill::zoneTop)
        .RuntimeState()
        .Field("virtualPositions", &SnappingHill::virtualPositions)
        .RuntimeState()
        .Field("lastSnappedY", &SnappingHill::lastSnappedY)
        .RuntimeState()
        .Field("snapTweenRunning", &SnappingHill::snapTweenRunning)
        .RuntimeState()
        .Field("inSnapZone", &SnappingHill::inSnapZone)
        .RuntimeState()
        .Field("atSnapHeight", &SnappingHill::atSnapHeight)
        .RuntimeState()
        .Field("releasePosition", &SnappingHill::releasePosition)
        .RuntimeState()
        .Field("releasePointerId", &SnappingHill::releasePointerId)
        .RuntimeState()
        .Method("FinishSnapTween", &SnappingHill::FinishSnapTween);
}

}  // namespace game
