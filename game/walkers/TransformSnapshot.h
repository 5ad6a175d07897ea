// Remembers the object's local placement when it starts, so that a scene
// event can put it back after it was moved, turned or scaled.
#pragma once

#include "game/framework/Common.h"

namespace game {

class TransformSnapshot : public MonoBehaviour {
    ENGINE_OBJECT(TransformSnapshot, MonoBehaviour)
public:
    Vector3 storedLocalPosition;
    Quaternion storedLocalRotation = Quaternion::identity();
    Vector3 storedLocalScale = Vector3::one();

    void Restore();

    void Start() override;
};

}  // namespace game
