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

    // Entries by their users, named for readability at call sites.
    // The hill layers' and the circle mesh's material.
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
    // The first of six floats (66..71): optional floats of the hill layers,
    // and the fullscreen grid effect's wave speeds, frequencies and
    // amplitudes in x and y.
    static constexpr int SharedValue0 = 66;
    static constexpr int EffectAmount = 72;
    // The player's state material float.
    static constexpr int StateScale = 73;
    // The decoration meshes: the two tints of the profile mesh, the centre
    // band's first of three floats, the shading's first of eight, the sheet's
    // first of three, the two driven floats, then texture and colour of the
    // centre band, the sheet and the upper band.
    static constexpr int DecorationTintA = 4;
    static constexpr int DecorationTintB = 5;
    static constexpr int BandParam0 = 20;
    static constexpr int ShadingParam0 = 23;
    static constexpr int SheetParam0 = 31;
    static constexpr int DecorationFloatA = 34;
    static constexpr int DecorationFloatB = 35;
    // A swarm member's visibility (0 hidden, 1 shown) is the decoration's
    // second float.
    static constexpr int SwarmVisibility = 35;
    // The lightning bolt's flat colour.
    static constexpr int BoltColor = 3;
    static constexpr int BandTexture = 36;
    static constexpr int BandColor = 37;
    static constexpr int SheetTexture = 38;
    static constexpr int SheetColor = 39;
    static constexpr int UpperBandTexture = 40;
    static constexpr int UpperBandColor = 41;
    // The water surface and its touches.
    static constexpr int WaterScrollPhase = 6;
    static constexpr int WaterState = 42;
    static constexpr int WaterTouchSlots = 43;
    static constexpr int WaterBounds = 44;
    static constexpr int WaterTexelScaleX = 45;
    static constexpr int WaterTexelScaleY = 46;
    static constexpr int WaterTextureA = 47;
    static constexpr int WaterTextureB = 48;
    static constexpr int WaterColorA = 49;
    static constexpr int WaterValueA = 53;
    static constexpr int WaterSurfaceRow = 57;
    static constexpr int WaterTexelStepX = 58;
    static constexpr int WaterTexelStepY = 59;
    static constexpr int WaterSimulationFactorX = 60;
    static constexpr int WaterSimulationFactorY = 61;
    static constexpr int WaterSimulationGain = 62;
    // The material float animator's pulse and the wind material driver's two
    // parameters.
    static constexpr int Pulse = 7;
    static constexpr int WindStrength = 8;
    static constexpr int WindSpeed = 9;

private:
    static const std::array<int, kCount>& Table();
};

}  // namespace game
