// The events of walkers and characters that the framework's trigger zones
// listen to. The walkers implement these interfaces; a zone finds them on the
// object that entered with the engine's component lookup.
#pragma once

#include "engine/core/Event.h"

namespace game {

// Raised when a walker has reached the last waypoint of its route.
class IWalkerArrival {
public:
    virtual ~IWalkerArrival() = default;
    virtual engine::Event<>& ArrivalEvent() = 0;
};

// Raised when a character switches its own collider off (for a leap): the
// physics sees it leave no trigger it was inside.
class ICharacterColliderOff {
public:
    virtual ~ICharacterColliderOff() = default;
    virtual engine::Event<>& ColliderOffEvent() = 0;
};

}  // namespace game
