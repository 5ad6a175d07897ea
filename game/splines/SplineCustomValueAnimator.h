// Moves its object along a spline at a steady rate, wrapping the parameter
// by an engine wrap mode, and colours its material from red to blue by the
// spline's custom value.
#pragma once

#include "game/framework/Common.h"

namespace game {

class Spline;

class SplineCustomValueAnimator : public MonoBehaviour {
    ENGINE_OBJECT(SplineCustomValueAnimator, MonoBehaviour)
public:
    SplineCustomValueAnimator() = default;

    Ref<game::Spline> spline;
    // Engine numbering: 0 and 2 repeat, 4 ping-pong, 1 and 8 clamp; any
    // other value leaves the parameter unwrapped.
    int wrapMode = 1;
    float speed = 1.0f;
    float startOffset = 0.0f;
    float passed = 0.0f;

    static float Wrap(float p, int wrapMode);

    void Update() override;
};

}  // namespace game
