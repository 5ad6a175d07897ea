/*
 * Turns the motion of an object into started, speed and stopped events, measured either in the
 * physics step or in the frame update. Start must run first, since it finds the body and, for the
 * positional source, sizes the sample buffers. Measure then calls the virtual GetVelocity and
 * after it Speed; the positional source overrides both, so its events carry speeds smoothed over
 * recent samples.
 */
#include "game/world/VelocitySource.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

void VelocitySource::Start() {
    body = Ref(GetComponent<Rigidbody>());
    speed = 0;
    moving = false;
}

// Update and FixedUpdate test the same flag in opposite senses, so a step is measured by one of
// them and MeasuringDelta picks the matching time step.
void VelocitySource::Update() {
    if (!useFixedUpdate) Measure();
}

void VelocitySource::FixedUpdate() {
    if (useFixedUpdate) Measure();
}

float VelocitySource::MeasuringDelta() const { return useFixedUpdate ? Time::fixedDeltaTime() : Time::deltaTime(); }

void VelocitySource::Measure() {
    // GetVelocity has to come before Speed(): in the positional source this call takes the new
    // sample that Speed() then averages.
    speed = GetVelocity().magnitude();
    if (Speed() >= threshold) {
        if (!moving) {
            onStarted.Invoke(Speed());
            moving = true;
        }
        onSpeed.Invoke(Speed());
    } else if (moving) {
        // Cleared first so that the base class reports a final speed of 0 before the stopped
        // event.
        speed = 0;
        onSpeed.Invoke(Speed());
        onStopped.Invoke();
        moving = false;
    }
}

Vector3 VelocitySource::GetVelocity() {
    // Checked before the body, so a mode without a meaning yields zero even on an object that has
    // no Rigidbody.
    if (mode != VelocityMode::Linear && mode != VelocityMode::Angular) return Vector3::zero();
    if (!body) throw NullReferenceError("a velocity source needs a Rigidbody: " + GameUtil::GetPath(gameObject()));
    return mode == VelocityMode::Linear ? body->velocity() : body->angularVelocity();
}

void PositionVelocitySource::Start() {
    // The base Start finds the body, which CurrentSample reads on the next line. Taking lastSample
    // here keeps the first measurement from counting the distance from the origin as movement.
    VelocitySource::Start();
    lastSample = CurrentSample();
    // Measuring goes on either way: a body that physics moves only reads
    // as its positions would.
    if (body && !body->isKinematic())
        Debug::LogError("a positional velocity source measures a body that physics moves; make it kinematic: " +
                            GameUtil::GetPath(gameObject()),
                        this);
    sampleCount = std::max(sampleCount, 1);
    // Keeps the window between 1 and sampleCount, which Window relies on to stay inside the sorted
    // list.
    medianWindow = std::max(std::min(medianWindow, sampleCount), 1);
    samples.assign(size_t(sampleCount), Sample{});
    sortedSamples.assign(size_t(sampleCount), {0.0f, Vector3::zero()});
    ringIndex = 0;
}

Vector3 PositionVelocitySource::CurrentSample() const {
    switch (mode) {
        case VelocityMode::Linear:
            return body ? body->position() : transform()->position();
        case VelocityMode::Angular:
            return (body ? body->rotation() : transform()->rotation()).eulerAngles();
    }
    return Vector3::zero();
}

Vector3 PositionVelocitySource::GetVelocity() {
    const Vector3 sample = CurrentSample();
    const Vector3 delta = sample - lastSample;
    lastSample = sample;
    const float dt = MeasuringDelta();
    // A zero time step stores a zero velocity instead of dividing by zero.
    Push(dt != 0 ? delta / dt : Vector3::zero());
    return SmoothedVelocity();
}

void PositionVelocitySource::Push(const Vector3& velocity) {
    if (samples.empty()) return;
    ringIndex = (ringIndex + 1) % sampleCount;
    samples[size_t(ringIndex)] = Sample{velocity, velocity.magnitude()};
    // With one sample nothing is sorted, so SmoothedVelocity and Speed read the ring directly in
    // that case.
    if (sampleCount < 2) return;
    sortedSamples.clear();
    for (const Sample& s : samples) sortedSamples.emplace_back(s.magnitude, s.velocity);
    std::stable_sort(sortedSamples.begin(), sortedSamples.end(), [](const auto& a, const auto& b) {
        return FloatAscendingComparer{}.Compare(a.first, b.first) < 0;
    });
}

std::pair<int, int> PositionVelocitySource::Window() const {
    const int n = sampleCount;
    const int m = medianWindow;
    if (m <= 1) return {n / 2, 1};
    // With 5 samples and a window of 3 this gives first 2 - 1 = 1 and entries 1 to 3, leaving out
    // the slowest and the fastest.
    return {n / 2 - m / 2, m};
}

Vector3 PositionVelocitySource::SmoothedVelocity() const {
    if (samples.empty()) return Vector3::zero();
    if (sampleCount == 1) return samples[size_t(ringIndex)].velocity;
    const auto [first, count] = Window();
    Vector3 sum = Vector3::zero();
    for (int i = 0; i < count; ++i) sum += sortedSamples[size_t(first + i)].second;
    return sum / float(count);
}

// Averages magnitudes, not vectors: for a window holding (3,0,0) and (-3,0,0) the speed is 3,
// while SmoothedVelocity gives zero.
float PositionVelocitySource::Speed() {
    if (samples.empty()) return 0;
    if (sampleCount == 1) return samples[size_t(ringIndex)].magnitude;
    const auto [first, count] = Window();
    float sum = 0;
    for (int i = 0; i < count; ++i) sum += sortedSamples[size_t(first + i)].first;
    return sum / float(count);
}

ENGINE_REGISTER(VelocitySource) {
    type.Field("mode", &VelocitySource::mode)
        .Field("threshold", &VelocitySource::threshold)
        .Field("useFixedUpdate", &VelocitySource::useFixedUpdate)
        .Field("onStarted", &VelocitySource::onStarted)
        .Field("onSpeed", &VelocitySource::onSpeed)
        .Field("onStopped", &VelocitySource::onStopped)
        .Field("body", &VelocitySource::body)
        .RuntimeState()
        .Field("speed", &VelocitySource::speed)
        .RuntimeState()
        .Field("moving", &VelocitySource::moving)
        .RuntimeState();
}

ENGINE_REGISTER(PositionVelocitySource) {
    type.Field("sampleCount", &PositionVelocitySource::sampleCount)
        .Field("medianWindow", &PositionVelocitySource::medianWindow)
        .Field("lastSample", &PositionVelocitySource::lastSample)
        .RuntimeState()
        .Field("ringIndex", &PositionVelocitySource::ringIndex)
        .RuntimeState();
}

}  // namespace game
