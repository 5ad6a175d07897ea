// Pushes its body every physics step at a point with direction x strength,
// scaled by the fixed step so the push is a steady force per second.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class ContinuousForceAtPoint : public MonoBehaviour {
    ENGINE_OBJECT(ContinuousForceAtPoint, MonoBehaviour)
public:
    // Without one, the object's own position.
    Ref<Transform> point;
    Vector3 direction;
    float strength = 1;

    Ref<Rigidbody> body;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace game
