// An offset that a path spline gives the walkers on it: added to a walker's
// own offset, or in its place.
#pragma once

#include "game/framework/Common.h"

namespace game {

class SplineWalkOffset : public MonoBehaviour {
    ENGINE_OBJECT(SplineWalkOffset, MonoBehaviour)
public:
    SplineWalkOffset() = default;

    Vector3 offset{};
    // Walkers add the offset to their own instead of replacing it.
    bool additive = false;
};

}  // namespace game
