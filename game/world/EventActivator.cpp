/*
 * Connects each of the three scene events to its method when the object wakes, and registers the
 * fields and methods by name.
 */
#include "game/world/EventActivator.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void EventActivator::Awake() {
    showEvent.SetListener(Action<>(this, &EventActivator::Show));
    hideEvent.SetListener(Action<>(this, &EventActivator::Hide));
    toggleEvent.SetListener(Action<>(this, &EventActivator::Toggle));
    // Comes after the listeners are set, so an object hidden here can already be shown by
    // showEvent.
    if (startHidden) Hide();
}

ENGINE_REGISTER(EventActivator) {
    type.Field("showEvent", &EventActivator::showEvent)
        .Field("hideEvent", &EventActivator::hideEvent)
        .Field("toggleEvent", &EventActivator::toggleEvent)
        .Field("startHidden", &EventActivator::startHidden)
        .Method("Show", &EventActivator::Show)
        .Method("Hide", &EventActivator::Hide)
        .Method("Toggle", &EventActivator::Toggle);
}

}  // namespace game
