/*
 * Filters contacts by enabled state and tag and passes them on as events, with Raise storing the
 * contact for listeners first. An enter may also raise the magnitude event, subject to a threshold
 * and a timeout. With an exit delay, OnCollisionExit starts one coroutine per collider and records
 * it in pendingExits_; an enter from the same collider cancels it, and otherwise DelayedExit
 * removes the record and raises the exit. All times are fixed time.
 */
#include "game/world/CollisionEvents.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void CollisionEvents::Awake() {
    const auto colliders = GetComponents<Collider>();
    const bool solid =
        std::any_of(colliders.begin(), colliders.end(), [](const Collider* c) { return !c->isTrigger(); });
    DebugLogger::Assert(solid,
                        "collision events need a collider that is not a trigger: " + GameUtil::GetPath(gameObject()));
    pendingExits_.clear();
}

bool CollisionEvents::Accepts(const engine::Collision& contact) const {
    if (!isActiveAndEnabled()) return false;
    if (tagFilter.empty()) return true;
    const GameObject* other = contact.gameObject();
    // With a filter set, a contact without a game object is refused.
    return other && other->CompareTag(tagFilter);
}

bool CollisionEvents::IsExitPending(const Collider* other) const {
    return std::any_of(pendingExits_.begin(), pendingExits_.end(),
                       [other](const PendingExit& p) { return p.other.get() == other; });
}

void CollisionEvents::CancelExit(const Collider* other) {
    for (auto it = pendingExits_.begin(); it != pendingExits_.end(); ++it)
        if (it->other.get() == other) {
            StopCoroutine(it->routine);
            // Erasing invalidates the iterator, so the method returns at once. One removal is
            // enough, as OnCollisionExit keeps at most one entry per collider.
            pendingExits_.erase(it);
            return;
        }
}

void CollisionEvents::Raise(Event<>& event, const engine::Collision& contact) {
    // Stored before the call so that listeners, which get no argument, can read it from
    // CurrentCollision. It stays there until the next contact is raised.
    current_ = contact;
    event.Invoke();
}

void CollisionEvents::OnCollisionEnter(const engine::Collision& contact) {
    if (!Accepts(contact)) return;
    if (exitDelay > 0 && IsExitPending(contact.collider())) {
        // The touch counts as never having ended.
        CancelExit(contact.collider());
        // Returns before the magnitude check as well, so a touch resumed within the delay raises
        // no collision event however hard it is.
        return;
    }
    Raise(OnEnter, contact);
    const float now = Time::fixedTime();
    // With a timeout of 0.5 and a hit sent at 10.0, one at 10.2 is dropped here and leaves
    // lastMagnitude as it was, while one at 10.5 passes.
    if (now < nextCollisionTime) return;
    const float magnitude = (useRelativeVelocity ? contact.relativeVelocity() : contact.impulse()).magnitude();
    // A hit below the threshold does not start the timeout, so a harder one right after it can
    // still be sent. A magnitude equal to the threshold counts.
    if (magnitude < collisionThreshold) {
        lastMagnitude = 0;
        return;
    }
    lastMagnitude = magnitude;
    nextCollisionTime = now + collisionTimeout;
    // Set again, in case an OnEnter listener led to another contact being raised in between.
    current_ = contact;
    collision.Invoke(magnitude);
}

void CollisionEvents::OnCollisionStay(const engine::Collision& contact) {
    // Stays are held back while the exit is pending, since the touch is then neither resumed nor
    // over.
    if (Accepts(contact) && !IsExitPending(contact.collider())) Raise(OnStay, contact);
}

void CollisionEvents::OnCollisionExit(const engine::Collision& contact) {
    if (!Accepts(contact)) return;
    if (exitDelay <= 0) {
        Raise(OnExit, contact);
        return;
    }
    // A second exit of the same collider replaces the first, and the delay starts anew.
    CancelExit(contact.collider());
    Ref<Collider> other(contact.collider());
    // The routine waits from its first step, so it is stored before it ends.
    pendingExits_.push_back({other, StartCoroutine(DelayedExit(other, contact))});
}

// Takes the collider and the contact by value, because the coroutine outlives the message that
// delivered them.
engine::IEnumerator CollisionEvents::DelayedExit(Ref<Collider> other, engine::Collision contact) {
    // An exit at 4.0 with a delay of 0.3 is raised at the first fixed step at or after 4.3.
    const float end = Time::fixedTime() + exitDelay;
    while (Time::fixedTime() < end) co_await engine::WaitForFixedUpdate();
    // Removed before the event, so a listener that asks IsExitPending for this collider gets
    // false.
    std::erase_if(pendingExits_, [&other](const PendingExit& p) { return p.other == other; });
    Raise(OnExit, contact);
}

ENGINE_REGISTER(CollisionEvents) {
    type.Require<Collider>()
        .Field("tagFilter", &CollisionEvents::tagFilter)
        .Field("collisionThreshold", &CollisionEvents::collisionThreshold)
        .Tooltip("Send 'collision' event when colliding with at least this magnitude")
        .Field("collisionTimeout", &CollisionEvents::collisionTimeout)
        .Tooltip("The 'collision' event can only be sent at this maximal interval")
        .Field("exitDelay", &CollisionEvents::exitDelay)
        .Tooltip(
            "only call OnExit if we keep without collision for specified duration. If collision happens during "
            "that time we won' call OnEnter or OnExit")
        .Field("useRelativeVelocity", &CollisionEvents::useRelativeVelocity)
        .Tooltip(
            "Whether or not to use the relavtive velocitied of the colliding objects, instead of the momentary "
            "impulse")
        .Field("collision", &CollisionEvents::collision)
        .Tooltip("Sent when over 'collisionThreshold' and 'collisionTimeout' elapsed, sending magnitude")
        .Field("OnEnter", &CollisionEvents::OnEnter)
        .Tooltip("when this collider/rigidbody has begun touching another rigidbody/collider")
        .Field("OnStay", &CollisionEvents::OnStay)
        .Tooltip("when this collider/rigidbody is still touching another rigidbody/collider")
        .Field("OnExit", &CollisionEvents::OnExit)
        .Tooltip("when this collider/rigidbody has stopped touching another rigidbody/collider")
        .Field("nextCollisionTime", &CollisionEvents::nextCollisionTime)
        .RuntimeState()
        .Field("lastMagnitude", &CollisionEvents::lastMagnitude)
        .RuntimeState()
        .Property("LastMagnitude", &CollisionEvents::LastMagnitude, &CollisionEvents::set_LastMagnitude);
}

ENGINE_REGISTER(CollisionEventsVariant) {}

}  // namespace game
