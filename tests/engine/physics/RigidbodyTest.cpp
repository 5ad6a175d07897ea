/*
 * Builds small scenes of boxes and balls, advances them by a known number of fixed steps of 0.02
 * s, and compares positions, velocities and sleep state with values worked out by hand. Forces are
 * added before Steps because they reach the velocity when a step runs, while a few checks read
 * back straight away to show that a call acts at once. Tests with a case table make a new body per
 * row and then destroy it or use a new world, so rows do not disturb one another. The last test
 * runs a pile twice and compares the results exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnAStaticBox) {
    Floor();
    Rigidbody* box = DynamicBox("Box", {0, 5, 0});
    Steps(1);
    EXPECT_NEAR(box->velocity().y, -9.81f * 0.02f, 1e-4f);
    // The body has already dropped after one step, so the new velocity is worked out first and
    // then used to move it. The other order would leave it at exactly 5 here.
    EXPECT_LT(box->transform()->position().y, 5.0f);
    Steps(200);
    // A unit box rests with its centre 0.5 above the floor's top at y = 0. Falling 4.5 m takes
    // about 0.96 s, or 48 steps, so 200 steps leave time to settle.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsEachDefines) {
    struct Case {
        const char* name;
        ForceMode mode;
        bool torque;
        float expected;  // along x after one step of 0.02 s, mass 2
    };
    // A unit sphere of mass 2 has inertia 2/5 m r^2 = 0.2 about each axis.
    const Case cases[] = {
        {"Force", ForceMode::Force, false, 10.0f / 2 * 0.02f},
        {"Acceleration", ForceMode::Acceleration, false, 10.0f * 0.02f},
        {"Impulse", ForceMode::Impulse, false, 10.0f / 2},
        {"VelocityChange", ForceMode::VelocityChange, false, 10.0f},
        {"Torque Force", ForceMode::Force, true, 10.0f / 0.2f * 0.02f},
        {"Torque Acceleration", ForceMode::Acceleration, true, 10.0f * 0.02f},
        {"Torque Impulse", ForceMode::Impulse, true, 10.0f / 0.2f},
        {"Torque VelocityChange", ForceMode::VelocityChange, true, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = Ball(c.name, {0, 10, 0}, 0.5f);
        body->set_mass(2);
        body->set_useGravity(false);
        body->set_angularDrag(0);
        // The torque impulse case reaches 10 / 0.2 = 50 rad/s, which the default limit of 7 would
        // cut. Angular drag is zeroed for the same reason: it would lower the spin below the
        // table's value.
        body->set_maxAngularVelocity(1000);
        if (c.torque)
            body->AddTorque({10, 0, 0}, c.mode);
        else
            body->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        Vector3 v = c.torque ? body->angularVelocity() : body->velocity();
        // The tolerance scales with the expected value, which runs from 0.1 for Force to 50 for
        // Torque Impulse.
        EXPECT_NEAR(v.x, c.expected, c.expected * 1e-3f);
        EXPECT_NEAR(v.y, 0, 1e-5f);
        // Forces act for one step only.
        Steps(1);
        // A force that stayed in place would show here: the Force case would read 0.2 instead of
        // 0.1.
        v = c.torque ? body->angularVelocity() : body->velocity();
        EXPECT_NEAR(v.x, c.expected, c.expected * 1e-3f);
        // The next case puts its ball at the same point, so this one must be gone before the next
        // step or the two would collide.
        Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(RigidbodyTest, ConstraintsFreezeMotionAlongAndAboutWorldAxes) {
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        Vector3 moving;   // 1 where the position may change
        Vector3 turning;  // 1 where the angular velocity may be non-zero
    };
    using C = RigidbodyConstraints;
    // The rows cover single flags, the combined flags and a mix of one position and one rotation
    // flag, which shows that the two groups act independently.
    const Case cases[] = {
        {"None", C::None, {1, 1, 1}, {1, 1, 1}},
        {"FreezePositionX", C::FreezePositionX, {0, 1, 1}, {1, 1, 1}},
        {"FreezePositionY", C::FreezePositionY, {1, 0, 1}, {1, 1, 1}},
        {"FreezePosition", C::FreezePosition, {0, 0, 0}, {1, 1, 1}},
        {"FreezeRotationZ", C::FreezeRotationZ, {1, 1, 1}, {1, 1, 0}},
        {"FreezeRotation", C::FreezeRotation, {1, 1, 1}, {0, 0, 0}},
        {"FreezeAll", C::FreezeAll, {0, 0, 0}, {0, 0, 0}},
        {"FreezePositionZ|FreezeRotationX", C::FreezePositionZ | C::FreezeRotationX, {1, 1, 0}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = DynamicBox(c.name, {0, 10, 0});
        body->set_constraints(c.constraints);
        // Every axis gets a non-zero push and turn, so an axis that stays still does so because of
        // its flag. Gravity stays on, and the upward 4 does not cancel its pull of 9.81 on a mass
        // of 1.
        for (int i = 0; i < 5; ++i) {
            body->AddForce({3, 4, 5});
            body->AddTorque({1, 2, 3});
            Steps(1);
        }
        Vector3 moved = body->transform()->position() - Vector3(0, 10, 0);
        Vector3 w = body->angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            // Frozen axes are compared exactly, because a constraint has to remove the motion and
            // not merely reduce it to a small drift.
            if (c.moving[axis] == 0)
                EXPECT_EQ(moved[axis], 0.0f) << "axis " << axis;
            else
                EXPECT_NE(moved[axis], 0.0f) << "axis " << axis;
            if (c.turning[axis] == 0)
                EXPECT_EQ(w[axis], 0.0f) << "axis " << axis;
            else
                EXPECT_NE(w[axis], 0.0f) << "axis " << axis;
        }
        Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(RigidbodyTest, FreezeRotationIsTheThreeRotationFlags) {
    Rigidbody* body = DynamicBox("Box", {0, 10, 0});
    body->set_freezeRotation(true);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    body->set_constraints(RigidbodyConstraints::FreezeRotationX);
    // One rotation flag is not enough: the getter answers true only when the X, Y and Z rotation
    // flags are set together.
    EXPECT_FALSE(body->freezeRotation());
}

TEST_F(RigidbodyTest, DragSlowsByItsFactorPerStep) {
    Rigidbody* body = Ball("Ball", {0, 10, 0});
    body->set_useGravity(false);
    body->set_drag(2);
    body->set_velocity({10, 0, 0});
    Steps(1);
    // One step multiplies the speed by 1 - 2 * 0.02 = 0.96, giving 9.6. Exponential decay would
    // give about 9.608, which the tolerance is tight enough to tell apart.
    EXPECT_NEAR(body->velocity().x, 10 * (1 - 2 * 0.02f), 1e-3f);
}

TEST_F(RigidbodyTest, AngularVelocityIsHeldToItsMaximum) {
    Rigidbody* body = Ball("Ball", {0, 10, 0});
    body->set_useGravity(false);
    // VelocityChange ignores inertia, so this asks for 100 rad/s directly. No maximum is set here,
    // so the 7 below is the default one.
    body->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(body->angularVelocity().magnitude(), 7.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Floor();
    Rigidbody* pusher = DynamicBox("Pusher", {-2, 0.5f, 0});
    pusher->set_isKinematic(true);
    Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0});
    Steps(10);
    for (int i = 0; i < 50; ++i) {
        // Moving 0.04 m per step for 50 steps covers 2 m, from x = -2 to 0. The facing sides start
        // 1 m apart, so contact begins after about 25 steps.
        pusher->transform()->set_position(pusher->transform()->position() + Vector3(0.04f, 0, 0));
        Steps(1);
    }
    // Gravity does not move it and contacts do not stop it.
    EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f);
    // The pusher's front face ends at x = 0.5, so a unit box pushed ahead of it has its centre
    // near 1. The bound of 0.9 leaves room for slight overlap.
    EXPECT_GT(box->transform()->position().x, 0.9f);
}

TEST_F(RigidbodyTest, MovePositionSweepsKinematicBodiesAndTeleportsDynamicOnes) {
    Rigidbody* kinematic = DynamicBox("Kinematic", {0, 10, 0});
    kinematic->set_isKinematic(true);
    Rigidbody* dynamic = DynamicBox("Dynamic", {5, 10, 0});
    // Without this, one step of gravity would add about -0.196 m/s and spoil the checks for zero
    // velocity and a height of exactly 12.
    dynamic->set_useGravity(false);
    kinematic->MovePosition({1, 10, 0});
    dynamic->MovePosition({5, 12, 0});
    // Nothing moves before the step.
    EXPECT_EQ(kinematic->transform()->position(), Vector3(0, 10, 0));
    Steps(1);
    EXPECT_NEAR(kinematic->transform()->position().x, 1.0f, 1e-5f);
    // The kinematic body covers 1 m in 0.02 s and reports 50 m/s, the speed that contacts can pass
    // on. The dynamic one jumps 2 m and gains no velocity from it.
    EXPECT_NEAR(kinematic->velocity().x, 1.0f / 0.02f, 1e-2f);
    EXPECT_NEAR(dynamic->transform()->position().y, 12.0f, 1e-5f);
    EXPECT_NEAR(dynamic->velocity().magnitude(), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ATransformMovedByCodeTeleportsItsBody) {
    Rigidbody* body = DynamicBox("Box", {0, 10, 0});
    body->set_useGravity(false);
    Steps(1);
    body->transform()->set_position({3, 4, 5});
    Steps(1);
    EXPECT_EQ(body->transform()->position(), Vector3(3, 4, 5));
    EXPECT_EQ(body->position(), Vector3(3, 4, 5));
    // Setting the position on the body shows in the transform without a step, unlike MovePosition,
    // which waits for one.
    body->set_position({-1, 2, 0});
    EXPECT_EQ(body->transform()->position(), Vector3(-1, 2, 0));
}

TEST_F(RigidbodyTest, SleepsAtRestAndWakesWhenPushed) {
    Floor();
    Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0});
    Steps(200);
    EXPECT_TRUE(box->IsSleeping());
    // Adding a force wakes the body at the call itself; no step runs between here and the check.
    box->AddForce({0, 0, 100});
    EXPECT_FALSE(box->IsSleeping());
    box->Sleep();
    EXPECT_TRUE(box->IsSleeping());
    box->WakeUp();
    EXPECT_FALSE(box->IsSleeping());
}

TEST_F(RigidbodyTest, CollidersOnChildrenJoinTheBodyAndSetItsCentreOfMass) {
    Rigidbody* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
    body->transform()->set_position({0, 10, 0});
    GameObject* left = GameObject::CreateIn(world.activeScene(), "Left", body->transform());
    left->transform()->set_localPosition({-1, 0, 0});
    auto* small = left->AddComponent<BoxCollider>();
    GameObject* right = GameObject::CreateIn(world.activeScene(), "Right", body->transform());
    right->transform()->set_localPosition({1, 0, 0});
    auto* big = right->AddComponent<BoxCollider>();
    // The size changes after the collider has joined the body, so the centre of mass has to follow
    // later shape changes: (1 * -1 + 2 * 1) / 3 = 1/3.
    big->set_size({2, 1, 1});
    EXPECT_EQ(small->attachedRigidbody(), body);
    EXPECT_EQ(big->attachedRigidbody(), body);
    // Volumes 1 and 2: the centre sits a third of the way towards the big box.
    EXPECT_NEAR(body->centerOfMass().x, 1.0f / 3.0f, 1e-5f);
    // A centre set by hand replaces the computed one until it is reset. The body stands at x = 0
    // without rotation, so local and world x agree.
    body->set_centerOfMass({0.5f, 0, 0});
    EXPECT_NEAR(body->worldCenterOfMass().x, 0.5f, 1e-5f);
    body->ResetCenterOfMass();
    EXPECT_NEAR(body->centerOfMass().x, 1.0f / 3.0f, 1e-5f);
    Steps(10);
    // The children fall with the body.
    EXPECT_LT(right->transform()->position().y, 10.0f);
    EXPECT_NEAR(right->transform()->position().x - left->transform()->position().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, CollidersTurnStaticWhenTheirBodyGoes) {
    Rigidbody* body = DynamicBox("Box", {0, 10, 0});
    auto* box = body->GetComponent<BoxCollider>();
    // Only the Rigidbody component is destroyed. The object and its collider live on, so the
    // pointer to the collider stays valid below.
    Object::DestroyImmediate(body);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Steps(10);
    EXPECT_EQ(box->transform()->position(), Vector3(0, 10, 0));
    // A new body takes the collider back.
    Rigidbody* again = box->gameObject()->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), again);
}

TEST_F(RigidbodyTest, KeepsVelocityWhileItsObjectIsInactive) {
    Rigidbody* body = Ball("Ball", {0, 10, 0});
    body->set_useGravity(false);
    body->set_velocity({1, 0, 0});
    body->gameObject()->SetActive(false);
    EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
    body->gameObject()->SetActive(true);
    Steps(1);
    // One step at the kept 1 m/s moves the ball 0.02 m, so the velocity is also used again after
    // reactivation and not just remembered.
    EXPECT_NEAR(body->transform()->position().x, 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, ForcesAtAPointAlsoTurnTheBody) {
    Rigidbody* body = Ball("Ball", {0, 10, 0});
    body->set_useGravity(false);
    // An impulse on the ball's side: it moves, and spins about the axis across.
    body->AddForceAtPosition({0, 0, 1}, {0.5f, 10, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(body->velocity().z, 1, 1e-4f);
    // The impulse acts 0.5 m along x from the centre, and (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0),
    // so the spin about y is negative.
    EXPECT_LT(body->angularVelocity().y, -1.0f);
    Vector3 spin = body->angularVelocity();
    Vector3 r(0, 0.5f, 0);
    Vector3 expected = body->velocity() + Vector3::Cross(spin, r);
    EXPECT_NEAR((body->GetPointVelocity(body->worldCenterOfMass() + r) - expected).magnitude(), 0, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionsPushAwayWithinTheirRadius) {
    struct Case {
        const char* name;
        Vector3 at;
        float radius;
        bool pushed;
    };
    // The body is at y = 10: the first blast is 2 m away, the other two 10 m. Only the radius
    // differs between those two, so a radius of 0 has to mean unlimited reach.
    const Case cases[] = {
        {"below, within the radius", {0, 8, 0}, 5, true},
        {"beyond the radius", {0, 0, 0}, 5, false},
        {"no radius: no falloff", {0, 0, 0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = DynamicBox(c.name, {0, 10, 0});
        body->set_useGravity(false);
        body->AddExplosionForce(10, c.at, c.radius, 0, ForceMode::Impulse);
        Steps(1);
        if (c.pushed)
            EXPECT_GT(body->velocity().y, 0.1f);
        else
            EXPECT_EQ(body->velocity(), Vector3::zero());
        Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsFastBodiesAtThinWalls) {
    struct Case {
        const char* name;
        CollisionDetectionMode mode;
        bool stopped;
    };
    const Case cases[] = {
        {"discrete passes through", CollisionDetectionMode::Discrete, false},
        {"continuous stops", CollisionDetectionMode::Continuous, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case removes the previous wall and bullet along with everything else.
        World fresh;
        StaticBox("Wall", {0, 10, 5}, {4, 4, 0.1f});
        Rigidbody* bullet = Ball("Bullet", {0, 10, 0}, 0.1f);
        bullet->set_useGravity(false);
        bullet->set_collisionDetectionMode(c.mode);
        // At 300 m/s the bullet covers 6 m in a step, from z = 0 to z = 6, and so leaps over a
        // wall 0.1 m thick at z = 5 without ever overlapping it at the end of a step.
        bullet->set_velocity({0, 0, 300});
        Steps(5);
        EXPECT_EQ(bullet->transform()->position().z < 5, c.stopped);
    }
}

// Drops twenty boxes, shifted and turned by amounts that depend only on their index, and returns
// where they end. The scene has no random input, so two calls start from identical states.
std::vector<Vector3> RunPile() {
    World world;
    GameObject::Create("Floor")->AddComponent<BoxCollider>()->set_size({40, 1, 40});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->set_position({0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)});
        go->transform()->set_rotation(Quaternion::Euler(float(i) * 7, float(i) * 13, 0));
        go->AddComponent<BoxCollider>();
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    world.Run(150, Time::fixedDeltaTime());
    std::vector<Vector3> out;
    // Positions are copied out here because the bodies belong to the local world, which ends when
    // the function returns.
    for (Rigidbody* b : bodies) out.push_back(b->transform()->position());
    return out;
}

TEST(RigidbodyDeterminism, TheSameSceneGivesTheSamePositionsRunAfterRun) {
    std::vector<Vector3> first = RunPile();
    std::vector<Vector3> second = RunPile();
    // The sizes must agree before the loop, which indexes both lists by the first one's length.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Equality is exact on purpose: in a pile, contacts soon magnify the smallest rounding
        // difference, so any dependence on run order would show up here.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
    // The pile did move.
    EXPECT_NE(first.back().y, 1.0f + 1.1f * 19);
}

}  // namespace
}  // namespace physics_test
