// Turns the engine's contact messages into scene events, filtered by the
// other object's tag: enter, stay and exit, and `collision` with the impact's
// magnitude when it reaches collisionThreshold, at most once per
// collisionTimeout. With exitDelay, a contact that is lost and found again
// within the delay raises neither its exit nor a second enter; each partner
// has its own pending exit. Listeners read the contact being reported from
// CurrentCollision.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/framework/Common.h"

namespace game {

class CollisionEvents : public MonoBehaviour {
    ENGINE_OBJECT(CollisionEvents, MonoBehaviour)
public:
    std::string tagFilter;
    float collisionThreshold = 0;
    float collisionTimeout = 0;
    float exitDelay = 0;
    bool useRelativeVelocity = false;
    Event<float> collision;
    Event<> OnEnter;
    Event<> OnStay;
    Event<> OnExit;

    // Run-time state.
    float nextCollisionTime = 0;
    float lastMagnitude = 0;

    float LastMagnitude() const { return lastMagnitude; }
    void set_LastMagnitude(float value) { lastMagnitude = value; }
    // The contact of the event being raised.
    const engine::Collision& CurrentCollision() const { return current_; }
    bool IsExitPending(const Collider* other) const;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& contact) override;
    void OnCollisionStay(const engine::Collision& contact) override;
    void OnCollisionExit(const engine::Collision& contact) override;

private:
    struct PendingExit {
        Ref<Collider> other;
        engine::Coroutine routine;
    };

    bool Accepts(const engine::Collision& contact) const;
    void Raise(Event<>& event, const engine::Collision& contact);
    engine::IEnumerator DelayedExit(Ref<Collider> other, engine::Collision contact);
    void CancelExit(const Collider* other);

    std::vector<PendingExit> pendingExits_;
    engine::Collision current_;
};

// The same events under a second type name, for objects that need two sets.
class CollisionEventsVariant : public CollisionEvents {
    ENGINE_OBJECT(CollisionEventsVariant, CollisionEvents)
};

}  // namespace game
