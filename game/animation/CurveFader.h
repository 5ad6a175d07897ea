// Fades the camera's colour grading in over time: the effect is enabled and
// its blend amount moves from where it is to targetValue, shaped by a curve
// that maps the fraction of the duration to the fraction of the way.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/render/ColorGrading.h"
#include "game/framework/Common.h"

namespace game {

class CurveFader : public MonoBehaviour {
    ENGINE_OBJECT(CurveFader, MonoBehaviour)
public:
    // The object's own when empty.
    Ref<engine::ColorGrading> target;
    float targetValue = 0.0f;
    float duration = 3.0f;
    // An empty curve keeps the blend at its start until the end.
    AnimationCurve curve;
    float startValue = 0.0f;

    // Starts the fade (on Start); nothing without a target.
    void StartFade();

    void Awake() override;
    void Start() override { StartFade(); }

private:
    IEnumerator Fade();
};

}  // namespace game
