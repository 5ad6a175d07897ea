// Fires its event a fixed time of game time after it is triggered: when it
// is enabled, when a subscribed game event fires, or both. A new trigger
// restarts the wait from zero; disabling cancels it. The random variant
// draws its delay anew for each trigger.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/MathSerializers.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/framework/InspectorButtonSlot.h"

namespace game {

class DelayedEvent : public MonoBehaviour {
    ENGINE_OBJECT(DelayedEvent, MonoBehaviour)
public:
    float delay = 1.0f;
    bool runOnEnable = false;
    bool runOnEvent = false;
    EventSubscription<> trigger;
    Event<> onElapsed;
    // Carries the inspector's "StartDelay" button; holds nothing.
    InspectorButtonSlot startDelayButton;

    // Run-time state: the running wait.
    Coroutine running;

    virtual float Delay() { return delay; }
    // Only while the component is active and enabled.
    void StartDelay();
    void OnTriggerEvent();

    void OnEnable() override;
    void OnDisable() override;

private:
    IEnumerator Wait();
};

class RandomDelayedEvent : public DelayedEvent {
    ENGINE_OBJECT(RandomDelayedEvent, DelayedEvent)
public:
    Vector2 delayRange{0, 1};

    float Delay() override;
};

}  // namespace game
