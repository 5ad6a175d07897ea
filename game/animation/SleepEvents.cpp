#include "game/animation/SleepEvents.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

void SleepEvents::Start() {
    body = engine::Ref(GetComponent<Rigidbody>());
    isAwake = false;
}

void SleepEvents::Update() {
    if (!body) throw NullReferenceError("sleep events need a Rigidbody: " + GameUtil::Describe(this));
    bool sleeping = body->IsSleeping();
    if (sleeping && isAwake) {
        isAwake = false;
        onFellAsleep.Invoke();
    } else if (!sleeping && !isAwake) {
        isAwake = true;
        onWokeUp.Invoke();
    }
}

ENGINE_REGISTER(SleepEvents) {
    type.Field("onFellAsleep", &SleepEvents::onFellAsleep)
        .Tooltip("The body went to sleep")
        .Field("onWokeUp", &SleepEvents::onWokeUp)
        .Tooltip("The body woke up")
        .Field("body", &SleepEvents::body)
        .RuntimeState()
        .Field("isAwake", &SleepEvents::isAwake)
        .RuntimeState();
}

}  // namespace game
