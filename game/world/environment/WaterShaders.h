// The water's shader programs: the simulation that advances the disturbance
// field by one frame, the clear that calms it, the surface and back
// materials of the water mesh and the background behind it, which samples
// the field at its own world position inside the water's bounds.
#pragma once

#include "engine/render/Shader.h"

namespace game {

class WaterShaders {
public:
    static constexpr const char* kSimulation = "Ridgeway/Water Simulation";
    static constexpr const char* kClear = "Ridgeway/Water Clear";
    static constexpr const char* kSurface = "Ridgeway/Water Surface";
    static constexpr const char* kBack = "Ridgeway/Water Back";
    static constexpr const char* kBackground = "Ridgeway/Water Background";

    static engine::Shader* Simulation();
    static engine::Shader* Clear();
    static engine::Shader* Surface();
    static engine::Shader* Back();
    static engine::Shader* Background();
};

}  // namespace game
