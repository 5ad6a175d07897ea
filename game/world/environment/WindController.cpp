/*
 * Runs a repeating cycle of wind and calm and broadcasts the wind to its listeners. Update opens
 * an interval by drawing a direction and starting Interval, which waits out the wind and hands
 * over to Pause; through the flags blowing and pausing the two coroutines tell Update which phase
 * holds. Start has to run before the first Update, because the scaled strength range and the
 * screen diagonal are computed there once and then reused.
 */
#include "game/world/environment/WindController.h"

#include <cmath>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/render/Gizmos.h"

namespace game {

void WindController::Start() {
    windCamera = Ref(GetComponent<Camera>());
    if (windCamera) {
        const long long h = windCamera->pixelHeight(), w = windCamera->pixelWidth();
        // Negative so that a direction.x of 1 gives a screen x left of the screen: the wind starts
        // upwind. A 1600x1200 camera gives -2000, a distance that lies outside the screen on
        // either axis.
        negativeDiagonal = -std::sqrt(float(h * h + w * w));
    }
    // Update multiplies by deltaTime, so the factor 60 keeps the range in units of one frame at 60
    // frames a second: 10..30 becomes 600..1800, and 1/60 s brings it back to 10..30.
    if (!strengthPremultiplied) scaledStrengthRange = strengthRange * 60.0f;
}

void WindController::Update() {
    if (!windEnabled || pausing) return;
    if (!blowing) {
        blowing = true;
        intervalStart = engine::Time::time();
        float dx, dy;
        if (randomDirection) {
            dx = engine::Random::Range(0.0f, 1.0f) > 0.5f ? -1.0f : 1.0f;
            dy = 0;
        } else {
            dx = engine::Random::Range(directionMin.x, directionMax.x);
            dy = engine::Random::Range(directionMin.y, directionMax.y);
        }
        // dx and dy point to where the wind comes from, hence the minus. The negated z later
        // serves as the depth for ScreenToWorldPoint: a camera at z -10 gives 10.
        direction = -Vector3(dx, dy, transform()->position().z);
        StartCoroutine(Interval());
    }
    // Tested after the interval has been opened, so wind and calm keep alternating while nobody
    // listens.
    if (WindBlowing.listenerCount() == 0) return;
    const Vector2 range = strengthPremultiplied ? strengthRange : scaledStrengthRange;
    const float now = engine::Time::time();
    const float flutter = std::sin(now * flutterFrequency);
    // An interval drawn as zero long has no course to follow: its start holds.
    const float t = intervalLength > 0 ? (now - intervalStart) / intervalLength : 0.0f;
    const float gust = gustCurve.Evaluate(t);
    // The sine's -1..1 is mapped to 0..1 across the range: with 600..1800, a flutter of 0 gives
    // 1200, which is 20 for a 1/60 s frame at gust 1.
    const float strength = engine::Time::deltaTime() * gust * (range.x + (range.y - range.x) * (flutter + 1) / 2);
    if (windCamera) {
        origin = windCamera->ScreenToWorldPoint(
            Vector3(direction.x * negativeDiagonal, negativeDiagonal * direction.y, direction.z));
        origin.z = windCamera->transform()->position().z;
    }
    WindBlowing.Invoke(direction, strength, origin, delayScale);
}

engine::IEnumerator WindController::Interval() {
    intervalLength = engine::Random::Range(windDuration - durationVariance, windDuration + durationVariance);
    co_await engine::WaitForSeconds(intervalLength);
    blowing = false;
    // Set in the same step that clears blowing; with both flags false, the next Update would open
    // a new interval without a pause.
    pausing = true;
    StartCoroutine(Pause());
}

engine::IEnumerator WindController::Pause() {
    co_await engine::WaitForSeconds(engine::Random::Range(pauseTime - pauseVariance, pauseTime + pauseVariance));
    pausing = false;
}

void WindController::OnDrawGizmos() {
    Gizmos::set_color(Color::yellow());
    Gizmos::DrawLine(origin, direction);
}

ENGINE_REGISTER(WindController) {
    type.Require<Camera>()
        .Field("pauseTime", &WindController::pauseTime)
        .Tooltip("time of the wind pause after/before wind interval")
        .Range(1, 60)
        .Field("pauseVariance", &WindController::pauseVariance)
        .Tooltip("time variance for the wind pause")
        .Range(1, 60)
        .Field("windDuration", &WindController::windDuration)
        .Tooltip("time of the wind duration")
        .Range(1, 60)
        .Field("durationVariance", &WindController::durationVariance)
        .Tooltip("time variance for the wind duration")
        .Range(1, 60)
        .Field("windEnabled", &WindController::windEnabled)
        .Space(10)
        .Field("strengthRange", &WindController::strengthRange)
        .Space(10)
        .Tooltip("strength variance of the wind force")
        .Field("strengthPremultiplied", &WindController::strengthPremultiplied)
        .Tooltip("wheter or not you are suppliying a strength range that is already multiplied with 60")
        .Field("flutterFrequency", &WindController::flutterFrequency)
        .Field("gustCurve", &WindController::gustCurve)
        .Field("directionMax", &WindController::directionMax)
        .Space(10)
        .Tooltip("direction variance of the wind force - if randomized max/min are not used")
        .Field("directionMin", &WindController::directionMin)
        .Field("randomDirection", &WindController::randomDirection)
        .FormerNames({"randomizeDirection"})
        .Field("delayScale", &WindController::delayScale)
        .Space(10)
        .Tooltip("scales the delay for each wind listener")
        .Range(0, 1);
}

}  // namespace game
