/*
 * Awake attaches Relay once, and Relay tests the switches at each event, so toggling needs no new
 * subscription.
 */
#include "game/framework/EventRelayOnEnable.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void EventRelayOnEnable::Awake() { subscription.SetListener(engine::Action<>(this, &EventRelayOnEnable::Relay)); }

void EventRelayOnEnable::Relay() {
    // Without the flag, an enabled relay on an inactive object still passes the event on.
    if (requireActiveAndEnabled ? isActiveAndEnabled() : enabled()) onEvent.Invoke();
}

ENGINE_REGISTER(EventRelayOnEnable) {
    type.Field("onEvent", &EventRelayOnEnable::onEvent)
        .Field("subscription", &EventRelayOnEnable::subscription)
        .Field("requireActiveAndEnabled", &EventRelayOnEnable::requireActiveAndEnabled)
        .Method("Relay", &EventRelayOnEnable::Relay);
}

}  // namespace game
