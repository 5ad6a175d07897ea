// Layers by name and layer masks. Layers 0-7 are the engine's; the game
// names the rest with SetLayerName (from its project settings).
//
// The names are the current world's: every world starts from the engine's
// own, and a name set in one world is never seen by another. With no world
// the engine's names are read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int layer) const { return (value & (1 << layer)) != 0; }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a layer in the current world.
    static void SetLayerName(int layer, std::string name);
    // How many times the current world has named a layer (0 with no world):
    // a mask made from names stays right while this reads the same.
    static uint64_t NamesRevision();
};

}  // namespace engine
