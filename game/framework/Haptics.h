// Haptic pulses as the framework's components and the walkers ask for them.
// The app answers through its haptic manager: it provides its Haptics once at
// start-up, as its types register themselves, and keeps no state in it (the
// manager belongs to the world). Without the app every pulse does nothing.
#pragma once

#include <memory>

#include "engine/core/Serializer.h"

namespace game {

enum class HapticType {
    Selection = 0,
    LightImpact = 1,
    MediumImpact = 2,
    HeavyImpact = 3,
    Success = 4,
    Warning = 5,
    Error = 6
};

class Haptics {
public:
    virtual ~Haptics() = default;
    // Pulses through the scene's haptic manager, made when the scene has none.
    virtual void Pulse(HapticType type);
    // Pulses only when the scene has a haptic manager.
    virtual void PulseIfManaged(HapticType type);

    static Haptics& Get();
    static void Provide(std::unique_ptr<Haptics> haptics);
};

}  // namespace game

ENGINE_ENUM(game::HapticType, {"Selection", 0}, {"LightImpact", 1}, {"MediumImpact", 2}, {"HeavyImpact", 3},
            {"Success", 4}, {"Warning", 5}, {"Error", 6})
