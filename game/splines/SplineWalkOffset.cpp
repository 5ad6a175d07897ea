/*
 * Registers the two data fields with the engine; the component runs no logic of its own.
 */
#include "game/splines/SplineWalkOffset.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(SplineWalkOffset) {
    type.Field("offset", &SplineWalkOffset::offset).Field("additive", &SplineWalkOffset::additive);
}

}  // namespace game
