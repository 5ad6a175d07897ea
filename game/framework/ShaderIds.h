// The shared table of shader property ids: every component that writes
// material values addresses the game's shader properties by entry number, so
// each property name is hashed once per run.
#pragma once

#include <array>
#include <string_view>

namespace game {

class ShaderIds {
public:
    static constexpr int kCount = 74;

    // The property id of entry `index` (0..73); the first call builds the
    // whole table in entry order. Any other index throws
    // ArgumentOutOfRangeError.
    static int Get(int index);
    // The fixed property name of entry `index`, for shaders and tests.
    static std::string_view Name(int index);

    // Entries the hill material uses, named for readability at call sites.
    static constexpr int MainTexture = 0;
    static constexpr int RenderedTexture = 1;
    static constexpr int LayerColor = 3;
    static constexpr int SecondTexture = 11;
    static constexpr int Tint = 12;
    static constexpr int LayerColorA = 13;
    static constexpr int LayerColorB = 14;
    static constexpr int LayerColorC = 15;
    static constexpr int LayerValue = 16;
    static constexpr int Highlight = 17;
    static constexpr int StateA = 18;
    static constexpr int StateB = 19;
    static constexpr int CircleValueA = 63;
    static constexpr int CircleValueB = 64;
    static constexpr int CircleValueC = 65;
    // The first of the six floats shared by the hill layers and the
    // fullscreen grid effect (66..71).
    static constexpr int SharedValue0 = 66;
    static constexpr int EffectAmount = 72;
    static constexpr int StateScale = 73;

private:
    static const std::array<int, kCount>& Table();
};

}  // namespace game
