// The scene's global hill appearance, on the object tagged
// SplineMeshHill::kSettingsTag. It has no behaviour of its own.
#pragma once

#include "game/framework/Common.h"

namespace game {

class SplineMeshHillSettings : public MonoBehaviour {
    ENGINE_OBJECT(SplineMeshHillSettings, MonoBehaviour)
public:
    SplineMeshHillSettings() = default;

    // World height of the outline band below the ridge.
    float outlineHeight = 0.0f;
    // World height of the locked overlay, for the inspector only.
    float lockedOverlayHeight = 0.0f;
    // World length of one unit of the hill mesh's length coordinate.
    float xTiling = 0.0f;
};

}  // namespace game
