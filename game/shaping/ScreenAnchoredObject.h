// Pins its object to the middle of the left screen edge, at the depth of a
// chosen transform, plus an offset.
#pragma once

#include "engine/render/Camera.h"
#include "game/framework/Common.h"

namespace game {

class ScreenAnchoredObject : public MonoBehaviour {
    ENGINE_OBJECT(ScreenAnchoredObject, MonoBehaviour)
public:
    // The game camera, taken at start.
    Ref<Camera> camera;
    Ref<Transform> depthSource;
    Vector3 offset{};

    void Start() override;
    // NullReferenceError without a camera or a depth source.
    void Update() override;
};

}  // namespace game
