/*
 * Runs one cancellable wait at a time and raises onElapsed at its end; the handle in running ties
 * the triggers, the wait and the disabling together.
 */
#include "game/app/debug/DelayedEvent.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameUtil.h"

namespace game {

void DelayedEvent::StartDelay() {
    // Also turns away a trigger event that arrives while the component is disabled, since
    // OnDisable leaves the listener in place.
    if (!isActiveAndEnabled()) return;
    if (running) StopCoroutine(running);
    running = StartCoroutine(Wait());
}

IEnumerator DelayedEvent::Wait() {
    // Delay() is virtual and asked once per wait, which is where the random variant draws its
    // number.
    co_await WaitForSeconds(Delay());
    // Cleared before the event, so a listener that calls StartDelay starts a fresh wait whose
    // handle is kept.
    running = Coroutine();
    onElapsed.Invoke();
}

void DelayedEvent::OnTriggerEvent() {
    if (runOnEvent) StartDelay();
}

void DelayedEvent::OnEnable() {
    if (runOnEnable) StartDelay();
    trigger.SetListener(Action<>(this, &DelayedEvent::OnTriggerEvent));
}

void DelayedEvent::OnDisable() {
    if (running) StopCoroutine(running);
    running = Coroutine();
}

float RandomDelayedEvent::Delay() { return GameUtil::RandomFloatInRange(delayRange); }

ENGINE_REGISTER(DelayedEvent) {
    type.Field("delay", &DelayedEvent::delay)
        .Field("runOnEnable", &DelayedEvent::runOnEnable)
        .Field("runOnEvent", &DelayedEvent::runOnEvent)
        .Field("trigger", &DelayedEvent::trigger)
        .Field("onElapsed", &DelayedEvent::onElapsed)
        .Field("startDelayButton", &DelayedEvent::startDelayButton)
        .Button("StartDelay")
        .Method("StartDelay", &DelayedEvent::StartDelay)
        .Method("OnTriggerEvent", &DelayedEvent::OnTriggerEvent);
}

ENGINE_REGISTER(RandomDelayedEvent) { type.Field("delayRange", &RandomDelayedEvent::delayRange); }

}  // namespace game
