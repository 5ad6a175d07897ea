/*
 * Keeps the inspector flag as a module of the current world: reading gives false with no world or
 * before anything is set, while setting needs a world.
 */
#include "engine/platform/DeveloperOptions.h"

#include "engine/core/World.h"

namespace engine {

namespace {
struct WorldDeveloperOptions {
    bool inspectorAtStart = false;
};
}  // namespace

bool DeveloperOptions::inspectorAtStart() {
    const auto* o = World::exists() ? World::current().FindModule<WorldDeveloperOptions>() : nullptr;
    return o && o->inspectorAtStart;
}

void DeveloperOptions::set_inspectorAtStart(bool value) {
    World::current().Module<WorldDeveloperOptions>().inspectorAtStart = value;
}

}  // namespace engine
