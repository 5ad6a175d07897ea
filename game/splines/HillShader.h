// The hill material's shader, in the engine's shader library under kName.
//
// Per layer material it draws the body colour (the first texture times the
// layer colour), the outline band (where the mesh's depth coordinate is above
// 0, in colour A when that colour's alpha is above 0), the locked overlay
// (stripes along the length coordinate, while state A is 1) and the
// highlight and inactive states, faded towards the hill's ends. Property
// names are those of ShaderIds.
#pragma once

#include <string_view>

#include "engine/render/Shader.h"

namespace game {

struct HillShader {
    static constexpr std::string_view kName = "Ridgeway/Hill";

    // The library's hill shader (defined when the game is loaded).
    static engine::Shader* Get();
};

}  // namespace game
