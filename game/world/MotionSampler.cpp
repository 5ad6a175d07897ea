/*
 * Keeps two ring buffers, one of signed changes of z spin and one of its absolute values, and
 * turns their means into a torque. Start sizes the buffers and subscribes to the walking events;
 * FixedUpdate does the sampling. The events reach it through two flags: paused stops the sampling,
 * and resuming makes one step renew lastAngularSpeed without taking a sample.
 */
#include "game/world/MotionSampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

// Slots not yet written count as zero: one change of 1 in five slots gives a mean of 0.2, so the
// assist builds up over the first steps.
float Mean(const std::vector<float>& values) {
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0f) / float(values.size());
}

}  // namespace

void MotionSampler::Start() {
    body = Ref(GetComponent<Rigidbody>());
    // At least one slot each, so that the index wrap in FixedUpdate does not divide by zero.
    accelerations.assign(size_t(std::max(1, accelerationSamples)), 0.0f);
    speeds.assign(size_t(std::max(1, speedSamples)), 0.0f);
    accelerationIndex = speedIndex = 0;
    if (GameController* controller = GameController::Instance()) {
        controller->onWalkingDisabled.AddListener(Action<>(this, &MotionSampler::OnWalkingDisabled));
        controller->onWalkingEnabled.AddListener(Action<>(this, &MotionSampler::OnWalkingEnabled));
    }
}

void MotionSampler::OnWalkingDisabled() {
    paused = true;
    lastAngularSpeed = 0;
    // The speeds are cleared but the acceleration samples stay, so their average goes on from the
    // old values after the lock.
    std::fill(speeds.begin(), speeds.end(), 0.0f);
    speedIndex = 0;
}

// An enabled event without a pause before it leaves resuming alone, so no step is skipped.
void MotionSampler::OnWalkingEnabled() {
    if (paused) resuming = true;
    paused = false;
}

void MotionSampler::ResetAssist() {
    std::fill(accelerations.begin(), accelerations.end(), 0.0f);
    accelerationIndex = 0;
}

void MotionSampler::FixedUpdate() {
    if (!body || body->IsSleeping() || paused || body->isKinematic() || accelerations.empty()) return;
    const float spin = body->angularVelocity().z;
    if (resuming) {
        resuming = false;
        lastAngularSpeed = spin;
        return;
    }
    accelerations[size_t(accelerationIndex)] = spin - lastAngularSpeed;
    averageAcceleration = Mean(accelerations);
    accelerationIndex = (accelerationIndex + 1) % int(accelerations.size());
    speeds[size_t(speedIndex)] = std::fabs(spin);
    speedIndex = (speedIndex + 1) % int(speeds.size());
    if (std::fabs(averageAcceleration) > 0.001f) {
        const float k = speedMapping.Map(Mean(speeds));
        DebugLogger::Log("spin assist: acceleration " + std::to_string(averageAcceleration) + ", spin " +
                             std::to_string(spin) + ", factor " + std::to_string(k),
                         this);
        // The average keeps its sign: a body that is slowing down gets a torque along the slowing.
        body->AddTorque(0, 0, k * assistFactor * averageAcceleration);
    }
    lastAngularSpeed = body->angularVelocity().z;
}

ENGINE_REGISTER(MotionSampler) {
    type.Require<Rigidbody>()
        .Field("assistFactor", &MotionSampler::assistFactor)
        .FormerNames({"factor"})
        .Field("accelerationSamples", &MotionSampler::accelerationSamples)
        .FormerNames({"bufferSize"})
        .Field("speedSamples", &MotionSampler::speedSamples)
        .Field("speedMapping", &MotionSampler::speedMapping)
        .Field("body", &MotionSampler::body)
        .RuntimeState()
        .Field("lastAngularSpeed", &MotionSampler::lastAngularSpeed)
        .RuntimeState()
        .Field("accelerations", &MotionSampler::accelerations)
        .RuntimeState()
        .Field("speeds", &MotionSampler::speeds)
        .RuntimeState()
        .Field("accelerationIndex", &MotionSampler::accelerationIndex)
        .RuntimeState()
        .Field("speedIndex", &MotionSampler::speedIndex)
        .RuntimeState()
        .Field("averageAcceleration", &MotionSampler::averageAcceleration)
        .RuntimeState()
        .Field("paused", &MotionSampler::paused)
        .RuntimeState()
        .Field("resuming", &MotionSampler::resuming)
        .RuntimeState();
}

}  // namespace game
