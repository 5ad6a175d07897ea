// Adds gravity times a factor to its body every physics step, on top of the
// engine's own gravity; as a force, so its extra pull is divided by the mass.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class GravityScale : public MonoBehaviour {
    ENGINE_OBJECT(GravityScale, MonoBehaviour)
public:
    float factor = 1;

    Ref<Rigidbody> body;
    Vector3 scaledGravity;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
