/*
 * Registers a path section's two float factors with the engine's type system, each under its
 * member's name and with a tooltip.
 */
#include "game/pathnet/PathSectionSettings.h"

#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(PathSectionSettings) {
    type.Field("accelerationFactor", &PathSectionSettings::accelerationFactor)
        .Tooltip("Ac/Deceleration factor for how fast objects can move on this")
        .Field("costFactor", &PathSectionSettings::costFactor)
        .Tooltip("Factor for route finding on how 'expensive' this section is");
}

}  // namespace game
