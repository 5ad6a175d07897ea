#include "game/framework/EventRelayOnEnable.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void EventRelayOnEnable::Awake() { subscription.SetListener(engine::Action<>(this, &EventRelayOnEnable::Relay)); }

void EventRelayOnEnable::Relay() {
    if (requireActiveAndEnabled ? isActiveAndEnabled() : enabled()) onEvent.Invoke();
}

ENGINE_REGISTER(EventRelayOnEnable) {
    type.Field("onEvent", &EventRelayOnEnable::onEvent)
        .Tooltip("Raised when the subscribed event fires while the relay is enabled")
        .Field("subscription", &EventRelayOnEnable::subscription)
        .Tooltip("The event to relay")
        .Field("requireActiveAndEnabled", &EventRelayOnEnable::requireActiveAndEnabled)
        .Tooltip("Relay only while the object is also active in the hierarchy")
        .Method("Relay", &EventRelayOnEnable::Relay);
}

}  // namespace game
