/*
 * The listener goes straight onto an event without arguments, or through a typed adapter whose
 * removal is kept in detachAdapter_.
 */
#include "game/framework/EventSubscription.h"

namespace game {

void EventSubscription<void>::AddListener() {
    if (!targetEvent_) return;
    if (auto* event = targetEvent_.As<engine::Event<>>()) {
        event->AddListener(listener_);
        return;
    }
    // The event has arguments: attach an adapter that drops them.
    const EventArgument* argument = GetEventArgumentType();
    if (!argument) {
        DebugLogger::AssertNotNull(static_cast<const void*>(nullptr), "the single argument of event " + memberName,
                                   target.get());
        return;
    }
    // Each attempt fails unless the argument type is exactly its own, and the first success stops
    // the chain, so at most one adapter is attached.
    if (AttachAdapter<float>(*argument) || AttachAdapter<int>(*argument) || AttachAdapter<Vector2>(*argument) ||
        AttachAdapter<Vector3>(*argument) || AttachAdapter<Ref<GameObject>>(*argument) ||
        AttachAdapter<Ref<Component>>(*argument) || AttachAdapter<PointerPoint>(*argument))
        return;
    DebugLogger::LogError("cannot attach a listener without arguments to an event of " + argument->valueType(),
                          target.get());
}

void EventSubscription<void>::RemoveListener() {
    // With an adapter, the event never held listener_ itself; clearing the function keeps a second
    // removal from running it again.
    if (detachAdapter_) {
        detachAdapter_();
        detachAdapter_ = {};
        return;
    }
    if (auto* event = targetEvent_.As<engine::Event<>>()) event->RemoveListener(listener_);
}

}  // namespace game
