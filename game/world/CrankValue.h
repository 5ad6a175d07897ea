// Turns the rotation of a crank on a HingeJoint into a value clamped into
// `range` (factor units per degree), counted with a hysteresis so that
// jitter does not add up. With lockAtLimits, running past an end locks the
// hinge near its current angle, and turning back by 30 degrees' worth of
// value unlocks it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathSerializers.h"
#include "engine/physics/HingeJoint.h"
#include "game/framework/Common.h"

namespace game {

class CrankValue : public MonoBehaviour {
    ENGINE_OBJECT(CrankValue, MonoBehaviour)
public:
    float factor = 1;
    float value = 0;
    Vector2 range{0, 1};
    float startThreshold = 0.001f;
    float stopThreshold = 0.01f;
    bool lockAtLimits = false;
    Event<> onLimitsLocked;
    Event<> onMinReached;
    Event<> onMaxReached;
    Event<> onLimitsUnlocked;

    // Run-time state.
    bool turning = false;
    bool atMin = false;
    bool atMax = false;
    Ref<HingeJoint> hinge;
    float lastAngle = 0;

    void Awake() override;
    void Update() override;
    void ToggleLimits();
};

}  // namespace game
