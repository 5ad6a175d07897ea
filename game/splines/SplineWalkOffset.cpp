#include "game/splines/SplineWalkOffset.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(SplineWalkOffset) {
    type.Field("offset", &SplineWalkOffset::offset)
        .Tooltip("Offset of the walkers on this spline")
        .Field("additive", &SplineWalkOffset::additive)
        .Tooltip("Walkers add the offset to their own instead of replacing it");
}

}  // namespace game
