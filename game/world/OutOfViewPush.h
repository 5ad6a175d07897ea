// Pushes its body back into the camera's view, shrunk by margins: every
// physics step an acceleration against how far it is outside, growing with
// the distance.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class OutOfViewPush : public MonoBehaviour {
    ENGINE_OBJECT(OutOfViewPush, MonoBehaviour)
public:
    float strength = 100;
    Vector2 margins{2, 2};

    Ref<Rigidbody> body;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
