// A short shake of the main camera: swings of falling size, alternately to
// either side of where the camera stood, then back. A new shake replaces a
// running one and starts from where the camera is at that moment.
#pragma once

#include <memory>

#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Camera.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/tween/TweenGroup.h"

namespace game {

class CameraShake : public MonoBehaviour {
    ENGINE_OBJECT(CameraShake, MonoBehaviour)
public:
    // The first swing's size; each later one is smaller by amplitude / steps.
    float amplitude = 1.0f;
    // The first and the last swing's duration (x to y); y is also the way back.
    Vector2 stepDurations{0.04f, 0.1f};
    int steps = 6;
    EventSubscription<> trigger;
    Ref<Camera> shakeCamera;
    std::shared_ptr<TweenSequence> sequence;

    void Awake() override;
    // Nothing while the component is disabled.
    void Shake();
};

}  // namespace game
