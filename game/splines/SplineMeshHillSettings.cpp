#include "game/splines/SplineMeshHillSettings.h"

#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(SplineMeshHillSettings) {
    type.Field("outlineHeight", &SplineMeshHillSettings::outlineHeight)
        .Range(0, 3)
        .Tooltip("World height of the outline band below the ridge")
        .Field("lockedOverlayHeight", &SplineMeshHillSettings::lockedOverlayHeight)
        .Tooltip("World height of the locked overlay")
        .Field("xTiling", &SplineMeshHillSettings::xTiling)
        .FormerNames({"lockedOverlayXTilingFactor"})
        .Tooltip("World length of one unit of the hill's length coordinate");
}

}  // namespace game
