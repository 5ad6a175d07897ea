// Spins its object about the world z axis at a constant speed.
#pragma once

#include "game/framework/Common.h"

namespace game {

class ConstantRotator : public MonoBehaviour {
    ENGINE_OBJECT(ConstantRotator, MonoBehaviour)
public:
    // Degrees per second of scaled time.
    float speed = 10.0f;

    void Update() override;
};

}  // namespace game
