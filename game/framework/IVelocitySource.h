// A component that measures how fast its object moves, for followers that
// lead a moving target. The world's velocity sources provide it; lower
// layers find it on the target's object through this interface.
#pragma once

#include "engine/core/math/Vector3.h"

namespace game {

class IVelocitySource {
public:
    virtual ~IVelocitySource() = default;

    virtual engine::Vector3 Velocity() = 0;
};

}  // namespace game
