/*
 * Keeps the table of 32 layer names as module state of the current world and turns names into
 * indices and masks. Reads go through Names, which falls back to a constant table when there is no
 * world or no module; SetLayerName writes the module and advances its revision.
 */
#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

namespace {

using LayerNames = std::array<std::string, 32>;

LayerNames EngineNames() { return {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"}; }

struct WorldLayers {
    LayerNames names = EngineNames();
    uint64_t revision = 0;
};

// A world that has named no layer reads the engine's names.
const LayerNames& Names() {
    static const LayerNames engineNames = EngineNames();
    const WorldLayers* layers = World::exists() ? World::current().FindModule<WorldLayers>() : nullptr;
    return layers ? layers->names : engineNames;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // Unnamed slots are skipped, so looking up "" gives -1 and not 3, the first empty slot of the
    // engine's table.
    for (int i = 0; i < 32; ++i)
        if (!names[size_t(i)].empty() && names[size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[size_t(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int32_t mask = 0;
    // Unknown names add no bit and raise no error. With the engine's names, {"Water", "UI"} gives
    // 16 | 32 = 48.
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= int32_t(1u << layer);
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) throw std::out_of_range("layer must be 0..31");
    WorldLayers& layers = World::current().Module<WorldLayers>();
    layers.names[size_t(layer)] = std::move(name);
    ++layers.revision;
}

uint64_t LayerMask::NamesRevision() {
    const WorldLayers* layers = World::exists() ? World::current().FindModule<WorldLayers>() : nullptr;
    return layers ? layers->revision : 0;
}

}  // namespace engine
