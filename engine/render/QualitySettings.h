// The rendering quality the game asks for. Only the multisample count is
// kept: the screen's frame is drawn with that many samples (0 draws it
// single-sampled, pixel for pixel as before), as are the textures cameras
// with image effects draw into. Settings belong to the current world, so
// each test starts from the defaults.
#pragma once

namespace engine {

class QualitySettings {
public:
    // 0 (off), 2, 4 or 8; other values round down to one of these.
    static int antiAliasing();
    static void set_antiAliasing(int value);
};

}  // namespace engine
