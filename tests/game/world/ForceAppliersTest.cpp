// The force and torque appliers and their groups on real bodies: the forms
// of a push, a timed push, one strength for every member of a group call and
// the mode a group leaves behind, and the turns of torque members.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "WorldObjectsFixture.h"
#include "engine/core/Event.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "game/world/ContinuousForceAtPoint.h"
#include "game/world/ForceApplier.h"
#include "game/world/ForceGroup.h"
#include "game/world/TimedForce.h"

namespace world_test {

// The scene event of the trigger test; the applier looks it up under its registered name "pushed".
class ForceTriggerSource : public engine::MonoBehaviour {
    ENGINE_OBJECT(ForceTriggerSource, engine::MonoBehaviour)
public:
    engine::Event<> pushed;
};
ENGINE_REGISTER(ForceTriggerSource) { type.Field("pushed", &ForceTriggerSource::pushed); }

namespace {

// One frame is one physics step, so a force F applied in one frame changes the speed by F x 0.02 /
// mass.
constexpr float kStep = 0.02f;

class ForceAppliersTest : public WorldObjectsTest {
protected:
    Rigidbody* Floating(Vector3 at, float mass = 1) {
        auto* body = Crate(at)->GetComponent<Rigidbody>();
        body->set_mass(mass);
        return body;
    }
    // Adds a T to the body with the given push. The mode is left alone, so a test that needs a
    // certain one sets it afterwards.
    template <class T>
    T* Applier(Rigidbody* body, Vector3 direction, float strength) {
        auto* applier = body->gameObject()->AddComponent<T>();
        applier->direction = direction;
        applier->strength = strength;
        return applier;
    }
    void Steps(int n) { Frames(n, kStep); }
};

TEST_F(ForceAppliersTest, AppliersBringTheirBody) {
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<game::ForceApplier>();
    EXPECT_NE(plain->GetComponent<Rigidbody>(), nullptr);
    GameObject* timed = GameObject::Create("Timed");
    timed->AddComponent<game::TimedForce>();
    EXPECT_NE(timed->GetComponent<Rigidbody>(), nullptr) << "as its base does";
}

TEST_F(ForceAppliersTest, AContinuousForceIsAForcePerSecond) {
    Rigidbody* body = Floating({0, 0, 0}, 2);
    // The strength is multiplied by the step before it acts as a force: 50 x 0.02 = 1, which on a
    // mass of 2 gives 0.1 after 0.2 s. Without that factor it would be 5.
    Applier<game::ContinuousForceAtPoint>(body, {1, 0, 0}, 50);
    Steps(10);
    // 50 x 0.02 per step on a mass of 2, for 10 steps of 0.02.
    EXPECT_NEAR(body->velocity().x, 50 * kStep / 2 * kStep * 10, 1e-3);
}

TEST_F(ForceAppliersTest, EveryFormOfAPushScalesDirectionByStrength) {
    struct Case {
        const char* name;
        void (*push)(game::ForceApplier&);
        Vector3 impulse;
    };
    // Direction (1, 2, 0) times strength 3 is (3, 6, 0), and a scale of 2 doubles it. The planar
    // form uses neither: (-1, 0.5) x 4 is (-4, 2).
    const Case cases[] = {
        {"at the object", [](game::ForceApplier& f) { f.Apply(); }, {3, 6, 0}},
        {"at a point", [](game::ForceApplier& f) { f.ApplyAt(f.transform()->position()); }, {3, 6, 0}},
        {"at a pointer",
         [](game::ForceApplier& f) {
             f.ApplyAtPointer({0, f.transform()->position()});
         },
         {3, 6, 0}},
        {"scaled", [](game::ForceApplier& f) { f.ApplyAtScaled(f.transform()->position(), 2); }, {6, 12, 0}},
        {"planar, whatever the direction", [](game::ForceApplier& f) { f.ApplyPlanar(-1, 0.5f, 4); }, {-4, 2, 0}},
        {"after the strength was set",
         [](game::ForceApplier& f) {
             f.set_Strength(1);
             f.Apply();
         },
         {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = Floating({0, 0, 0});
        auto* applier = Applier<game::ForceApplier>(body, {1, 2, 0}, 3);
        // An impulse on a mass of 1 equals the change of speed, whatever the step length, so the
        // velocity can be compared with the table directly.
        applier->mode = ForceMode::Impulse;
        Steps(1);
        c.push(*applier);
        Steps(1);
        EXPECT_NEAR((body->velocity() - c.impulse).magnitude(), 0, 1e-3);
        // The field keeps plain direction times strength even after a scaled or planar push. The
        // strength is read back from the applier because one row changes it.
        EXPECT_EQ(applier->force, Vector3(1, 2, 0) * applier->strength);
        Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(ForceAppliersTest, TheSceneEventPushesAtTheObject) {
    auto* source = GameObject::Create("Source")->AddComponent<ForceTriggerSource>();
    Rigidbody* body = Floating({0, 0, 0});
    auto* applier = Applier<game::ForceApplier>(body, {0, 1, 0}, 2);
    applier->mode = ForceMode::VelocityChange;
    applier->trigger.target = Ref(source);
    applier->trigger.memberName = "pushed";
    Steps(1);
    source->pushed.Invoke();
    // Two events before a single step add up: 2 + 2 = 4.
    source->pushed.Invoke();
    Steps(1);
    EXPECT_NEAR(body->velocity().y, 4, 1e-3);
}

TEST_F(ForceAppliersTest, ATimedForcePushesOnceAFrameForItsDuration) {
    // Frames of 1/32 s in a duration of 4/32 s: 4 pushes, exactly.
    constexpr float kFrame = 1.0f / 32;
    Rigidbody* body = Floating({0, 0, 0});
    auto* timed = Applier<game::TimedForce>(body, {1, 0, 0}, 0.5f);
    timed->mode = ForceMode::VelocityChange;
    // Fractions of a power of two add up without rounding, so the count cannot slip to 3 or 5
    // pushes: 4 x 0.5 = 2.
    timed->duration = 4 * kFrame;
    Frames(3, kFrame);
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "idle until started";
    timed->StartApplying();
    Frames(10, kFrame);
    EXPECT_NEAR(body->velocity().x, 2, 1e-4);
    // -1 marks the idle state, in which further frames push nothing; six of the ten frames above
    // already ran in it.
    EXPECT_EQ(timed->timer, -1);
    EXPECT_FALSE(timed->IsApplying());
    timed->StartApplying();
    Frames(10, kFrame);
    EXPECT_NEAR(body->velocity().x, 4, 1e-4) << "started again";
}

// A group of three appliers on bodies of mass 1, 2 and 4, with an empty reference among them.
// Equal impulses give unequal speeds here, so a push that ignored the mass would show.
class ForceGroupTest : public ForceAppliersTest {
protected:
    ForceGroupTest() {
        group = GameObject::Create("Group")->AddComponent<game::ForceGroup>();
        for (int i = 0; i < 3; ++i) {
            // In rows, so that they never meet.
            bodies[i] = Floating({0, float(i) * 2 - 2, 0}, float(1 << i));
            group->members.push_back(Ref(Applier<game::ForceApplier>(bodies[i], {1, 0, 0}, 1)));
        }
        // An empty entry after the first member: group calls have to skip it, and from here on the
        // indices in members no longer match those in bodies.
        group->members.insert(group->members.begin() + 1, Ref<game::ForceApplier>());
        group->minStrength = 1;
        group->maxStrength = 5;
        group->overrideMode = true;
        Steps(1);
    }
    // The impulse each member received since `before`.
    std::array<float, 3> Impulses(const std::array<float, 3>& before = {}) const {
        std::array<float, 3> out{};
        // Speed times mass gives the impulse: 5 reaches the three bodies as speeds of 5, 2.5 and
        // 1.25. `before` has to be a total since the start, as a call without an argument returns
        // it.
        for (int i = 0; i < 3; ++i) out[i] = bodies[i]->velocity().x * bodies[i]->mass() - before[i];
        return out;
    }
    game::ForceGroup* group;
    std::array<Rigidbody*, 3> bodies{};
};

TEST_F(ForceGroupTest, ARandomPushGivesEveryMemberTheSameStrengthAsAnImpulse) {
    // A fixed seed makes the draw the same on every run.
    engine::Random::InitState(7);
    group->ApplyRandom(Vector3::zero());
    Steps(1);
    const auto impulses = Impulses();
    EXPECT_GE(impulses[0], 1 - 1e-4);
    EXPECT_LE(impulses[0], 5 + 1e-4);
    for (float s : impulses) EXPECT_NEAR(s, impulses[0], 1e-3) << "one draw for all";
    for (const auto& m : group->members) {
        if (m) {
            EXPECT_EQ(m->mode, ForceMode::Impulse);
        }
    }
}

TEST_F(ForceGroupTest, ACoinFlipPushesWithOneEndOfTheRange) {
    engine::Random::InitState(3);
    std::array<float, 3> before{};
    int low = 0, high = 0;
    for (int i = 0; i < 20; ++i) {
        group->ApplyCoinFlip(Vector3::zero());
        Steps(1);
        const auto impulses = Impulses(before);
        // Updated only after the difference was taken, and with the total, so that each turn sees
        // its own push alone.
        before = Impulses();
        for (float s : impulses) EXPECT_NEAR(s, impulses[0], 1e-3);
        (std::abs(impulses[0] - 1) < 1e-3 ? low : high) += 1;
        EXPECT_TRUE(std::abs(impulses[0] - 1) < 1e-3 || std::abs(impulses[0] - 5) < 1e-3) << impulses[0];
    }
    // Twenty flips from a fixed seed must have hit both ends, so neither branch goes untested.
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

TEST_F(ForceGroupTest, TheWindPushesFlatScaledByTheGroupAndLeavesTheMembersOnForce) {
    // Leaves the members on Impulse first, so that the check for Force below proves that the wind
    // call changed the mode.
    group->ApplyRandom(Vector3::zero());
    Steps(1);
    const auto before = Impulses();
    group->groupFactor = 2;
    // A force of (1, 0, 0) x 2 x 1.5 for one step.
    group->ApplyToAll({1, 0, 0}, 1.5f);
    Steps(1);
    // 1 x 2 x 1.5 is a force of 3, which gives each body an impulse of 3 x 0.02 = 0.06, whatever
    // its mass.
    for (float s : Impulses(before)) EXPECT_NEAR(s, 3 * kStep, 1e-4);
    for (const auto& m : group->members) {
        if (m) {
            EXPECT_EQ(m->mode, ForceMode::Force) << "the mode stays until the next group call";
        }
    }
}

}  // namespace
}  // namespace world_test
