// Pushes whatever body enters its trigger once, by direction x strength.
#pragma once

#include "engine/core/MathSerializers.h"
#include "game/framework/Common.h"

namespace game {

class ContactImpulse : public MonoBehaviour {
    ENGINE_OBJECT(ContactImpulse, MonoBehaviour)
public:
    Vector3 direction;
    float strength = 0;

    void OnTriggerEnter(Collider* other) override;
};

}  // namespace game
