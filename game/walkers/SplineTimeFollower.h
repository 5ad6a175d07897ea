// Scenery that runs along a spline by time: its run time grows by speed
// each frame and is wrapped into 0 to 1 as the wrap mode says; it stands at
// the spline point (less half the spline's custom value to its left) and
// turns as the spline does a little further on.
#pragma once

#include "engine/core/math/WrapMode.h"
#include "game/framework/Common.h"

namespace game {

class Spline;

class SplineTimeFollower : public MonoBehaviour {
    ENGINE_OBJECT(SplineTimeFollower, MonoBehaviour)
public:
    Ref<game::Spline> spline;
    WrapMode wrapMode = WrapMode::Once;
    float speed = 1.0f;
    // Run time, in spline parameter units.
    float time = 0.0f;
    // How far ahead of the position the rotation is taken.
    float lookAhead = 0.0f;

    // Loop and Default repeat over 0 to 1, PingPong goes back and forth,
    // Once and ClampForever clamp; other modes leave the value as it is.
    static float Wrap(float value, WrapMode mode);
    // Places the object for the present run time.
    void Place();

    void Update() override;
};

}  // namespace game
