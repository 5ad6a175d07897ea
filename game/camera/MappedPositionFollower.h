// Moves its parent along with a target in x (never right of x = 8) and maps
// the target's progress onto the decoration curve mesh on its object: the
// first shader value by the distance travelled, the second falling from 1 to
// 0 as the target rises through riseRange.
#pragma once

#include "engine/core/MathSerializers.h"
#include "game/framework/Common.h"

namespace game {

class MappedPositionFollower : public MonoBehaviour {
    ENGINE_OBJECT(MappedPositionFollower, MonoBehaviour)
public:
    static constexpr float kMaxX = 8.0f;

    Ref<Transform> target;
    float shaderFactorA = 2.0f;
    float riseRange = 5.0f;

    // Run-time state.
    Ref<Transform> follower;
    Vector3 parentOffset;
    Vector3 parentStart;
    Ref<Component> curveMesh;
    float startX = 0;
    float targetStartY = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
