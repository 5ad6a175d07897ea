/*
 * Writes a uniform scale from the game clock alone, so objects with equal settings pulse in step.
 */
#include "game/walkers/ScalePulse.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

// With scales 0.5 and 1.5 and speed 1, time 1.25 folds back to 0.75 and gives 1.25.
float ScalePulse::ScaleAt(float time) const {
    const float length = maxScale - minScale;
    if (!(length > 0.0f)) return minScale;
    return minScale + Mathf::PingPong(time * pulseSpeed, length);
}

void ScalePulse::SetScale(float scale) { transform()->set_localScale(Vector3(scale, scale, scale)); }

void ScalePulse::Start() { SetScale(minScale); }

void ScalePulse::Update() { SetScale(ScaleAt(Time::time())); }

void ScalePulse::OnDisable() { SetScale(minScale); }

ENGINE_REGISTER(ScalePulse) {
    type.Field("minScale", &ScalePulse::minScale)
        .Field("maxScale", &ScalePulse::maxScale)
        .Field("pulseSpeed", &ScalePulse::pulseSpeed);
}

}  // namespace game
