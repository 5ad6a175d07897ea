#include "engine/render/QualitySettings.h"

#include <cstdint>

#include "engine/core/World.h"

namespace engine {

namespace {

// A world's settings; without a world they read as the defaults and a
// setting goes nowhere.
struct Settings {
    int antiAliasing = 0;
};

Settings& S() {
    if (World::exists()) return World::current().Module<Settings>();
    static Settings detached;
    detached = Settings{};
    return detached;
}

}  // namespace

int QualitySettings::antiAliasing() { return S().antiAliasing; }

void QualitySettings::set_antiAliasing(int value) {
    S().antiAliasing = value >= 8 ? 8 : value >= 4 ? 4 : value >= 2 ? 2 : 0;
}

}  // namespace engine
