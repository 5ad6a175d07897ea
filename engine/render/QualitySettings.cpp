#include "engine/render/QualitySettings.h"

#include <cstdint>

#include "engine/core/World.h"

namespace engine {

namespace {

struct Settings {
    uint64_t worldSerial = 0;
    int antiAliasing = 0;
};

Settings& S() {
    static Settings settings;
    uint64_t serial = World::exists() ? World::current().serial() : 0;
    if (settings.worldSerial != serial) settings = Settings{serial, 0};
    return settings;
}

}  // namespace

int QualitySettings::antiAliasing() { return S().antiAliasing; }

void QualitySettings::set_antiAliasing(int value) {
    S().antiAliasing = value >= 8 ? 8 : value >= 4 ? 4 : value >= 2 ? 2 : 0;
}

}  // namespace engine
