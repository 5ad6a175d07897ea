/*
 * Adds up the crank's rotation frame by frame and clamps the sum, so the value can span several
 * full turns. Update filters small movements, counts the rest and, at an end of the range, has
 * ToggleLimits narrow the hinge limits. The atMin and atMax flags carry the end reached from
 * Update to ToggleLimits and stay set until the unlock.
 */
#include "game/world/CrankValue.h"

#include <cmath>
#include <limits>

#include "engine/core/TypeBuilder.h"

namespace game {

void CrankValue::Awake() {
    // Counting starts from 0 whatever was set before; a range that excludes 0 takes effect with
    // the first counted turn.
    value = 0;
    hinge = Ref(GetComponent<HingeJoint>());
    // The pose the crank starts in is not a turn.
    lastAngle = transform()->eulerAngles().z;
}

void CrankValue::Update() {
    const float z = transform()->eulerAngles().z;
    // The short way round is assumed, so 350 to 10 counts +20, while a turn of 200 in one frame
    // would count as -160.
    const float d = Mathf::DeltaAngle(lastAngle, z);
    if (!turning) {
        if (!(std::fabs(d) > startThreshold)) {
            // Moving the reference along drops this small turn for good, so slow drift below the
            // threshold does not add up to a start.
            lastAngle = z;
            return;
        }
        turning = true;
    } else if (std::fabs(d) < stopThreshold) {
        turning = false;
        lastAngle = z;
        return;
    }
    value += d * factor;
    const float clamped = Mathf::Clamp(value, range.x, range.y);
    if (lockAtLimits && hinge) {
        // Any difference means the sum ran past an end, since clamping leaves a value inside the
        // range unchanged.
        if (std::fabs(clamped - value) > std::numeric_limits<float>::denorm_min() && !hinge->useLimits()) {
            Event<>* reached;
            if (Mathf::Approximately(clamped, range.x)) {
                atMin = true;
                reached = &onMinReached;
            } else {
                atMax = true;
                reached = &onMaxReached;
            }
            // The flag must be set before this call, which reads it to choose the blocked side.
            // The reached event follows, so its listeners find the hinge already locked.
            ToggleLimits();
            reached->Invoke();
        } else if (hinge->useLimits()) {
            // With factor 0.01 and range 0 to 1 this is 0.3, so a lock at the maximum opens below
            // 0.7. The range must be wider than this amount for the unlock test to succeed.
            const float backTurn = std::fabs(factor) * 30;
            if (atMin && clamped > range.x + backTurn)
                ToggleLimits();
            else if (atMax && clamped < range.y - backTurn)
                ToggleLimits();
        }
    }
    // Stored only now because the lock test needs the overshoot; dropping it lets a turn back
    // change the value at once.
    value = clamped;
    lastAngle = z;
}

// Needs a hinge, which Update checks before calling.
void CrankValue::ToggleLimits() {
    if (!hinge->useLimits()) {
        const float angle = hinge->angle();
        JointLimits limits = hinge->limits();
        // The lock stops the turn that ran past the end and leaves 50
        // degrees back. Which sense of the hinge angle that is follows from
        // the sign of factor and from which way the hinge's axis points.
        const Vector3 axis = hinge->transform()->TransformDirection(hinge->axis());
        const float valueGrows = Mathf::Sign(factor) * Mathf::Sign(axis.z);
        const float blocked = atMax ? valueGrows : -valueGrows;
        // At hinge angle 100 with the growing side blocked, the limits become 50 and 101.
        limits.min = blocked > 0 ? angle - 50 : angle - 1;
        limits.max = blocked > 0 ? angle + 1 : angle + 50;
        // One branch is enough, as the window spans 51 degrees and cannot pass both bounds.
        if (limits.min < -180)
            limits.min = -180;
        else if (limits.max > 180)
            limits.max = 180;
        hinge->set_limits(limits);
    }
    hinge->set_useLimits(!hinge->useLimits());
    if (hinge->useLimits()) {
        onLimitsLocked.Invoke();
    } else {
        onLimitsUnlocked.Invoke();
        // Cleared after the event, so unlock listeners can still see which end was left.
        atMin = atMax = false;
    }
}

ENGINE_REGISTER(CrankValue) {
    type.Field("factor", &CrankValue::factor)
        .Field("value", &CrankValue::value)
        .Field("range", &CrankValue::range)
        .Field("startThreshold", &CrankValue::startThreshold)
        .Field("stopThreshold", &CrankValue::stopThreshold)
        .Field("lockAtLimits", &CrankValue::lockAtLimits)
        .Field("onLimitsLocked", &CrankValue::onLimitsLocked)
        .Field("onMinReached", &CrankValue::onMinReached)
        .Field("onMaxReached", &CrankValue::onMaxReached)
        .Field("onLimitsUnlocked", &CrankValue::onLimitsUnlocked)
        .Field("turning", &CrankValue::turning)
        .RuntimeState()
        .Field("atMin", &CrankValue::atMin)
        .RuntimeState()
        .Field("atMax", &CrankValue::atMax)
        .RuntimeState()
        .Field("hinge", &CrankValue::hinge)
        .RuntimeState()
        .Field("lastAngle", &CrankValue::lastAngle)
        .RuntimeState();
}

}  // namespace game
