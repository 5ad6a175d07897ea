// Pushes its body at a point every physics step with a force that swells and
// fades between nothing and direction x strength: (sin(time x frequency) + 1) / 2.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class OscillatingForce : public MonoBehaviour {
    ENGINE_OBJECT(OscillatingForce, MonoBehaviour)
public:
    Ref<Transform> point;
    Vector3 direction;
    float strength = 1;
    float frequency = 1;

    Ref<Rigidbody> body;

    void Awake() override;
    void FixedUpdate() override;
    Vector3 ForceAt(float time) const;
};

}  // namespace game
