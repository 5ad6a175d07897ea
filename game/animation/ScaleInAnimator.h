// Grows its object from one local scale to another over a duration, once on
// start and again on every Restart.
#pragma once

#include "game/framework/Common.h"

namespace game {

class ScaleInAnimator : public MonoBehaviour {
    ENGINE_OBJECT(ScaleInAnimator, MonoBehaviour)
public:
    Vector3 fromScale{0.0f, 0.0f, 0.0f};
    Vector3 toScale{1.0f, 1.0f, 1.0f};
    // Seconds of scaled time; 0 shows toScale at once.
    float duration = 1.0f;
    float elapsed = 0.0f;

    void Restart();

    void Start() override;
    void Update() override;
};

}  // namespace game
