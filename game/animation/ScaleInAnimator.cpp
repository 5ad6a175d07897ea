/*
 * Interpolates the local scale from the accumulated time, starting from fromScale. Update writes
 * the scale every frame, even after the duration has passed, so a scale set elsewhere is
 * overwritten.
 */
#include "game/animation/ScaleInAnimator.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void ScaleInAnimator::Start() { transform()->set_localScale(fromScale); }

void ScaleInAnimator::Restart() {
    // Both the clock and the visible scale go back, so the object does not keep its old size until
    // the next Update.
    elapsed = 0.0f;
    transform()->set_localScale(fromScale);
}

void ScaleInAnimator::Update() {
    elapsed += Time::deltaTime();
    // A zero duration would make 0 / 0 on a zero frame time.
    const float t = duration > 0.0f ? elapsed / duration : 1.0f;
    transform()->set_localScale(Vector3::Lerp(fromScale, toScale, t));
}

ENGINE_REGISTER(ScaleInAnimator) {
    type.Field("fromScale", &ScaleInAnimator::fromScale)
        .Field("toScale", &ScaleInAnimator::toScale)
        .Field("duration", &ScaleInAnimator::duration)
        .Field("elapsed", &ScaleInAnimator::elapsed)
        .RuntimeState()
        .Method("Restart", &ScaleInAnimator::Restart);
}

}  // namespace game
