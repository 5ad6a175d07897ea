/*
 * Drives ParticleSystem through its public interface and checks emission counts, seeding, play
 * state, shapes, gravity and the separation of Worlds. Apart from the play-on-awake test, the
 * tests take their system from MakeSystem, which leaves it stopped, empty and with no emission
 * rate, so particles come from what the test then configures or emits. Tables of cases build a
 * fresh World per case, while the other tests use the fixture's own World and its Frames. Time
 * moves in steps of kStep, which lets expected counts and lifetimes be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Exact binary fractions, so that emission counts are free of rounding.
constexpr float kStep = 0.125f;

class ParticleSystemTest : public testing_support::WorldTest {
protected:
    // A stopped, empty system with a fixed seed; long-lived particles.
    static ParticleSystem* MakeSystem(uint32_t seed = 1234) {
        // The new component is already playing here, since play on awake is the default. Stopping
        // with StopEmittingAndClear ends that, and the seed set afterwards takes hold at the next
        // start.
        auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->useAutoRandomSeed = false;
        ps->randomSeed = seed;
        // The longest run in these tests is 3 seconds, so no particle dies unless a test shortens
        // this lifetime, and a count equals what was emitted.
        ps->main.startLifetime = MinMaxCurve(100.0f);
        ps->emission.rateOverTime = MinMaxCurve(0.0f);
        return ps;
    }

    // Compares floats by bit pattern, not by value, so a difference in the last bit counts and 0.0
    // differs from -0.0. The tenth slot holds a constant 0 and matches on both sides.
    static bool SameBits(const ParticleSystem::Particle& a, const ParticleSystem::Particle& b) {
        auto bits = [](const ParticleSystem::Particle& p) {
            float f[10] = {p.position.x, p.position.y,    p.position.z,        p.velocity.x, p.velocity.y,
                           p.velocity.z, p.startLifetime, p.remainingLifetime, p.startSize,  0};
            return std::vector<uint32_t>(reinterpret_cast<uint32_t*>(f), reinterpret_cast<uint32_t*>(f) + 10);
        };
        return bits(a) == bits(b) && a.startColor == b.startColor && a.randomSeed == b.randomSeed;
    }
};

// Each shape runs twice with seed 1234 and once with 99. The first two runs must agree bit for
// bit, the third must differ somewhere. Lifetime, speed, size, colour, rate and burst count are
// all ranges, so each of them depends on random draws.
TEST_F(ParticleSystemTest, AFixedSeedEmitsTheSameParticlesEveryRun) {
    struct Case {
        const char* name;
        ParticleSystemShapeType shape;
        ParticleSystemSimulationSpace space;
    };
    const Case cases[] = {
        {"cone", ParticleSystemShapeType::Cone, ParticleSystemSimulationSpace::Local},
        {"sphere", ParticleSystemShapeType::Sphere, ParticleSystemSimulationSpace::Local},
        {"hemisphere", ParticleSystemShapeType::Hemisphere, ParticleSystemSimulationSpace::World},
        {"box", ParticleSystemShapeType::Box, ParticleSystemSimulationSpace::World},
        {"circle", ParticleSystemShapeType::Circle, ParticleSystemSimulationSpace::Local},
    };
    auto run = [](const Case& c, uint32_t seed) {
        World fresh;
        // The world's generator must not matter.
        Random::InitState(int(seed) + 7);
        ParticleSystem* ps = MakeSystem(seed);
        ps->transform()->set_position({1, 2, 3});
        ps->shape.shapeType = c.shape;
        ps->main.simulationSpace = c.space;
        ps->main.startLifetime = MinMaxCurve(1.0f, 3.0f);
        ps->main.startSpeed = MinMaxCurve(0.5f, 4.0f);
        ps->main.startSize = MinMaxCurve(0.1f, 0.4f);
        ps->main.startColor = MinMaxGradient(Color::red(), Color::blue());
        ps->main.gravityModifier = 0.5f;
        ps->emission.rateOverTime = MinMaxCurve(20.0f, 40.0f);
        // Starts at 0.25 s with 5 to 15 particles, for 2 cycles 0.5 s apart, with a probability of
        // 0.75.
        ps->emission.bursts = {{0.25f, MinMaxCurve(5.0f, 15.0f), 2, 0.5f, 0.75f}};
        ps->Play();
        // 24 steps of 0.125 s make 3 s. Lifetimes lie between 1 and 3 s, so particles can die
        // during the run and the comparison covers removal as well as emission.
        fresh.Run(24, kStep);
        // The deduced return type is a value, so the caller gets a copy that outlives the World
        // destroyed here.
        return ps->particles();
    };
    for (const Case& c : cases) {
        auto first = run(c, 1234), second = run(c, 1234), other = run(c, 99);
        ASSERT_FALSE(first.empty()) << c.name;
        ASSERT_EQ(first.size(), second.size()) << c.name;
        for (size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(SameBits(first[i], second[i])) << c.name << " #" << i;
        // Unequal counts settle the question and also keep the loop below from running, which
        // would otherwise index past the end of a shorter list.
        bool differs = first.size() != other.size();
        for (size_t i = 0; !differs && i < first.size(); ++i) differs = !SameBits(first[i], other[i]);
        EXPECT_TRUE(differs) << c.name << ": another seed gives other particles";
    }
}

// The reference shows what seed 42 gives. The second system starts with 7 and is handed 42 in
// mid-play: its next ten particles must not match the reference, but those after a stop and a new
// Play must.
TEST_F(ParticleSystemTest, ASeedChangedWhilePlayingShowsFromTheNextStart) {
    auto emitTen = [](ParticleSystem* ps) {
        ps->Emit(10);
        return ps->particles();
    };
    ParticleSystem* reference = MakeSystem(42);
    reference->Play();
    auto expected = emitTen(reference);

    ParticleSystem* ps = MakeSystem(7);
    ps->Play();
    ps->randomSeed = 42;
    auto before = emitTen(ps);
    // The clear is needed because emitTen returns all live particles; the ten from before would
    // otherwise be counted in the new list.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->Play();
    auto after = emitTen(ps);
    ASSERT_EQ(after.size(), expected.size());
    EXPECT_FALSE(SameBits(before[0], expected[0])) << "the running sequence is kept";
    for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(SameBits(after[i], expected[i])) << "#" << i;
}

TEST_F(ParticleSystemTest, EmissionCountsRateBurstsCyclesAndTheCap) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        int maxParticles;
        int frames;
        int expected;
    };
    const ParticleBurst thirty{0.0f, MinMaxCurve(30.0f), 1, 0.01f, 1.0f};
    // One frame is 0.125 s. Rate 8 over 8 frames gives 8 * 1 s = 8. Three cycles fire at 0, 0.25
    // and 0.5 s, all within 5 frames (0.625 s), giving 30. A burst due at 1.0 s has not fired
    // after 8 frames, though the clock then stands at exactly 1.0. Twelve frames (1.5 s) enter a
    // second 1 s cycle, so a looping burst gives 60 and a single cycle 30. The cap cuts 30 + 8
    // down to 20.
    const Case cases[] = {
        {"rate only", 8, {}, 5, true, 1000, 8, 8},
        {"a burst at the start", 0, {thirty}, 5, true, 1000, 1, 30},
        {"a burst of three cycles", 0, {{0.0f, MinMaxCurve(10.0f), 3, 0.25f, 1.0f}}, 5, true, 1000, 5, 30},
        {"a burst not reached yet", 0, {{1.0f, MinMaxCurve(10.0f), 1, 0.01f, 1.0f}}, 5, true, 1000, 8, 0},
        {"a burst never fires with no chance", 0, {{0.0f, MinMaxCurve(10.0f), 1, 0.01f, 0.0f}}, 5, true, 1000, 4, 0},
        {"looping bursts again each cycle", 0, {thirty}, 1, true, 1000, 12, 60},
        {"a single cycle bursts once", 0, {thirty}, 1, false, 1000, 12, 30},
        {"rate stops after a single cycle", 8, {}, 1, false, 1000, 16, 8},
        {"the cap", 8, {thirty}, 5, true, 20, 8, 20},
    };
    for (const Case& c : cases) {
        // Made before MakeSystem, so that the system is created in this World and Run steps it.
        World fresh;
        ParticleSystem* ps = MakeSystem();
        ps->emission.rateOverTime = MinMaxCurve(c.rate);
        ps->emission.bursts = c.bursts;
        ps->main.duration = c.duration;
        ps->main.looping = c.looping;
        ps->main.maxParticles = c.maxParticles;
        ps->Play();
        fresh.Run(c.frames, kStep);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.name;
    }
}

// Takes one system through its states in sequence, so each block depends on the state the previous
// one left.
TEST_F(ParticleSystemTest, PlayStopClearAndTheEndOfASingleCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->main.looping = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = MinMaxCurve(0.25f);
    ps->emission.rateOverTime = MinMaxCurve(16.0f);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Four frames use up the 0.5 s duration and end emission. Particles born late in the cycle
    // still have part of their 0.25 s left, which keeps isPlaying true.
    Frames(4, kStep);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting()) << "the cycle is over";
    EXPECT_GT(ps->particleCount(), 0);
    // Two more frames add 0.25 s, a whole lifetime, so even the youngest particle has expired.
    Frames(2, kStep);
    EXPECT_FALSE(ps->isPlaying()) << "the last particle is gone";
    EXPECT_TRUE(ps->isStopped());

    ps->main.looping = true;
    ps->Play();
    Frames(2, kStep);
    int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    // Without arguments, Stop only ends emission: isPlaying turns false at once, but isStopped
    // waits for the live particles to die.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped()) << "live particles finish";
    EXPECT_EQ(ps->particleCount(), alive);
    Frames(2, kStep);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Frames(2, kStep);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "clearing does not stop";
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5) << "Emit works while stopped";
    // Four frames are 0.5 s, twice the lifetime, so particles that aged during the pause would be
    // gone.
    ps->Pause();
    Frames(4, kStep);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, 0.25f) << "paused particles do not age";
    EXPECT_TRUE(ps->isPaused());
    ps->Simulate(kStep);
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, 0.25f - kStep) << "Simulate steps a paused system";
    // With emission off, Play adds nothing, and the 0.125 s left to the five particles runs out in
    // one frame.
    ps->emission.enabled = false;
    ps->Play();
    EXPECT_FALSE(ps->isPaused());
    Frames(1, kStep);
    EXPECT_EQ(ps->particleCount(), 0) << "resumed, the particles run out";
}

// MakeSystem is not used because it stops the system, and this test needs the state a new
// component starts in. Play and Stop reach child systems by default; Play(false) does not.
TEST_F(ParticleSystemTest, PlayOnAwakeChildrenAndTheSeedWhilePlaying) {
    auto* parent = GameObject::Create("Parent")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(parent->isPlaying()) << "plays on awake";
    EXPECT_NE(parent->GetComponent<ParticleSystemRenderer>(), nullptr) << "brings its renderer";
    GameObject* childObject = GameObject::Create("Child");
    childObject->transform()->SetParent(parent->transform());
    auto* child = childObject->AddComponent<ParticleSystem>();

    parent->Stop();
    EXPECT_FALSE(child->isPlaying()) << "stopped with its parent";
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying()) << "without children";
    parent->Play();
    EXPECT_TRUE(child->isPlaying());

    // Lets the default settings emit, so that deactivating has particles to clear.
    Frames(2, kStep);
    ASSERT_GT(parent->particleCount(), 0);
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(parent->particleCount(), 0) << "deactivating clears";
    EXPECT_FALSE(child->isPlaying());
    parent->gameObject()->SetActive(true);
    EXPECT_TRUE(parent->isPlaying()) << "plays on awake again";

    auto* quiet = GameObject::Create("Quiet");
    // Adding the component to an inactive object delays its awakening, which leaves room to turn
    // playOnAwake off first.
    quiet->SetActive(false);
    auto* off = quiet->AddComponent<ParticleSystem>();
    off->main.playOnAwake = false;
    quiet->SetActive(true);
    EXPECT_FALSE(off->isPlaying());
}

// No time passes after Emit, so each particle is still at its birth position, and with a start
// speed of 1 its velocity is its unit direction. The object stands at x = 5, yet the checks are
// centred on 0 because positions are reported in local space.
TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheirParticles) {
    struct Case {
        const char* name;
        ParticleSystemShapeType shape;
        float angle, radius, thickness;
        Vector3 scale;
        // Checks one particle's local position and unit direction.
        bool (*holds)(const Vector3& position, const Vector3& direction);
    };
    const Case cases[] = {
        {"a cone of no angle and no radius fires along +z", ParticleSystemShapeType::Cone, 0, 0, 1, Vector3::one(),
         [](const Vector3& p, const Vector3& d) {
             return p.magnitude() < 1e-6f && Vector3::Distance(d, {0, 0, 1}) < 1e-5f;
         }},
        {"a cone of 30 degrees stays inside its angle", ParticleSystemShapeType::Cone, 30, 1, 1, Vector3::one(),
         [](const Vector3& p, const Vector3& d) {
             // 0.5236 is 30 degrees in radians, so a unit direction inside the cone has z of at
             // least cos 30, about 0.866. Births lie on the flat disc at z = 0.
             return p.z == 0 && p.magnitude() <= 1.0001f && d.z >= std::cos(0.5236f) - 1e-5f;
         }},
        {"a sphere's rim", ParticleSystemShapeType::Sphere, 0, 2, 0, Vector3::one(),
         [](const Vector3& p, const Vector3& d) {
             return std::abs(p.magnitude() - 2) < 1e-4f && Vector3::Distance(p.normalized(), d) < 1e-4f;
         }},
        {"a hemisphere faces +z", ParticleSystemShapeType::Hemisphere, 0, 1, 1, Vector3::one(),
         [](const Vector3& p, const Vector3& d) { return p.z >= 0 && d.z >= 0 && p.magnitude() <= 1.0001f; }},
        {"a box keeps inside its size", ParticleSystemShapeType::Box, 0, 0, 1, Vector3(2, 4, 6),
         [](const Vector3& p, const Vector3& d) {
             // The scale is the full size: 2 by 4 by 6 leaves 1, 2 and 3 on either side of the
             // centre.
             return std::abs(p.x) <= 1 && std::abs(p.y) <= 2 && std::abs(p.z) <= 3 && d == Vector3(0, 0, 1);
         }},
        {"a circle's rim in the xy plane, outward", ParticleSystemShapeType::Circle, 0, 3, 0, Vector3::one(),
         [](const Vector3& p, const Vector3& d) {
             return p.z == 0 && std::abs(p.magnitude() - 3) < 1e-4f && Vector3::Distance(p.normalized(), d) < 1e-4f;
         }},
    };
    for (const Case& c : cases) {
        World fresh;
        ParticleSystem* ps = MakeSystem();
        ps->transform()->set_position({5, 0, 0});
        ps->main.startSpeed = MinMaxCurve(1.0f);
        ps->shape.shapeType = c.shape;
        ps->shape.angle = c.angle;
        ps->shape.radius = c.radius;
        ps->shape.radiusThickness = c.thickness;
        ps->shape.scale = c.scale;
        ps->Emit(50);
        ASSERT_EQ(ps->particleCount(), 50) << c.name;
        for (const auto& p : ps->particles())
            EXPECT_TRUE(c.holds(p.position, p.velocity))
                << c.name << ": at " << p.position.x << "," << p.position.y << "," << p.position.z;
    }
}

TEST_F(ParticleSystemTest, GravityAndSimulationSpace) {
    struct Case {
        const char* name;
        ParticleSystemSimulationSpace space;
        // Where the particle is reported after its object moved by +10 x.
        float expectedX;
    };
    const Case cases[] = {
        {"local space moves with the object", ParticleSystemSimulationSpace::Local, 0},
        {"world space stays where it was born", ParticleSystemSimulationSpace::World, 1},
    };
    for (const Case& c : cases) {
        World fresh;
        ParticleSystem* ps = MakeSystem();
        ps->transform()->set_position({1, 0, 0});
        // Without a shape the particle is born exactly at the object, so x is exactly 0 in local
        // space and 1 in world space.
        ps->shape.enabled = false;
        ps->main.startSpeed = MinMaxCurve(0.0f);
        ps->main.gravityModifier = 2.0f;
        ps->main.simulationSpace = c.space;
        ps->Emit(1);
        ps->transform()->set_position({11, 0, 0});
        // Eight frames make 1 s: the velocity gained is gravity times the modifier 2, and 100 - 1
        // = 99 s of life remain.
        fresh.Run(8, kStep);
        const auto& p = ps->particles().at(0);
        EXPECT_NEAR(p.velocity.y, Physics::gravity().y * 2.0f, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(p.position.x, c.expectedX) << c.name;
        EXPECT_FLOAT_EQ(p.remainingLifetime, 99.0f) << c.name;
    }
}

TEST_F(ParticleSystemTest, AWorldMadeInsideAnotherLeavesTheOuterOneSteppingOncePerFrame) {
    ParticleSystem* outer = MakeSystem();
    outer->Emit(1);
    {
        World inner;
        MakeSystem()->Emit(1);
        inner.Step(kStep);
    }
    // Switching the object off and on clears its particle and takes the system through disabling
    // and enabling after another World has come and gone. If it were then stepped twice in a
    // frame, the new particle would show 99.75 s in place of 99.875.
    outer->gameObject()->SetActive(false);
    outer->gameObject()->SetActive(true);
    outer->Emit(1);
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(outer->particles().at(0).remainingLifetime, 100.0f - kStep);
}

}  // namespace

namespace {

// The result is the smaller of the buffer's size and the live count: 3 of 5 fit the first buffer,
// and the second has room for 8 but gets 5.
TEST_F(ParticleSystemTest, GetParticlesCopiesAsManyLiveParticlesAsFit) {
    ParticleSystem* ps = MakeSystem();
    ps->Emit(5);
    std::vector<ParticleSystem::Particle> few(3), many(8);
    EXPECT_EQ(ps->GetParticles(few), 3);
    EXPECT_EQ(few[2].position, ps->particles()[2].position);
    EXPECT_EQ(ps->GetParticles(many), 5);
    EXPECT_EQ(ps->GetParticles({}), 0);
}

}  // namespace
