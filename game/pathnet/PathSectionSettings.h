// A path section's factors, on the path spline's object: how fast objects may
// move along it and how expensive it is to the route finder. Both must be
// positive.
#pragma once

#include "game/framework/Common.h"

namespace game {

class PathSectionSettings : public MonoBehaviour {
    ENGINE_OBJECT(PathSectionSettings, MonoBehaviour)
public:
    PathSectionSettings() = default;

    // Walkers multiply their speed by it; route costs along the section are
    // divided by it.
    float accelerationFactor = 1.0f;
    // Route costs along the section are multiplied by it; walking speed
    // stays.
    float costFactor = 1.0f;
};

}  // namespace game
