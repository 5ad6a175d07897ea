// Moves its object to where a pointer event happened: a target for the
// pointer events of the hover, tap and drag components.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/PointerPoint.h"

namespace game {

class PositionSetter : public MonoBehaviour {
    ENGINE_OBJECT(PositionSetter, MonoBehaviour)
public:
    // The point's position becomes the world position.
    void SetPosition(PointerPoint point);
};

}  // namespace game
