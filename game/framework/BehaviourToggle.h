// Switches its parent's tap handling (the parent's Tappable) off at start and
// on or off on request, for events and animations that open and close a
// tappable object.
#pragma once

#include "game/framework/Common.h"

namespace game {

class Tappable;

class BehaviourToggle : public MonoBehaviour {
    ENGINE_OBJECT(BehaviourToggle, MonoBehaviour)
public:
    void Start() override;
    // Each does nothing without the parent's behaviour.
    void Enable();
    void Disable();

    Tappable* behaviour() const;

private:
    Ref<Tappable> behaviour_;
};

}  // namespace game
