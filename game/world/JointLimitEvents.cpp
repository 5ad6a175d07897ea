/*
 * Reports when an object on a joint limited along y reaches or leaves either end. Start checks the
 * joint and works out both end positions; if a check fails, `initialised` stays false and
 * FixedUpdate does nothing. Otherwise FixedUpdate compares the height with the ends, and atLower
 * and atUpper remember the result, so an end is reported on arrival and not again on every step.
 */
#include "game/world/JointLimitEvents.h"

#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/GameUtil.h"

namespace game {

void JointLimitEvents::Start() {
    joint = Ref(GetComponent<ConfigurableJoint>());
    if (!joint) {
        Debug::LogError("joint limit events need a ConfigurableJoint: " + GameUtil::GetPath(gameObject()), this);
        return;
    }
    if (joint->xMotion() != ConfigurableJointMotion::Locked || joint->yMotion() != ConfigurableJointMotion::Limited ||
        joint->zMotion() != ConfigurableJointMotion::Locked) {
        Debug::LogError("joint limit events need a joint limited along y and locked along x and z: " +
                            GameUtil::GetPath(gameObject()),
                        this);
        return;
    }
    // Worked out once: connected anchor y 3, anchor y 1 and a connected body at 10 give centre 12.
    // Limit 2 with limitCorrection 0.1 leaves 1.9 either way, so the ends are 10.1 and 13.9.
    Vector3 centre = joint->connectedAnchor() - joint->anchor();
    if (Rigidbody* connected = joint->connectedBody()) centre += connected->transform()->position();
    const Vector3 half(0, joint->linearLimit().limit - limitCorrection, 0);
    lowerPosition = centre - half;
    upperPosition = centre + half;
    initialised = true;
}

// Sends the general event, then the one for the given end. With skipFirstEvent the first arrival
// is swallowed, but atLower or atUpper is set all the same, so leaving that end still sends
// onLimitLeft.
void JointLimitEvents::Report(Event<>& end) {
    if (skipFirstEvent && !firstEventDone) {
        firstEventDone = true;
        return;
    }
    onLimitReached.Invoke();
    end.Invoke();
    firstEventDone = true;
}

void JointLimitEvents::FixedUpdate() {
    if (!initialised) return;
    const float y = transform()->position().y;
    const float epsilon = std::numeric_limits<float>::denorm_min();
    if (!atLower) {
        if (y <= lowerPosition.y + epsilon) {
            atLower = true;
            Report(onLowerReached);
            // A change at the lower end finishes the step; the upper end is checked on the next
            // one.
            return;
        }
    } else if (y > lowerPosition.y + hysteresis) {
        // Leaving takes more than `hysteresis`, so small movement at the end does not repeat the
        // events: with the end at 10.1 and hysteresis 0.2 it is left above 10.3.
        atLower = false;
        onLimitLeft.Invoke();
        return;
    }
    if (!atUpper) {
        if (y >= upperPosition.y - epsilon) {
            atUpper = true;
            Report(onUpperReached);
        }
    } else if (y < upperPosition.y - hysteresis) {
        atUpper = false;
        onLimitLeft.Invoke();
    }
}

ENGINE_REGISTER(JointLimitEvents) {
    type.Field("hysteresis", &JointLimitEvents::hysteresis)
        .Tooltip("how far the object must be away from limit to not be at limit anymore")
        .Field("limitCorrection", &JointLimitEvents::limitCorrection)
        .Tooltip(
            "I couldn't really figure out why but somehow the object stops at a sligthly different position than "
            "my calculations using anchors and limit set in joint. maybe ask Tobrin")
        .Field("skipFirstEvent", &JointLimitEvents::skipFirstEvent)
        .Tooltip("First event after start will not be send out.")
        .Field("onLimitReached", &JointLimitEvents::onLimitReached)
        .Field("onUpperReached", &JointLimitEvents::onUpperReached)
        .Field("onLowerReached", &JointLimitEvents::onLowerReached)
        .Field("onLimitLeft", &JointLimitEvents::onLimitLeft)
        .Field("joint", &JointLimitEvents::joint)
        .RuntimeState()
        .Field("lowerPosition", &JointLimitEvents::lowerPosition)
        .RuntimeState()
        .Field("upperPosition", &JointLimitEvents::upperPosition)
        .RuntimeState()
        .Field("initialised", &JointLimitEvents::initialised)
        .RuntimeState()
        .Field("atLower", &JointLimitEvents::atLower)
        .RuntimeState()
        .Field("atUpper", &JointLimitEvents::atUpper)
        .RuntimeState()
        .Field("firstEventDone", &JointLimitEvents::firstEventDone)
        .RuntimeState();
}

}  // namespace game
