/*
 * Births, moves and retires particles on the CPU, once a frame for each enabled system that is not
 * paused. Enabling a system puts it in the live list and hooks StepAll into the world's Render
 * phase. Advance then ages the living and walks the emission clock through its cycles, where
 * bursts and the rate both end in EmitOne. Play, Stop and Pause move no particle themselves; they
 * set the flags and clock that stepping reads. Every birth draws from its system's own generator,
 * so the order of draws is part of the result for a fixed seed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/render/ParticlePhysics.h"
#include "engine/render/ParticleSystemRenderer.h"

// The tooltip sits on constantMax because Evaluate returns that field in constant mode and ignores
// constantMin.
ENGINE_REGISTER_RECORD(engine::MinMaxCurve, MinMaxCurve) {
    type.Field("mode", &engine::MinMaxCurve::mode)
        .Field("constantMin", &engine::MinMaxCurve::constantMin)
        .Field("constantMax", &engine::MinMaxCurve::constantMax)
        .Tooltip("The value when constant");
}

ENGINE_REGISTER_RECORD(engine::MinMaxGradient, MinMaxGradient) {
    type.Field("mode", &engine::MinMaxGradient::mode)
        .Field("colorMin", &engine::MinMaxGradient::colorMin)
        .Field("colorMax", &engine::MinMaxGradient::colorMax)
        .Tooltip("The colour when constant");
}

ENGINE_REGISTER_RECORD(engine::ParticleBurst, ParticleBurst) {
    type.Field("time", &engine::ParticleBurst::time)
        .Field("count", &engine::ParticleBurst::count)
        .Field("cycleCount", &engine::ParticleBurst::cycleCount)
        .Field("repeatInterval", &engine::ParticleBurst::repeatInterval)
        .Field("probability", &engine::ParticleBurst::probability)
        .Range(0, 1);
}

ENGINE_REGISTER_RECORD(engine::ParticleMainModule, ParticleMainModule) {
    type.Field("duration", &engine::ParticleMainModule::duration)
        .Field("looping", &engine::ParticleMainModule::looping)
        .Field("startLifetime", &engine::ParticleMainModule::startLifetime)
        .Field("startSpeed", &engine::ParticleMainModule::startSpeed)
        .Field("startSize", &engine::ParticleMainModule::startSize)
        .Field("startColor", &engine::ParticleMainModule::startColor)
        .Field("gravityModifier", &engine::ParticleMainModule::gravityModifier)
        .Field("simulationSpace", &engine::ParticleMainModule::simulationSpace)
        .Field("simulationSpeed", &engine::ParticleMainModule::simulationSpeed)
        .Field("playOnAwake", &engine::ParticleMainModule::playOnAwake)
        .Field("maxParticles", &engine::ParticleMainModule::maxParticles);
}

ENGINE_REGISTER_RECORD(engine::ParticleEmissionModule, ParticleEmissionModule) {
    type.Field("enabled", &engine::ParticleEmissionModule::enabled)
        .Field("rateOverTime", &engine::ParticleEmissionModule::rateOverTime)
        .Tooltip("Particles a second")
        .Field("bursts", &engine::ParticleEmissionModule::bursts);
}

ENGINE_REGISTER_RECORD(engine::ParticleShapeModule, ParticleShapeModule) {
    type.Field("enabled", &engine::ParticleShapeModule::enabled)
        .Field("shapeType", &engine::ParticleShapeModule::shapeType)
        .Field("angle", &engine::ParticleShapeModule::angle)
        .Tooltip("The cone's opening, in degrees from its axis")
        .Field("radius", &engine::ParticleShapeModule::radius)
        .Field("radiusThickness", &engine::ParticleShapeModule::radiusThickness)
        .Tooltip("1 fills the volume, 0 only the rim")
        .Range(0, 1)
        .Field("scale", &engine::ParticleShapeModule::scale)
        .Tooltip("The box's size");
}

namespace engine {

// Only settings are registered as fields. The play state and particle count are exposed through
// getters, and the clock, generator and living particles are left out.
ENGINE_REGISTER(ParticleSystem) {
    type.Require<ParticleSystemRenderer>()
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("isEmitting", &ParticleSystem::isEmitting)
        .Property("isStopped", &ParticleSystem::isStopped)
        .Property("particleCount", &ParticleSystem::particleCount)
        .Method("Emit", &ParticleSystem::Emit);
}

namespace {

using LiveSystems = LiveList<ParticleSystem>;

// One per world, reached through World::Module, so each world hooks StepAll for itself.
struct ParticleWorld {
    bool hooked = false;
    // Kept between frames, so that stepping allocates nothing.
    std::vector<ParticleSystem*> stepping;
};

}  // namespace

// Here t is a random share from 0 to 1, not a time: constants 2 and 6 with t = 0.25 give 3.
float MinMaxCurve::Evaluate(float t) const {
    return mode == ParticleSystemCurveMode::TwoConstants ? Mathf::LerpUnclamped(constantMin, constantMax, t)
                                                         : constantMax;
}

Color MinMaxGradient::Evaluate(float t) const {
    return mode == ParticleSystemGradientMode::TwoColors ? Color::LerpUnclamped(colorMin, colorMax, t) : colorMax;
}

void ParticleSystem::Rng::Seed(uint32_t seed) {
    // Spread the seed over the state with the multiplier of the engine's own
    // generator, so nearby seeds give unrelated sequences.
    s[0] = seed;
    for (int i = 1; i < 4; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + uint32_t(i);
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[3] = 1;
}

// A xorshift step over four words: the oldest is mixed into the newest and the rest move down. A
// state of all zeros would yield zero forever, so Seed must not leave one.
uint32_t ParticleSystem::Rng::Next() {
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

// The top 24 bits fit a float exactly. Dividing by 2^24 - 1 makes both ends reachable: 16777215 /
// 16777215 is 1, so callers must expect 1 as well as 0.
float ParticleSystem::Rng::Value() { return float(Next() >> 8) / float((1u << 24) - 1); }

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    // The system is handed to f as an argument, so callers' lambdas must work on p and not on the
    // system the call was made on.
    if (!withChildren) {
        f(this);
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) f(p);
}

void ParticleSystem::Restart() {
    // With a fixed randomSeed, each restart replays the same sequence of draws.
    rng_.Seed(useAutoRandomSeed ? uint32_t(Random::Range(0, 2147483647)) : randomSeed);
    time_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem* p) {
        // Cleared before the playing check, so that Play resumes a paused system with its clock
        // and particles as they were.
        p->paused_ = false;
        if (p->playing_) return;
        // While old particles still live, the generator and the fractional birth carried over run
        // on; only an empty system is seeded anew.
        if (p->particles_.empty()) p->Restart();
        p->time_ = 0.0f;
        p->playing_ = true;
        p->emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForSystems(withChildren, [stopBehavior](ParticleSystem* p) {
        p->playing_ = false;
        p->emitting_ = false;
        p->paused_ = false;
        p->time_ = 0.0f;
        // Otherwise the living particles stay and age out, since StepAll also advances stopped
        // systems.
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem* p) { p->paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem* p) { p->particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Works in any play state. A negative count emits nothing, and births beyond maxParticles are
    // dropped one by one in EmitOne.
    for (int i = 0; i < count; ++i) EmitOne();
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    // A short span gets the first particles only; entries past the returned count are left
    // untouched.
    const size_t count = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), count, out.begin());
    return int(count);
}

void ParticleSystem::EmitOne() {
    // Tested before any draw, so a refused birth does not move the random sequence on. A negative
    // maximum counts as zero.
    if (int(particles_.size()) >= std::max(main.maxParticles, 0)) return;
    // Without a shape, particles start at the origin and head along +z; the box keeps this
    // direction too.
    Vector3 position, direction(0, 0, 1);
    if (shape.enabled) {
        const float thickness = Mathf::Clamp01(shape.radiusThickness);
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // A direction uniform on the sphere, from z and an angle.
                float z = rng_.Value() * 2.0f - 1.0f, a = rng_.Value() * 2.0f * Mathf::PI;
                float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                direction = Vector3(ring * std::cos(a), ring * std::sin(a), z);
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) direction.z = std::abs(direction.z);
                // The cube root spreads births evenly through the volume.
                float r = shape.radius * (1.0f - thickness * (1.0f - std::cbrt(rng_.Value())));
                // Thickness 0 puts every birth on the surface. With radius 2, thickness 0.5 and a
                // draw of 0.125, the cube root is 0.5, the factor 0.75 and r 1.5.
                position = direction * r;
                break;
            }
            case ParticleSystemShapeType::Cone:
            case ParticleSystemShapeType::Circle: {
                float a = rng_.Value() * 2.0f * Mathf::PI;
                // The square root spreads births evenly over the disc.
                float share = 1.0f - thickness * (1.0f - std::sqrt(rng_.Value()));
                Vector3 radial(std::cos(a), std::sin(a), 0.0f);
                position = radial * (shape.radius * share);
                if (shape.shapeType == ParticleSystemShapeType::Circle) {
                    direction = radial;
                } else {
                    // The tilt grows with the distance from the axis: a birth at the centre goes
                    // straight along z, one on the rim leans by the full angle. An angle of 25 at
                    // share 0.5 tilts by 12.5 degrees.
                    float tilt = shape.angle * Mathf::Deg2Rad * share;
                    direction = Vector3(radial.x * std::sin(tilt), radial.y * std::sin(tilt), std::cos(tilt));
                }
                break;
            }
            case ParticleSystemShapeType::Box: {
                // Separate declarators draw in the order x, y, z. Drawn inside the Vector3 call,
                // the order would be up to the compiler and a fixed seed could give different
                // boxes.
                float x = rng_.Value() - 0.5f, y = rng_.Value() - 0.5f, z = rng_.Value() - 0.5f;
                position = Vector3(x * shape.scale.x, y * shape.scale.y, z * shape.scale.z);
                break;
            }
        }
    }
    // Converted once, at birth, so later moves of the transform leave world-space particles where
    // they are.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        position = transform()->TransformPoint(position);
        direction = transform()->TransformDirection(direction);
    }
    Particle p;
    p.position = position;
    // The draws from here to randomSeed happen even when the lifetime comes out as zero and the
    // particle is not stored, so the sequence advances alike either way.
    p.startLifetime = std::max(main.startLifetime.Evaluate(rng_.Value()), 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.velocity = direction * main.startSpeed.Evaluate(rng_.Value());
    p.startSize = main.startSize.Evaluate(rng_.Value());
    p.startColor = Color32(main.startColor.Evaluate(rng_.Value()));
    p.randomSeed = rng_.Next();
    if (p.remainingLifetime > 0.0f) particles_.push_back(p);
}

void ParticleSystem::FireBursts(float from, float to) {
    for (const ParticleBurst& burst : emission.bursts) {
        int cycles = std::max(burst.cycleCount, 1);
        for (int c = 0; c < cycles; ++c) {
            // Time 1 with three cycles and an interval of 0.5 fires at 1, 1.5 and 2. An interval
            // of zero or less fires all cycles at once.
            float at = burst.time + float(c) * std::max(burst.repeatInterval, 0.0f);
            // The window includes from but not to, so a burst on the border of two steps fires in
            // the second one only.
            if (at < from || at >= to || at > main.duration) continue;
            // A probability of 1 skips the draw, because Value can return 1 and would fail the
            // test; 0 never fires.
            if (burst.probability < 1.0f && rng_.Value() >= burst.probability) continue;
            Emit(int(std::lround(burst.count.Evaluate(rng_.Value()))));
        }
    }
}

void ParticleSystem::Advance(float dt) {
    // A simulationSpeed of zero therefore freezes the system, its clock included.
    if (dt <= 0.0f) return;
    // The living age first, so that particles born this step start where
    // they are born.
    Vector3 gravity;
    if (main.gravityModifier != 0.0f) {
        gravity = ParticlePhysics::gravity() * main.gravityModifier;
        // Local particles store positions and velocities in the transform's space, so world
        // gravity is turned into that space.
        if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
            gravity = transform()->InverseTransformDirection(gravity);
    }
    // Survivors are packed to the front in order, within the same vector. kept never passes the
    // particle being read, so no unread one is overwritten.
    size_t kept = 0;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        // Velocity changes before position: from rest, gravity -10 and dt 0.1 give velocity -1 and
        // a move of -0.1 in the first step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (emitting_) {
        // The floor keeps each step above zero; a looping system of duration 0 would otherwise
        // never use up remaining.
        const float duration = std::max(main.duration, 0.0001f);
        float remaining = dt;
        // A step may cross the end of a cycle: the rest runs in the next one.
        while (remaining > 0.0f && emitting_) {
            // With duration 5, time 4.8 and dt 0.5, this runs 0.2 to the end of the cycle, then
            // 0.3 from time 0.
            float step = std::min(remaining, duration - time_);
            float end = time_ + step;
            if (emission.enabled) {
                // The last window of a cycle is widened so that a burst exactly at the duration
                // still fires; FireBursts itself rejects later ones.
                FireBursts(time_, end >= duration ? duration + 1.0f : end);
                emitCarry_ += std::max(emission.rateOverTime.Evaluate(rng_.Value()), 0.0f) * step;
                int births = int(emitCarry_);
                // The fraction waits for later steps: at 10 a second and steps of 0.016, six steps
                // gather 0.96 and the seventh reaches 1.12, giving one birth and leaving 0.12.
                // Births refused at the maximum are not carried over.
                emitCarry_ -= float(births);
                Emit(births);
            }
            remaining -= step;
            time_ = end;
            if (time_ >= duration) {
                if (main.looping) {
                    time_ = 0.0f;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }
    // A finished system counts as playing until its last particle dies.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Calls Advance directly, so it steps a paused system too and does not apply simulationSpeed.
void ParticleSystem::Simulate(float t) { Advance(t); }

void ParticleSystem::StepAll() {
    std::vector<ParticleSystem*>& systems = World::current().Module<ParticleWorld>().stepping;
    LiveSystems::CopyTo(systems);
    for (ParticleSystem* p : systems)
        if (!p->paused_) p->Advance(Time::deltaTime() * p->main.simulationSpeed);
}

void ParticleSystem::OnEngineEnable() {
    LiveSystems::Add(this);
    World& world = World::current();
    // Hooked once per world: a second hook would advance every system twice a frame.
    if (bool& hooked = world.Module<ParticleWorld>().hooked; !hooked) {
        hooked = true;
        // After LateUpdate, before the cameras (order 0) draw.
        world.AddPhaseHook(FramePhase::Render, -10, StepAll);
    }
    // Starts this system alone; others below it follow their own playOnAwake.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnEngineDisable() {
    LiveSystems::Remove(this);
    // Clearing the particles makes the next Play restart with a fresh seed and no carried birth.
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

// StepAll works through raw pointers, so a destroyed system must be out of the list.
void ParticleSystem::OnEngineDestroy() { LiveSystems::Remove(this); }

}  // namespace engine
