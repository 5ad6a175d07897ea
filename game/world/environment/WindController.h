// The level's single source of wind, on the camera: it alternates pauses
// and wind intervals of random length, each interval blowing from the left
// or the right, and while the wind blows raises WindBlowing every frame with
// the direction, this frame's strength (the gust curve over the interval
// times a flutter between the strength range's ends), the upwind origin and
// the delay per unit of distance that receivers apply.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "game/camera/StrengthRangeSource.h"
#include "game/framework/Singleton.h"

namespace game {

class WindController : public Singleton<WindController>, public IStrengthRangeSource {
    ENGINE_OBJECT(WindController, Singleton<WindController>)
public:
    using WindEventHandler = engine::Action<Vector3, float, Vector3, float>;

    float pauseTime = 10;
    float pauseVariance = 5;
    float windDuration = 10;
    float durationVariance = 5;
    bool windEnabled = true;
    Vector2 strengthRange{10, 30};
    bool strengthPremultiplied = false;
    // Radians per second of the strength's swing between the range's ends.
    float flutterFrequency = 7.6f;
    AnimationCurve gustCurve;
    Vector3 directionMax{1, 1, 0};
    Vector3 directionMin{1, 0, 0};
    bool randomDirection = true;
    float delayScale = 0.5f;

    bool pausing = false;
    bool blowing = false;
    float intervalLength = 0;
    float intervalStart = 0;
    Vector2 scaledStrengthRange;
    Ref<Camera> windCamera;
    Vector3 origin;
    Vector3 direction;
    float negativeDiagonal = 0;

    // (direction, strength, origin, delayScale).
    Delegate<Vector3, float, Vector3, float> WindBlowing;

    void Start() override;
    void Update() override;
    void OnDrawGizmos() override;
    Vector2 StrengthRange() const override { return strengthRange; }

private:
    engine::IEnumerator Interval();
    engine::IEnumerator Pause();
};

}  // namespace game
