#include "game/framework/ShaderIds.h"

#include <string>

#include "engine/render/Shader.h"
#include "game/framework/Exceptions.h"

namespace game {

namespace {

// The names are the shaders' property names; entries 20-41 belong to the
// decoration and swarm materials and 42-62 to the water, whose shaders name
// their properties by these generic names.
constexpr std::array<std::string_view, ShaderIds::kCount> kNames = {
    "_MainTex",      "_RenderTex",  "_Glow",    "_Color",     "_DecorColor", "_DecorScale", "_WaterColor", "_Pulse",
    "_WindStrength", "_WindSpeed",  "_Fade",    "_SecondTex", "_Tint",       "_ColorA",     "_ColorB",     "_ColorC",
    "_LayerValue",   "_Highlight",  "_Locked",  "_Inactive",  "_Decor0",     "_Decor1",     "_Decor2",     "_Decor3",
    "_Decor4",       "_Decor5",     "_Decor6",  "_Decor7",    "_Decor8",     "_Decor9",     "_Decor10",    "_Decor11",
    "_Decor12",      "_Decor13",    "_Decor14", "_Visible",   "_Decor16",    "_Decor17",    "_Decor18",    "_Decor19",
    "_Decor20",      "_Decor21",    "_Water0",  "_Water1",    "_Water2",     "_Water3",     "_Water4",     "_Water5",
    "_Water6",       "_Water7",     "_Water8",  "_Water9",    "_Water10",    "_Water11",    "_Water12",    "_Water13",
    "_Water14",      "_Water15",    "_Water16", "_Water17",   "_Water18",    "_Water19",    "_Water20",    "_CircleA",
    "_CircleB",      "_CircleC",    "_Value0",  "_Value1",    "_Value2",     "_Value3",     "_Value4",     "_Value5",
    "_EffectAmount", "_StateScale",
};

void CheckIndex(int index) {
    if (index < 0 || index >= ShaderIds::kCount)
        throw ArgumentOutOfRangeError("index", "shader id entry " + std::to_string(index) + " is not in 0..73");
}

}  // namespace

const std::array<int, ShaderIds::kCount>& ShaderIds::Table() {
    static const std::array<int, kCount> table = [] {
        std::array<int, kCount> ids{};
        for (int i = 0; i < kCount; ++i) ids[i] = engine::Shader::PropertyToID(kNames[i]);
        return ids;
    }();
    return table;
}

int ShaderIds::Get(int index) {
    CheckIndex(index);
    return Table()[index];
}

std::string_view ShaderIds::Name(int index) {
    CheckIndex(index);
    return kNames[index];
}

}  // namespace game
