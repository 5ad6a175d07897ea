// Shows, hides or toggles its own object on scene events; the links stay
// while the object is hidden, so a hidden object can be shown again.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"

namespace game {

class EventActivator : public MonoBehaviour {
    ENGINE_OBJECT(EventActivator, MonoBehaviour)
public:
    EventSubscription<> showEvent;
    EventSubscription<> hideEvent;
    EventSubscription<> toggleEvent;
    bool startHidden = false;

    void Awake() override;
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
    void Toggle() { gameObject()->SetActive(!gameObject()->activeSelf()); }
};

}  // namespace game
