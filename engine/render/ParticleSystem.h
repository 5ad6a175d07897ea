// A CPU particle emitter: particles are born from a shape with start values
// (lifetime, speed, size, colour), fall by gravity and die when their
// lifetime is spent. Its ParticleSystemRenderer draws them as quads facing
// the camera. The modules are plain records (`main`, `emission`, `shape`)
// set directly: `ps->main.duration = 2`.
//
// Engine rules kept here:
// - Particles are simulated once a frame, after LateUpdate and before the
//   cameras draw, by the scaled frame time times main.simulationSpeed.
// - Play starts (or resumes) emitting; a system that was stopped and is empty
//   starts over at time 0 with a fresh random sequence: from randomSeed when
//   useAutoRandomSeed is off (the same particles every run), else from the
//   global Random. Stop ends emitting (live particles finish unless asked
//   to clear); isPlaying is false from then on. A system that does not loop
//   stops emitting at main.duration and stops playing once its last particle
//   is gone.
// - Emission is rateOverTime particles a second (fractions carry over) plus
//   bursts, each firing `count` particles at `time` seconds into the cycle,
//   cycleCount times repeatInterval apart, with a chance of `probability`.
//   A looping system fires its bursts again each cycle.
// - Never more than main.maxParticles alive: births beyond it are dropped.
// - Shapes emit along their local +z (the cone, tilted outward by its angle
//   towards its rim; the box) or outward (sphere, hemisphere on +z, circle
//   in the xy plane). radiusThickness 1 fills the volume, 0 only the rim.
// - Local simulation space keeps particles in the object's space, so they
//   move with it; world space leaves them where they were born.
// - The system plays on awake (when its object becomes active) when
//   main.playOnAwake; deactivating the object stops and clears it.
// - Play, Stop, Clear and Pause act on the child systems too unless
//   withChildren is false.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Color32.h"
#include "engine/core/math/Vector3.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant = 0, TwoConstants = 3 };
enum class ParticleSystemGradientMode { Color = 0, TwoColors = 2 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Circle = 10 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// A number: constant (`constantMax`), or picked at random between two.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMax(constant) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
    float constant() const { return constantMax; }
    // `t` in 0..1 picks between the two constants.
    float Evaluate(float t) const;
};

// A colour: constant (`colorMax`), or picked at random between two.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color colorMin = Color::white();
    Color colorMax = Color::white();

    MinMaxGradient() = default;
    MinMaxGradient(const Color& color) : colorMax(color) {}
    MinMaxGradient(const Color& min, const Color& max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
    Color color() const { return colorMax; }
    Color Evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.0f;
    MinMaxCurve count = MinMaxCurve(30.0f);
    int cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1.0f;
};

struct ParticleMainModule {
    float duration = 5.0f;
    bool looping = true;
    MinMaxCurve startLifetime = MinMaxCurve(5.0f);
    MinMaxCurve startSpeed = MinMaxCurve(5.0f);
    MinMaxCurve startSize = MinMaxCurve(1.0f);
    MinMaxGradient startColor;
    // Times Physics::gravity.
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
};

struct ParticleEmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = MinMaxCurve(10.0f);
    std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    // The cone's opening, in degrees from its axis.
    float angle = 25.0f;
    float radius = 1.0f;
    float radiusThickness = 1.0f;
    // The box's size.
    Vector3 scale = Vector3::one();
};

class ParticleSystem : public Component {
    ENGINE_OBJECT(ParticleSystem, Component)
public:
    // One particle, in the system's simulation space.
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float startLifetime = 0.0f;
        float remainingLifetime = 0.0f;
        float startSize = 0.0f;
        Color32 startColor;
        uint32_t randomSeed = 0;
    };

    ParticleSystem() = default;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    bool useAutoRandomSeed = true;
    // Taken when the system starts over (see above), so a change while it
    // plays shows from its next start.
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the system by `t` seconds now, as a frame would, paused or
    // not.
    void Simulate(float t);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Copies up to `out.size()` live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

private:
    // xorshift128: small, fast and the same on every machine.
    struct Rng {
        uint32_t s[4] = {1, 2, 3, 4};
        void Seed(uint32_t seed);
        uint32_t Next();
        float Value();  // 0..1 inclusive
    };

    template <class F>
    void ForSystems(bool withChildren, F&& f);
    void Restart();
    void Advance(float dt);
    void EmitOne();
    void FireBursts(float from, float to);
    static void StepAll();

    std::vector<Particle> particles_;
    Rng rng_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
};

}  // namespace engine

ENGINE_ENUM(engine::ParticleSystemCurveMode, {"Constant", int64_t(engine::ParticleSystemCurveMode::Constant)},
            {"TwoConstants", int64_t(engine::ParticleSystemCurveMode::TwoConstants)})
ENGINE_ENUM(engine::ParticleSystemGradientMode, {"Color", int64_t(engine::ParticleSystemGradientMode::Color)},
            {"TwoColors", int64_t(engine::ParticleSystemGradientMode::TwoColors)})
ENGINE_ENUM(engine::ParticleSystemShapeType, {"Sphere", int64_t(engine::ParticleSystemShapeType::Sphere)},
            {"Hemisphere", int64_t(engine::ParticleSystemShapeType::Hemisphere)},
            {"Cone", int64_t(engine::ParticleSystemShapeType::Cone)},
            {"Box", int64_t(engine::ParticleSystemShapeType::Box)},
            {"Circle", int64_t(engine::ParticleSystemShapeType::Circle)})
ENGINE_ENUM(engine::ParticleSystemSimulationSpace, {"Local", int64_t(engine::ParticleSystemSimulationSpace::Local)},
            {"World", int64_t(engine::ParticleSystemSimulationSpace::World)})
ENGINE_ENUM(engine::ParticleSystemStopBehavior,
            {"StopEmittingAndClear", int64_t(engine::ParticleSystemStopBehavior::StopEmittingAndClear)},
            {"StopEmitting", int64_t(engine::ParticleSystemStopBehavior::StopEmitting)})
ENGINE_DECLARE_RECORD(engine::MinMaxCurve)
ENGINE_DECLARE_RECORD(engine::MinMaxGradient)
ENGINE_DECLARE_RECORD(engine::ParticleBurst)
ENGINE_DECLARE_RECORD(engine::ParticleMainModule)
ENGINE_DECLARE_RECORD(engine::ParticleEmissionModule)
ENGINE_DECLARE_RECORD(engine::ParticleShapeModule)
