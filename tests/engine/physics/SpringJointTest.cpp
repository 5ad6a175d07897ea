/*
 * Hangs or ties boxes on spring joints, runs fixed steps, and compares where they settle with the
 * balance of spring force and weight. The joints take the distance between the bodies at the time
 * of joining as their rest state, so bodies are placed before they are connected and the force is
 * measured from there.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/SpringJoint.h"

namespace physics_test {
namespace {

using SpringJointTest = PhysicsTest;

TEST_F(SpringJointTest, AJointMadeRightAfterAMoveHoldsWhereTheTransformsAre) {
    // A kinematic holder made at the origin and moved before any step, as a
    // drag places its anchor, then joined to a box 3 m away.
    GameObject* holder = GameObject::Create("Holder");
    auto* held = holder->AddComponent<Rigidbody>();
    held->set_isKinematic(true);
    holder->transform()->set_position({-5, 2, 0});
    Rigidbody* box = DynamicBox("Box", {-5, 2, 0});
    box->set_useGravity(false);
    box->transform()->set_position({-8, 2, 0});
    auto* spring = holder->AddComponent<SpringJoint>();
    spring->set_damper(4);
    // Connecting fixes the anchor from the transforms as they are now. The holder's anchor at x =
    // -5 lies 3 m from the box at -8, so the anchor is (3, 0, 0) in the box's space.
    spring->set_connectedBody(box);
    EXPECT_NEAR((box->transform()->TransformPoint(spring->connectedAnchor()) - Vector3(-5, 2, 0)).magnitude(), 0, 1e-4)
        << "the connected anchor is where the holder's anchor is";
    Steps(200);
    EXPECT_NEAR(box->transform()->position().x, -8, 0.05f) << "it was grabbed where it is, so nothing pulls it";
    holder->transform()->set_position({-2, 2, 0});
    Steps(400);
    EXPECT_NEAR(box->transform()->position().x, -5, 0.1f) << "it follows the holder by the same 3 m";
}

TEST_F(SpringJointTest, OscillatesAndSettlesWhereTheSpringHoldsTheWeight) {
    Rigidbody* body = DynamicBox("Weight", {0, 5, 0});
    auto* spring = body->gameObject()->AddComponent<SpringJoint>();
    spring->set_spring(100);
    spring->set_damper(2);
    // At rest the spring force equals the weight: 100 * stretch = 9.81 for a mass of 1, so the box
    // hangs 0.098 m below its start.
    const float rest = 5 - 9.81f / 100;
    float lowest = 5, highestAfter = 0;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        float y = body->transform()->position().y;
        lowest = std::min(lowest, y);
        // Heights count only once the box has dipped below 4.852; otherwise the start at 5 would
        // pass for the rebound.
        if (lowest < rest - 0.05f) highestAfter = std::max(highestAfter, y);
    }
    // It overshoots the rest point, then comes back above it.
    EXPECT_LT(lowest, rest - 0.05f);
    EXPECT_GT(highestAfter, rest + 0.02f);
    Steps(400);
    EXPECT_NEAR(body->transform()->position().y, rest, 0.01f);
    EXPECT_NEAR(spring->currentForce().y, 9.81f, 0.2f);
}

TEST_F(SpringJointTest, PullsNothingWithinItsRange) {
    Rigidbody* body = DynamicBox("Weight", {0, 5, 0});
    body->set_useGravity(false);
    auto* spring = body->gameObject()->AddComponent<SpringJoint>();
    spring->set_maxDistance(1);
    body->set_velocity({0, -1, 0});
    Steps(25);
    // Half a metre away: inside the range, so still moving freely.
    EXPECT_NEAR(body->velocity().y, -1, 1e-4f);
    // Moving freely for 125 steps at 1 m/s would reach y = 2.5, so staying above 3 shows that the
    // spring pulls beyond 1 m.
    Steps(100);
    EXPECT_GT(body->transform()->position().y, 3.0f);
}

TEST_F(SpringJointTest, TiesTwoBodiesAndBreaks) {
    Rigidbody* top = DynamicBox("Top", {0, 5, 0});
    top->set_isKinematic(true);
    Rigidbody* weight = DynamicBox("Weight", {0, 3, 0});
    auto* spring = weight->gameObject()->AddComponent<SpringJoint>();
    spring->set_connectedBody(top);
    spring->set_spring(50);
    spring->set_damper(5);
    Steps(200);
    EXPECT_NEAR(weight->transform()->position().y, 3 - 9.81f / 50, 0.02f);
    // The spring already carries about 9.81 of weight, so a limit of 5 is exceeded as soon as
    // steps run.
    spring->set_breakForce(5);
    Steps(2);
    EXPECT_FALSE(GameObject::Find("Weight")->GetComponent<SpringJoint>());
}

}  // namespace
}  // namespace physics_test
