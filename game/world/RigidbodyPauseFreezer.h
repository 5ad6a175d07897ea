// Holds its body still while the walking lock is held (while the player
// shapes a hill or drags an object): the body turns kinematic with its
// velocities kept, and when walking comes back it goes on exactly as it was.
// A body that was kinematic already stays so and is not woken.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class RigidbodyPauseFreezer : public MonoBehaviour {
    ENGINE_OBJECT(RigidbodyPauseFreezer, MonoBehaviour)
public:
    Ref<Rigidbody> body;
    bool wasKinematic = false;
    Vector3 savedVelocity;
    Vector3 savedAngularVelocity;
    bool frozen = false;

    void Start() override;
    void Freeze();
    // Only a frozen body is given its velocities back: one that started
    // during a lock and was never frozen keeps moving as it does.
    void Unfreeze();
};

}  // namespace game
