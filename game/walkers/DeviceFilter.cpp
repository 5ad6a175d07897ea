/*
 * Switches its object on or off from the mode and the generation stored in the current world.
 * Start applies this once, so a generation set later takes effect only through another Apply,
 * which can also switch the object back on.
 */
#include "game/walkers/DeviceFilter.h"

#include <algorithm>
#include <array>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace game {

namespace {

struct DeviceState {
    int generation = DeviceGeneration::kUnknown;
};

// Generations above the limit that are not among the newer devices.
constexpr std::array<int, 4> kExcludedGenerations{33, 10001, 10002, 10003};

}  // namespace

int DeviceGeneration::Get() { return World::current().Module<DeviceState>().generation; }

void DeviceGeneration::Set(int generation) { World::current().Module<DeviceState>().generation = generation; }

// In mode 4, generation 30 fails, 31 passes and 33 fails as excluded; the unknown generation 0
// fails too.
bool DeviceFilter::KeepsObject(int mode, int generation) {
    if (mode == kKeep || mode == kKeepToo) return true;
    if (mode != kNewerDevicesOnly) return false;
    return generation > kNewerAbove && std::find(kExcludedGenerations.begin(), kExcludedGenerations.end(),
                                                 generation) == kExcludedGenerations.end();
}

void DeviceFilter::Apply() { gameObject()->SetActive(KeepsObject(mode, DeviceGeneration::Get())); }

void DeviceFilter::Start() { Apply(); }

ENGINE_REGISTER(DeviceFilter) { type.Field("mode", &DeviceFilter::mode).Method("Apply", &DeviceFilter::Apply); }

}  // namespace game
