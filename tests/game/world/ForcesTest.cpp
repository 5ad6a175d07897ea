// The small force components on real bodies, stepped one physics step per
// frame: the oscillation's phases, the speed brake, the push back into view,
// scaled gravity and the push of a trigger.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldObjectsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/world/ContactImpulse.h"
#include "game/world/GravityScale.h"
#include "game/world/OscillatingForce.h"
#include "game/world/OutOfViewPush.h"
#include "game/world/VelocityLimiter.h"

namespace world_test {
namespace {

constexpr float kStep = 0.02f;

class ForcesTest : public WorldObjectsTest {
protected:
    Rigidbody* Floating(Vector3 at, float mass = 1) {
        GameObject* go = Crate(at);
        auto* body = go->GetComponent<Rigidbody>();
        body->set_mass(mass);
        return body;
    }
    void Steps(int n) { Frames(n, kStep); }
};

TEST_F(ForcesTest, AnOscillationSwellsFromHalfToFullToNothing) {
    auto* force = GameObject::Create("Swing")->AddComponent<game::OscillatingForce>();
    force->direction = {0, 2, 0};
    force->strength = 3;
    struct Case {
        float time;
        float y;
    };
    // Full force is 2 x 3 = 6, and the three times fit (1 + sin t) / 2 of it: a half at 0, all at
    // a quarter turn, nothing at three quarters.
    const Case cases[] = {{0, 3}, {Mathf::PI / 2, 6}, {Mathf::PI * 1.5f, 0}};
    for (const Case& c : cases) EXPECT_NEAR(force->ForceAt(c.time).y, c.y, 1e-5) << c.time;
}

TEST_F(ForcesTest, TheLimiterBrakesOnlyTheExcessSpeed) {
    struct Case {
        const char* name;
        bool horizontalOnly;
        Vector3 velocity;
        Vector3 force;
    };
    // The force is the excess over 5, against the motion: -7 gives +2, and 8 up gives -3. In the
    // second row the 9 along y does not count, and in the last the speed is about 4.24.
    const Case cases[] = {
        {"along x at -7 over 5", true, {-7, 0, 0}, {2, 0, 0}},
        {"along x below the threshold", true, {4, 9, 0}, {0, 0, 0}},
        {"in all directions, 8 up over 5", false, {0, 8, 0}, {0, -3, 0}},
        {"in all directions below the threshold", false, {3, 3, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = Floating({0, 0, 0});
        auto* limiter = body->gameObject()->AddComponent<game::VelocityLimiter>();
        limiter->speedThreshold = 5;
        limiter->horizontalOnly = c.horizontalOnly;
        Steps(1);
        // Set after a first step at rest, so that the next step alone is measured.
        body->set_velocity(c.velocity);
        Steps(1);
        // A force of one step on a body of mass 1.
        const Vector3 change = (body->velocity() - c.velocity) / kStep;
        EXPECT_NEAR((change - c.force).magnitude(), 0, 0.02f);
        Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(ForcesTest, ABodyOutOfViewIsPushedBackByHowFarItIsOut) {
    // The view is 13.33 x 10 around the origin; shrunk by 2 its left edge is
    // at -4.67, so a body at -7.67 is 3 out.
    const float left = -5 * 1024.0f / 768.0f + 2;
    Rigidbody* out = Floating({left - 3, 0, 0});
    out->gameObject()->AddComponent<game::OutOfViewPush>();
    Rigidbody* inside = Floating({0, 1, 0});
    inside->gameObject()->AddComponent<game::OutOfViewPush>();
    Steps(1);
    Steps(1);
    // Three units out x 100 x 0.02 is a force of 6, or 0.12 of speed per step on a mass of 1; the
    // two steps make 0.24.
    EXPECT_NEAR(out->velocity().x, 2 * 3 * kStep * 100 * kStep, 0.01f);
    // Compared exactly, since a body in view must get no force at all, not merely a small one.
    EXPECT_EQ(inside->velocity(), Vector3::zero());
}

TEST_F(ForcesTest, ScaledGravityAddsAForceThatTheMassDivides) {
    Rigidbody* body = Floating({0, 0, 0}, 2);
    body->set_useGravity(true);
    body->set_constraints(RigidbodyConstraints::FreezeRotation);
    body->gameObject()->AddComponent<game::GravityScale>()->factor = 1;
    Steps(50);
    // Fifty steps are one second. Gravity itself gives g regardless of mass, and the extra force
    // of 1 x g on a mass of 2 adds half of it, hence 1.5.
    EXPECT_NEAR(body->velocity().y, Physics::gravity().y * 1.5f, 0.05f);
}

TEST_F(ForcesTest, ABodyEnteringTheTriggerIsPushedOnce) {
    GameObject* pad = GameObject::Create("Pad");
    pad->AddComponent<BoxCollider>()->set_isTrigger(true);
    auto* push = pad->AddComponent<game::ContactImpulse>();
    push->direction = {0, 1, 0};
    push->strength = 50;
    Rigidbody* body = Floating({-3, 0, 0});
    // At 10 units a second the body covers 6 units in the 30 steps, right through the pad. It
    // overlaps the pad for several steps, so a push in each would give far more than the 50 x 0.02
    // = 1 expected.
    body->set_velocity({10, 0, 0});
    Steps(30);
    EXPECT_NEAR(body->velocity().y, 50 * kStep, 0.01f) << "a force of 50 for one step";
}

}  // namespace
}  // namespace world_test
