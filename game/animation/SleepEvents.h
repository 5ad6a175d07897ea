// Tells scene components when the rigid body on its object falls asleep and
// when it wakes up, checked once per frame. A body awake at start reports
// waking on the first update; one asleep at start reports nothing until it
// wakes.
#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class SleepEvents : public MonoBehaviour {
    ENGINE_OBJECT(SleepEvents, MonoBehaviour)
public:
    Event<> onFellAsleep;
    Event<> onWokeUp;
    Ref<Rigidbody> body;
    bool isAwake = false;

    void Start() override;
    // NullReferenceError without a body.
    void Update() override;
};

}  // namespace game
