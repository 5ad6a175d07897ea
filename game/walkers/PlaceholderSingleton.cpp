/*
 * Defines the throwing method and registers both methods by name.
 */
#include "game/walkers/PlaceholderSingleton.h"

#include <stdexcept>

#include "engine/core/TypeBuilder.h"

namespace game {

void PlaceholderSingleton::Fail() { throw std::runtime_error(kMessage); }

ENGINE_REGISTER(PlaceholderSingleton) {
    // Renaming a C++ method does not change its registered string.
    type.Method("DoNothing", &PlaceholderSingleton::DoNothing).Method("Fail", &PlaceholderSingleton::Fail);
}

}  // namespace game
