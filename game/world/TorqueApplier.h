// Turns its body about `axis` x strength on request, or for the wind by a
// given torque per second whose sense the own axis's z chooses.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class TorqueApplier : public MonoBehaviour {
    ENGINE_OBJECT(TorqueApplier, MonoBehaviour)
public:
    ForceMode mode = ForceMode::Force;
    Vector3 axis;
    float strength = 0;

    Ref<Rigidbody> body;
    // axis x strength.
    Vector3 torque;

    Vector3 Axis() const { return axis; }
    void set_Axis(Vector3 value);
    float Strength() const { return strength; }
    void set_Strength(float value);

    void Awake() override;
    void Apply();
    // AddTorque(torque x amount x the frame's step), negated when the own
    // axis points away (z < 0).
    void ApplyPerSecond(Vector3 torquePerSecond, float amount);
};

}  // namespace game
