#include "game/framework/RegisteredBehaviour.h"

#include "engine/core/TypeMarks.h"

namespace game {

// A diagnostic for development and authoring builds; the game never calls it.
ENGINE_TYPE_MARKS(RegisteredBehaviour) { marks.Member("LogInstances").buildSymbols = {"DEVELOPMENT_BUILD", "EDITOR"}; }

}  // namespace game
