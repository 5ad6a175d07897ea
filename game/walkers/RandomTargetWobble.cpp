/*
 * Steers a rigidbody's height with upward pushes towards a target that is redrawn at random
 * intervals. Start sets the first deadline and aims at baseHeight; from then on FixedUpdate checks
 * the deadline, picks the next target and applies the force. side, targetHeight and nextChangeTime
 * carry the state between physics steps.
 */
#include "game/walkers/RandomTargetWobble.h"

#include <algorithm>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"

namespace game {

void RandomTargetWobble::Start() {
    body = Ref(GetComponent<Rigidbody>());
    nextChangeTime = Time::time() + Random::Range(intervalRange.x, intervalRange.y);
    targetHeight = baseHeight;
    side = 1;
}

void RandomTargetWobble::FixedUpdate() {
    if (Time::time() > nextChangeTime) {
        side = -side;
        // Start leaves side at 1, so the first change aims below the base: with baseHeight 10 and
        // a drawn offset of 3 the target becomes 7, and the next one lies above 10.
        targetHeight = baseHeight + float(side) * Random::Range(heightOffsetRange.x, heightOffsetRange.y);
        nextChangeTime = Time::time() + Random::Range(intervalRange.x, intervalRange.y);
    }
    // With liftSpeed 2 and maxLiftForce 1, a body at rest gets 1 rather than 2.
    if (!body || transform()->position().y >= targetHeight) return;
    // Capped from above only: a body rising faster than liftSpeed is braked.
    body->AddForce(0.0f, std::min(liftSpeed - body->velocity().y, maxLiftForce), 0.0f);
}

// The current target stays as it is; the new base counts from the next change.
void RandomTargetWobble::UseCurrentPositionAsTarget() { baseHeight = transform()->position().y; }

ENGINE_REGISTER(RandomTargetWobble) {
    type.Require<Rigidbody>()
        .Field("baseHeight", &RandomTargetWobble::baseHeight)
        .Field("liftSpeed", &RandomTargetWobble::liftSpeed)
        .Field("maxLiftForce", &RandomTargetWobble::maxLiftForce)
        .Field("heightOffsetRange", &RandomTargetWobble::heightOffsetRange)
        .Tooltip(
            "how far we want random targets to be from set target. Only use positive values. Will be toggled between "
            "addition and subtraction every time target changes")
        .Field("intervalRange", &RandomTargetWobble::intervalRange)
        .Tooltip("how much time passes between target changes")
        .Field("useCurrentPositionButton", &RandomTargetWobble::useCurrentPositionButton)
        .Button("UseCurrentPositionAsTarget")
        .Field("nextChangeTime", &RandomTargetWobble::nextChangeTime)
        .RuntimeState()
        .Field("targetHeight", &RandomTargetWobble::targetHeight)
        .RuntimeState()
        .Field("side", &RandomTargetWobble::side)
        .RuntimeState()
        .Field("body", &RandomTargetWobble::body)
        .RuntimeState()
        .Method("UseCurrentPositionAsTarget", &RandomTargetWobble::UseCurrentPositionAsTarget);
}

}  // namespace game
