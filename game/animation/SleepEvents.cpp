/*
 * Polls the body's sleep state and raises an event only when it differs from the remembered
 * isAwake, so a steady state stays silent.
 */
#include "game/animation/SleepEvents.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

void SleepEvents::Start() {
    body = engine::Ref(GetComponent<Rigidbody>());
    // Starting from false is what makes a body that is already awake report waking on the first
    // update.
    isAwake = false;
}

void SleepEvents::Update() {
    if (!body) throw NullReferenceError("sleep events need a Rigidbody: " + GameUtil::Describe(this));
    bool sleeping = body->IsSleeping();
    if (sleeping && isAwake) {
        // The state changes before the event is raised, so listeners already read the new value.
        isAwake = false;
        onFellAsleep.Invoke();
    } else if (!sleeping && !isAwake) {
        isAwake = true;
        onWokeUp.Invoke();
    }
}

ENGINE_REGISTER(SleepEvents) {
    type.Require<Rigidbody>()
        .Field("onFellAsleep", &SleepEvents::onFellAsleep)
        .Field("onWokeUp", &SleepEvents::onWokeUp)
        .Field("body", &SleepEvents::body)
        .RuntimeState()
        .Field("isAwake", &SleepEvents::isAwake)
        .RuntimeState();
}

}  // namespace game
