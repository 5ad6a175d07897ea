// What the lower layers read of the world's drag component of physical
// objects (game/world's Draggable implements it): whether a drag is under way,
// and the event raised once when the dragged body settles.
#pragma once

#include "engine/core/Event.h"

namespace game {

class IDraggable {
public:
    virtual ~IDraggable() = default;
    // True while the drag's anchor object exists.
    virtual bool IsDragging() const = 0;
    virtual engine::Delegate<>& BodySettled() = 0;
};

}  // namespace game
