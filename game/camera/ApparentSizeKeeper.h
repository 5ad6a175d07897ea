// Fakes perspective under the orthographic main camera: an object behind the
// plane z = 0 is drawn smaller and follows the camera partly (parallax), one
// in front larger, moving against it. At z = 150 and beyond it shrinks to
// nothing. Under a perspective camera it switches itself off.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "game/framework/Common.h"

namespace game {

class ApparentSizeKeeper : public MonoBehaviour {
    ENGINE_OBJECT(ApparentSizeKeeper, MonoBehaviour)
public:
    // The depth at which an object shrinks to nothing.
    static constexpr float kVanishingDepth = 150.0f;

    Vector3 startPosition;
    Vector3 startScale;
    // -1 at the vanishing depth and beyond, 0 at z = 0, above 0 in front.
    float depthFactor = 0.0f;
    float cameraStartZ = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace game
