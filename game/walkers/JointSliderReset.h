// Puts a slider on a configurable joint back to the bottom of its travel and
// holds it there: the object drops by the joint's linear limit below the
// height it started at and its body turns kinematic.
#pragma once

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class JointSliderReset : public MonoBehaviour {
    ENGINE_OBJECT(JointSliderReset, MonoBehaviour)
public:
    Ref<ConfigurableJoint> joint;
    Ref<Rigidbody> body;
    // The object's position y at start.
    float startHeight = 0.0f;

    // Nothing without a joint or a body.
    void ResetSlider();

    void Start() override;
};

}  // namespace game
