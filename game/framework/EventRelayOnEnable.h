// Re-raises an event of another component, chosen in the scene, as its own
// serialisable event, but only while the relay is enabled (and, when asked,
// its object active), so that scene authors can gate a link by switching the
// relay.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"

namespace game {

class EventRelayOnEnable : public MonoBehaviour {
    ENGINE_OBJECT(EventRelayOnEnable, MonoBehaviour)
public:
    Event<> onEvent;
    EventSubscription<> subscription;
    bool requireActiveAndEnabled = false;

    // Also while disabled, so that enabling the relay later opens the link.
    void Awake() override;

    // The listener of the subscription.
    void Relay();
};

}  // namespace game
