// The rendering quality the game asks for. Only the multisample count is
// kept: render textures take it as their anti-aliasing (the renderer itself
// draws single-sampled, see RenderTexture). Settings belong to the current
// world, so each test starts from the defaults.
#pragma once

namespace engine {

class QualitySettings {
public:
    // 0 (off), 2, 4 or 8; other values round down to one of these.
    static int antiAliasing();
    static void set_antiAliasing(int value);
};

}  // namespace engine
