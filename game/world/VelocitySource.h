// Measures how fast its object moves or turns and turns that into events for
// sound, animation and effects: a started event when the speed first reaches
// the threshold, the speed at every measuring step while it stays there, and
// a stopped event when it falls below. VelocitySource reads its rigid body;
// PositionVelocitySource derives the velocity from successive positions (or
// rotations) of objects moved by animation or tweens, smoothed by a median
// over a small ring buffer.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathSerializers.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/framework/IVelocitySource.h"

namespace game {

// Any other value measures a zero vector.
enum class VelocityMode { Linear = 0, Angular = 1 };

// Orders floats ascending and never reports two as equal, so a sorted list
// keeps every sample of equal magnitude, in the order they were added.
struct FloatAscendingComparer {
    int Compare(float a, float b) const { return a < b ? -1 : 1; }
};

class VelocitySource : public MonoBehaviour, public IVelocitySource {
    ENGINE_OBJECT(VelocitySource, MonoBehaviour)
public:
    VelocityMode mode = VelocityMode::Linear;
    float threshold = 1.0f;
    bool useFixedUpdate = true;
    Event<float> onStarted;
    Event<float> onSpeed;
    Event<> onStopped;

    // Run-time state.
    Ref<Rigidbody> body;
    float speed = 0;
    bool moving = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    virtual float Speed() { return speed; }
    // Measures: the positional source takes a new sample.
    virtual Vector3 GetVelocity();
    // The velocity as last measured, for readers other than the measuring
    // step: reading it never takes a sample, so a follower that reads it
    // every frame does not disturb the source's own measurement.
    Vector3 Velocity() final { return CurrentVelocity(); }

protected:
    virtual Vector3 CurrentVelocity() { return GetVelocity(); }
    // The step the measurement covers.
    float MeasuringDelta() const;

private:
    void Measure();
};

class PositionVelocitySource : public VelocitySource {
    ENGINE_OBJECT(PositionVelocitySource, VelocitySource)
public:
    struct Sample {
        Vector3 velocity;
        float magnitude = 0;
    };

    int sampleCount = 1;
    int medianWindow = 1;

    // Run-time state.
    Vector3 lastSample;
    int ringIndex = 0;
    std::vector<Sample> samples;
    // Sorted by magnitude with FloatAscendingComparer.
    std::vector<std::pair<float, Vector3>> sortedSamples;

    void Start() override;

    float Speed() override;
    Vector3 GetVelocity() override;
    // The current smoothed velocity, without taking a new sample.
    Vector3 SmoothedVelocity() const;

protected:
    Vector3 CurrentVelocity() override { return SmoothedVelocity(); }

public:
private:
    Vector3 CurrentSample() const;
    void Push(const Vector3& velocity);
    // The sorted positions the smoothing averages: the median, or the
    // window of central entries around it.
    std::pair<int, int> Window() const;
};

}  // namespace game

ENGINE_ENUM(game::VelocityMode, {"Linear", 0}, {"Angular", 1})
