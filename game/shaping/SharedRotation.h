// Holds its object's world rotation at one rotation shared by every instance
// in the world: the identity, which nothing changes.
#pragma once

#include "game/framework/Common.h"

namespace game {

class SharedRotation : public MonoBehaviour {
    ENGINE_OBJECT(SharedRotation, MonoBehaviour)
public:
    // The world's shared rotation.
    static Quaternion Shared();

    void Update() override;
};

}  // namespace game
