/*
 * Adds scaled frame time to an unwrapped run time and places the object from two wrapped samples
 * of it, one for position and one for rotation.
 */
#include "game/walkers/SplineTimeFollower.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/splines/Spline.h"

namespace game {

float SplineTimeFollower::Wrap(float value, WrapMode mode) {
    switch (mode) {
        case WrapMode::Default:
        case WrapMode::Loop:
            // A value of 1.25 gives 0.25 here, 0.75 with PingPong and 1 when clamped.
            return Mathf::Repeat(value, 1.0f);
        case WrapMode::PingPong:
            return Mathf::PingPong(value, 1.0f);
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return Mathf::Clamp01(value);
    }
    return value;
}

void SplineTimeFollower::Place() {
    if (!spline) return;
    const float p = Wrap(time, wrapMode);
    const float q = Wrap(time + lookAhead, wrapMode);
    Transform* t = transform();
    // Rotation is set before position, because right() below must already be that of the new
    // orientation for the sideways shift to point the correct way.
    t->set_rotation(spline->GetOrientationOnSpline(q));
    t->set_position(spline->GetPositionOnSpline(p) - t->right() * (spline->GetCustomValueOnSpline(p) * 0.5f));
}

void SplineTimeFollower::Update() {
    time += Time::deltaTime() * speed;
    Place();
}

ENGINE_REGISTER(SplineTimeFollower) {
    type.Field("spline", &SplineTimeFollower::spline)
        .Field("wrapMode", &SplineTimeFollower::wrapMode)
        .Field("speed", &SplineTimeFollower::speed)
        .Field("time", &SplineTimeFollower::time)
        .Field("lookAhead", &SplineTimeFollower::lookAhead);
}

}  // namespace game
