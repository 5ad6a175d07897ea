/*
 * Offers its object's destruction and duplication as methods registered by name, beside four
 * events and the calls to raise them. LogListeners can report who is attached to an event, as a
 * debugging aid switched by logListeners.
 */
#include "game/animation/EventRelay.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/framework/GameUtil.h"

namespace game {

// Takes the whole object, not just this component.
void EventRelay::DestroySelf() { Object::Destroy(gameObject()); }

GameObject* EventRelay::Duplicate() {
    Transform* own = transform();
    // The copy carries this relay too, and is placed at the original's world position and
    // rotation.
    return Instantiate(gameObject(), own->position(), own->rotation());
}

void EventRelay::LogListeners(const std::string& text, const Event<>& event) const {
    // Checked first, so no text is built while logging is off.
    if (!logListeners) return;
    GameUtil::LogPersistentListeners(event, "Listeners of " + text + " on " + GameUtil::Describe(this));
}

ENGINE_REGISTER(EventRelay) {
    type.Field("eventA", &EventRelay::eventA)
        .Field("eventB", &EventRelay::eventB)
        .Field("eventC", &EventRelay::eventC)
        .Field("eventD", &EventRelay::eventD)
        .Field("logListeners", &EventRelay::logListeners)
        .Method("RaiseA", &EventRelay::RaiseA)
        .Method("RaiseB", &EventRelay::RaiseB)
        .Method("RaiseC", &EventRelay::RaiseC)
        .Method("RaiseD", &EventRelay::RaiseD)
        .Method("DestroySelf", &EventRelay::DestroySelf)
        .Method("Duplicate", &EventRelay::Duplicate);
}

}  // namespace game
