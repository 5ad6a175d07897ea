/*
 * Registers the hill's outline height, overlay height and length tiling as inspector fields; data
 * saved under the tiling's former name still loads, so that alias must stay.
 */
#include "game/splines/SplineMeshHillSettings.h"

#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(SplineMeshHillSettings) {
    type.Field("outlineHeight", &SplineMeshHillSettings::outlineHeight)
        .Tooltip("height of outline in world space")
        .Range(0, 3)
        .Field("lockedOverlayHeight", &SplineMeshHillSettings::lockedOverlayHeight)
        .Tooltip("height of ocked overlay in world space")
        .Field("xTiling", &SplineMeshHillSettings::xTiling)
        .FormerNames({"lockedOverlayXTilingFactor"});
}

}  // namespace game
