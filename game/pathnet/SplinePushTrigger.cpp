/*
 * Moves a tagged object onto the trigger's path and slides its world z there over time.
 * OnTriggerEnter switches the attachment and records the start and end depth, and Update
 * interpolates between them until the duration has passed. Both share the pushing flag, so one
 * glide runs at a time and objects entering meanwhile are not taken.
 */
#include "game/pathnet/SplinePushTrigger.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/framework/GameUtil.h"
#include "game/pathnet/GroundedRigidbody.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedFollower.h"

namespace game {

void SplinePushTrigger::OnTriggerEnter(Collider* other) {
    if (!other || pushing || !other->gameObject()->CompareTag(kPushTag)) return;
    auto* attached = other->GetComponent<SplineAttachedObject>();
    // An object already on this path is left alone, so entering again starts no new glide.
    if (!attached || !spline || attached->Spline() == spline.get()) return;
    attached->set_Spline(spline.get());
    pushed = Ref(attached->transform());
    startZ = pushed->position().z;
    // Read after set_Spline, so the position and offset are asked for with the new path in place.
    targetZ = spline->transform()->position().z + attached->GetOffset(attached->PositionOnSpline()).z;
    pushStartTime = Time::time();
    pushing = true;
    if (auto* grounded = other->GetComponent<GroundedRigidbody>()) grounded->RebuildCrossings();
}

void SplinePushTrigger::Update() {
    if (!pushing) return;
    // An object destroyed mid-glide ends it, or the trigger would wait for it
    // and ignore every later object.
    if (!pushed) {
        pushing = false;
        return;
    }
    const float t = Time::time() - pushStartTime;
    // A zero duration puts the object at the target at once rather than
    // dividing zero by zero.
    const float blend = pushDuration > 0.0f ? t / pushDuration : 1.0f;
    // With startZ 0, targetZ 4 and pushDuration 0.2, a frame at t = 0.05 gives blend 0.25 and z 1.
    GameUtil::SetPositionZ(pushed.get(), Mathf::Lerp(startZ, targetZ, blend));
    if (t > pushDuration || pushDuration <= 0.0f) {
        GameUtil::SetPositionZ(pushed.get(), targetZ);
        if (auto* follower = pushed->GetComponent<SplineAttachedFollower>()) follower->FollowTarget();
        pushing = false;
    }
}

ENGINE_REGISTER(SplinePushTrigger) {
    type.Field("spline", &SplinePushTrigger::spline)
        .Field("pushDuration", &SplinePushTrigger::pushDuration)
        .Field("pushed", &SplinePushTrigger::pushed)
        .RuntimeState()
        .Field("pushing", &SplinePushTrigger::pushing)
        .RuntimeState()
        .Field("startZ", &SplinePushTrigger::startZ)
        .RuntimeState()
        .Field("targetZ", &SplinePushTrigger::targetZ)
        .RuntimeState()
        .Field("pushStartTime", &SplinePushTrigger::pushStartTime)
        .RuntimeState();
}

}  // namespace game
