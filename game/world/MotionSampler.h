// A spin assist about z: it samples its body's spin every physics step and
// adds a torque along the averaged change of spin, scaled by speedMapping of
// the averaged speed, so a body that the player sets turning keeps turning.
// While walking is locked it pauses; the first step after the lock only
// takes the spin as the new reference, so the pause gives no kick.
#pragma once

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/framework/Mapping.h"

namespace game {

class MotionSampler : public MonoBehaviour {
    ENGINE_OBJECT(MotionSampler, MonoBehaviour)
public:
    float assistFactor = 1;
    int accelerationSamples = 5;
    int speedSamples = 5;
    Mapping speedMapping{0, 2, 0.5f, 1};

    // Run-time state.
    Ref<Rigidbody> body;
    float lastAngularSpeed = 0;
    std::vector<float> accelerations;
    std::vector<float> speeds;
    int accelerationIndex = 0;
    int speedIndex = 0;
    float averageAcceleration = 0;
    bool paused = false;
    bool resuming = false;

    void Start() override;
    void FixedUpdate() override;
    void OnWalkingDisabled();
    void OnWalkingEnabled();
    void ResetAssist();
};

}  // namespace game
