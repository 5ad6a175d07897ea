/*
 * Enables the effect, notes its current blend amount and starts a coroutine that moves the blend
 * along the curve each frame. Awake has to fill an empty target before Start begins the fade.
 */
#include "game/animation/CurveFader.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void CurveFader::Awake() {
    if (!target) target = Ref(GetComponent<engine::ColorGrading>());
}

void CurveFader::StartFade() {
    if (!target) return;
    target->set_enabled(true);
    startValue = target->blendAmount;
    StartCoroutine(Fade());
}

IEnumerator CurveFader::Fade() {
    const float startTime = Time::time();
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, so nothing is divided by it.
    while (elapsed < duration) {
        if (!target) co_return;
        // From 0.2 to 1, a curve value of 0.5 gives 0.2 + 0.5 * 0.8 = 0.6.
        target->blendAmount = startValue + curve.Evaluate(elapsed / duration) * (targetValue - startValue);
        elapsed = Time::time() - startTime;
        co_yield nullptr;
    }
    // The loop stops short of the full fraction and the curve need not end at 1, so the end value
    // is set outright.
    if (target) target->blendAmount = targetValue;
}

ENGINE_REGISTER(CurveFader) {
    type.Field("target", &CurveFader::target)
        .Field("targetValue", &CurveFader::targetValue)
        .Field("duration", &CurveFader::duration)
        .Field("curve", &CurveFader::curve)
        .Field("startValue", &CurveFader::startValue)
        .RuntimeState()
        .Method("StartFade", &CurveFader::StartFade);
}

}  // namespace game
