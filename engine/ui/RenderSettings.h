// Scene-wide lighting settings: the ambient light colour and its intensity.
// The engine's shaders are unlit, so nothing draws differently; the values
// are kept for the game, and for shaders it defines, which read them as the
// global _AmbientLight (colour x intensity) once either is set. They belong
// to the current world: a new world starts at dark grey (0.2, 0.2, 0.2) and
// intensity 1.
#pragma once

#include "engine/core/math/Color.h"

namespace engine {

class RenderSettings {
public:
    static Color ambientLight();
    static void set_ambientLight(const Color& value);
    static float ambientIntensity();
    static void set_ambientIntensity(float value);
};

}  // namespace engine
