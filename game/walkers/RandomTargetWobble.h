// A body that bobs up and down around a height: every few seconds its
// target swaps sides of the base height by a random offset, and while the
// body is below its target a capped lift pulls it up; gravity brings it down.
#pragma once

#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"

namespace game {

class RandomTargetWobble : public MonoBehaviour {
    ENGINE_OBJECT(RandomTargetWobble, MonoBehaviour)
public:
    float baseHeight = 0.0f;
    float liftSpeed = 2.0f;
    float maxLiftForce = 1.0f;
    Vector2 heightOffsetRange{2.0f, 5.0f};
    // Seconds between target changes.
    Vector2 intervalRange{2.0f, 4.0f};
    // Carries the inspector button that takes the present height as the base; holds no data.
    InspectorButtonSlot useCurrentPositionButton;
    float nextChangeTime = 0.0f;
    float targetHeight = 0.0f;
    int side = 1;
    Ref<Rigidbody> body;

    void UseCurrentPositionAsTarget();

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
