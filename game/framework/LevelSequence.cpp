/*
 * Registers the abstract LevelSequence type with an empty body, adding no fields.
 */
#include "game/framework/LevelSequence.h"

#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(LevelSequence) {}

}  // namespace game
