/*
 * Adds up time in passed and each frame turns it, with the start offset, into a wrapped parameter
 * that sets position, rotation and material colour.
 */
#include "game/splines/SplineCustomValueAnimator.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "game/splines/Spline.h"

namespace game {

float SplineCustomValueAnimator::Wrap(float p, int mode) {
    // For p = 1.3, repeating gives 0.3, ping-pong 0.7 and clamping 1.
    switch (mode) {
        case 0:
        case 2:
            return Mathf::Repeat(p, 1.0f);
        case 4:
            return Mathf::PingPong(p, 1.0f);
        case 1:
        case 8:
            return Mathf::Clamp01(p);
        default:
            return p;
    }
}

void SplineCustomValueAnimator::Update() {
    // Speed is in spline parameters per second, so 0.5 covers the spline in two seconds. The sum
    // itself is not wrapped, and it grows even while there is no spline.
    passed += Time::deltaTime() * speed;
    if (!spline) return;
    const float p = Wrap(passed + startOffset, wrapMode);
    transform()->set_position(spline->GetPositionOnSpline(p));
    transform()->set_rotation(spline->GetOrientationOnSpline(p));
    const float v = spline->GetCustomValueOnSpline(p);
    // A custom value of 0.25 gives three quarters red and one quarter blue. Objects without a
    // renderer or material still move.
    if (auto* renderer = GetComponent<Renderer>())
        if (Material* material = renderer->material())
            material->set_color(Color::red() * (1.0f - v) + Color::blue() * v);
}

ENGINE_REGISTER(SplineCustomValueAnimator) {
    type.Field("spline", &SplineCustomValueAnimator::spline)
        .Field("wrapMode", &SplineCustomValueAnimator::wrapMode)
        .Field("speed", &SplineCustomValueAnimator::speed)
        .Field("startOffset", &SplineCustomValueAnimator::startOffset)
        .Field("passed", &SplineCustomValueAnimator::passed)
        .RuntimeState()
        .Hidden();
}

}  // namespace game
