/*
 * Simulates small scenes with fixed joints and checks where the bodies end up. HangingBox builds
 * the common scene, a box tied to the world, and tests then change break limits, anchor or
 * connected body through the joint it returns. Time passes only in Steps, which runs the current
 * world, so a joint is set up before the steps that should show its effect. BreakListener sits on
 * the same object as the joint and records the break message for the test to read afterwards.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"

namespace physics_test {

// Writes down the force each broken joint reported.
class BreakListener : public MonoBehaviour {
    ENGINE_OBJECT(BreakListener, MonoBehaviour)
public:
    void OnJointBreak(float force) override {
        ++breaks;
        lastForce = force;
    }
    int breaks = 0;
    float lastForce = 0;
};

ENGINE_REGISTER(BreakListener) {}

namespace {

using JointTest = PhysicsTest;

// A 1 kg box at (0, 5, 0), held by a fixed joint to the world.
FixedJoint* HangingBox(const Vector3& anchor = Vector3::zero()) {
    Rigidbody* body = DynamicBox("Box", {0, 5, 0});
    auto* joint = body->gameObject()->AddComponent<FixedJoint>();
    joint->set_anchor(anchor);
    return joint;
}

TEST_F(JointTest, AFixedJointHoldsItsBodyInTheWorld) {
    FixedJoint* joint = HangingBox();
    Rigidbody* body = joint->GetComponent<Rigidbody>();
    EXPECT_EQ(joint->connectedAnchor(), Vector3(0, 5, 0));
    // A free box would fall almost 5 m in these 50 steps of 0.02 s, so staying within 1 cm shows
    // that the joint carries it.
    Steps(50);
    EXPECT_NEAR((body->transform()->position() - Vector3(0, 5, 0)).magnitude(), 0, 1e-2f);
    // It holds the body's weight.
    EXPECT_NEAR(joint->currentForce().y, 9.81f, 0.2f);
    EXPECT_NEAR(joint->currentTorque().magnitude(), 0, 0.2f);
}

TEST_F(JointTest, AJointBreaksAboveItsBreakForceOrTorque) {
    struct Case {
        const char* name;
        float breakForce;
        float breakTorque;
        Vector3 anchor;
        bool breaks;
    };
    const float inf = Mathf::Infinity;
    // The box weighs 1 kg x 9.81, about 9.8 N, and an anchor 1 m to the side turns that into about
    // 9.8 N m. Limits of 20 therefore hold and limits of 5 break, with the other limit left
    // infinite so that just one can be the cause.
    const Case cases[] = {
        {"weight below the break force", 20, inf, {}, false},
        {"weight above the break force", 5, inf, {}, true},
        {"lever below the break torque", inf, 20, {1, 0, 0}, false},
        {"lever above the break torque", inf, 5, {1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case keeps the boxes of earlier cases, all made at the same place, out
        // of this one.
        World fresh;
        FixedJoint* joint = HangingBox(c.anchor);
        joint->set_breakForce(c.breakForce);
        joint->set_breakTorque(c.breakTorque);
        auto* listener = joint->gameObject()->AddComponent<BreakListener>();
        // A break destroys the joint, after which the raw pointer must not be used. The reference
        // turns false instead, and the body is fetched before the steps for the same reason.
        Ref<Joint> kept(joint);
        Rigidbody* body = joint->GetComponent<Rigidbody>();
        Steps(30);
        EXPECT_EQ(listener->breaks, c.breaks ? 1 : 0);
        EXPECT_EQ(bool(kept), !c.breaks);
        if (c.breaks) {
            EXPECT_GT(listener->lastForce, 5.0f);
            // 30 steps are 0.6 s, enough to fall about 1.8 m from y = 5.
            EXPECT_LT(body->transform()->position().y, 4.0f);
        } else {
            EXPECT_GT(body->transform()->position().y, 4.9f);
        }
    }
}

TEST_F(JointTest, AJointWhoseConnectedBodyIsDestroyedLetsGo) {
    Rigidbody* holder = DynamicBox("Holder", {0, 6, 0});
    holder->set_isKinematic(true);
    FixedJoint* joint = HangingBox();
    joint->set_connectedBody(holder);
    Rigidbody* body = joint->GetComponent<Rigidbody>();
    Steps(20);
    EXPECT_GT(body->transform()->position().y, 4.9f);
    Object::Destroy(holder->gameObject());
    Steps(20);
    // Losing the holder leaves the joint with no connected body, yet it does not fall back to
    // holding to the world: the box drops about 0.8 m in 0.4 s.
    EXPECT_EQ(joint->connectedBody(), nullptr);
    EXPECT_LT(body->transform()->position().y, 4.5f);
    // Told to hold to the world, it holds where the body is now.
    joint->set_connectedBody(nullptr);
    float here = body->transform()->position().y;
    // The box is still falling at several metres a second, which would pull against the new hold.
    body->set_velocity(Vector3::zero());
    Steps(20);
    EXPECT_NEAR(body->transform()->position().y, here, 0.05f);
}

TEST_F(JointTest, ConnectedBodiesMoveTogether) {
    Rigidbody* a = DynamicBox("A", {0, 5, 0});
    Rigidbody* b = DynamicBox("B", {1, 5, 0});
    auto* joint = a->gameObject()->AddComponent<FixedJoint>();
    joint->set_connectedBody(b);
    // The anchor is given in the space of b: a lies 1 m to its left.
    EXPECT_EQ(joint->connectedAnchor(), Vector3(-1, 0, 0));
    // The force acts for one step: 200 N x 0.02 s gives the 4 N s used below.
    b->AddForce({0, 0, 200});
    Steps(20);
    // Pushed off-centre, the pair turns, but as one.
    Vector3 apart = b->transform()->position() - a->transform()->position();
    EXPECT_NEAR(apart.magnitude(), 1, 0.02f);
    // If b turned with the pair, its own (-1, 0, 0) still points at a, which cancels the vector
    // from a to b.
    EXPECT_NEAR((b->transform()->rotation() * Vector3(-1, 0, 0) + apart).magnitude(), 0, 0.02f);
    // 4 N s of impulse on 2 kg for 0.4 s.
    EXPECT_NEAR((a->transform()->position().z + b->transform()->position().z) / 2, 0.8f, 0.05f);
}

TEST_F(JointTest, AJointCannotHoldItsOwnBody) {
    FixedJoint* joint = HangingBox();
    joint->set_connectedBody(joint->GetComponent<Rigidbody>());
    EXPECT_EQ(CountLogs(LogType::Error, "cannot connect a body to itself"), 1);
    Steps(10);
    // The refused call leaves the box free to fall, not held to the world as before.
    EXPECT_LT(joint->transform()->position().y, 5.0f);
}

}  // namespace
}  // namespace physics_test
