// Drives many force appliers at once with one strength per call: drawn at
// random, by a coin flip between the two ends, or given by the wind.
#pragma once

#include <vector>

#include "game/world/ForceApplier.h"

namespace game {

class ForceGroup : public MonoBehaviour {
    ENGINE_OBJECT(ForceGroup, MonoBehaviour)
public:
    std::vector<Ref<ForceApplier>> members;
    float minStrength = 0;
    float maxStrength = 0;
    // The random and coin-flip pushes switch the members to Impulse, the
    // wind's to Force; the mode stays until the next group call.
    bool overrideMode = false;
    float groupFactor = 1;

    void ApplyRandom(Vector3 point);
    void ApplyCoinFlip(Vector3 point);
    void ApplyToAll(Vector3 direction, float strength);

private:
    void ApplyImpulses(Vector3 point, float scale);
};

}  // namespace game
