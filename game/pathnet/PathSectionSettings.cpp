#include "game/pathnet/PathSectionSettings.h"

#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(PathSectionSettings) {
    type.Field("accelerationFactor", &PathSectionSettings::accelerationFactor)
        .Tooltip("How fast objects can move on this section")
        .Field("costFactor", &PathSectionSettings::costFactor)
        .Tooltip("How expensive this section is for route finding");
}

}  // namespace game
