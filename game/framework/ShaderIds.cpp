/*
 * Maps entry numbers to shader property names and to the ids the engine gives those names. Get and
 * Name share one range check; Get then reads a table filled on first use, while Name reads the
 * constant list and needs no engine call. The order of kNames is a contract: the header's
 * constants are positions in it, so a name inserted in the middle would shift every later entry.
 */
#include "game/framework/ShaderIds.h"

#include <string>

#include "engine/render/Shader.h"
#include "game/framework/Exceptions.h"

namespace game {

namespace {

// The property names of the game's shaders, in entry order. Every shader
// that declares one of these properties declares it by this name.
constexpr std::array<std::string_view, ShaderIds::kCount> kNames = {
    "_MainTex",
    "_RenderTex",
    "_Glow",
    "_Color",
    "_TintA",
    "_TintB",
    "_ScrollPhase",
    "_Pulse",
    "_WindStrength",
    "_WindSpeed",
    "_Fade",
    "_SecondTex",
    "_Tint",
    "_ColorA",
    "_ColorB",
    "_ColorC",
    "_LayerValue",
    "_Highlight",
    "_Locked",
    "_Inactive",
    "_BandParam1",
    "_BandParam2",
    "_BandParam3",
    "_ShadingParam1",
    "_ShadingParam2",
    "_ShadingParam3",
    "_ShadingParam4",
    "_ShadingParam5",
    "_ShadingParam6",
    "_ShadingParam7",
    "_ShadingParam8",
    "_SheetParam1",
    "_SheetParam2",
    "_SheetParam3",
    "_ShaderFloatA",
    "_ShaderFloatB",
    "_BandTex",
    "_BandColor",
    "_SheetTex",
    "_SheetColor",
    "_UpperBandTex",
    "_UpperBandColor",
    "_WaterState",
    "_TouchSlots",
    "_WaterBounds",
    "_TexelScaleX",
    "_TexelScaleY",
    "_WaterTexA",
    "_WaterTexB",
    "_WaterColorA",
    "_WaterColorB",
    "_WaterColorC",
    "_WaterColorD",
    "_WaterValueA",
    "_WaterValueB",
    "_WaterValueC",
    "_WaterValueD",
    "_SurfaceRow",
    "_TexelStepX",
    "_TexelStepY",
    "_SimulationFactorX",
    "_SimulationFactorY",
    "_SimulationGain",
    "_CircleA",
    "_CircleB",
    "_CircleC",
    "_Value0",
    "_Value1",
    "_Value2",
    "_Value3",
    "_Value4",
    "_Value5",
    "_EffectAmount",
    "_StateScale",
};

// Runs before either array is indexed, since std::array's operator[] need not check: -1 and 74
// throw, 0 and 73 pass. The message spells out its range, so it must change together with kCount.
void CheckIndex(int index) {
    if (index < 0 || index >= ShaderIds::kCount)
        throw ArgumentOutOfRangeError("index", "shader id entry " + std::to_string(index) + " is not in 0..73");
}

}  // namespace

const std::array<int, ShaderIds::kCount>& ShaderIds::Table() {
    // A function-local static is initialised once, on the first call, even if several threads
    // arrive together.
    static const std::array<int, kCount> table = [] {
        std::array<int, kCount> ids{};
        for (int i = 0; i < kCount; ++i) ids[i] = engine::Shader::PropertyToID(kNames[i]);
        return ids;
    }();
    return table;
}

int ShaderIds::Get(int index) {
    // Checked ahead of Table(), so a bad index throws without building the table.
    CheckIndex(index);
    return Table()[index];
}

std::string_view ShaderIds::Name(int index) {
    CheckIndex(index);
    return kNames[index];
}

}  // namespace game
