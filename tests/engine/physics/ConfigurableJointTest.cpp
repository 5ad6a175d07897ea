/*
 * Hangs a box on a ConfigurableJoint and checks how its axes behave when locked, limited, free or
 * driven. Held makes a box with its six motions locked, and a test then opens the axis it studies,
 * so movement elsewhere would show up as an error. After that the physics runs for a fixed number
 * of 0.02 s steps and the pose or speed is compared with a value worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"

namespace physics_test {
namespace {

using ConfigurableJointTest = PhysicsTest;
using M = ConfigurableJointMotion;

// No connected body is set, so the box is held to the world at the place where it is created.
// Limits and targets below are measured from that place.
ConfigurableJoint* Held(const Vector3& position = {0, 5, 0}) {
    Rigidbody* body = DynamicBox("Box", position);
    auto* joint = body->gameObject()->AddComponent<ConfigurableJoint>();
    joint->set_xMotion(M::Locked);
    joint->set_yMotion(M::Locked);
    joint->set_zMotion(M::Locked);
    joint->set_angularXMotion(M::Locked);
    joint->set_angularYMotion(M::Locked);
    joint->set_angularZMotion(M::Locked);
    return joint;
}

TEST_F(ConfigurableJointTest, EachLinearAxisIsLockedLimitedOrFree) {
    struct Case {
        const char* name;
        M y;
        float limit;
        float drop;  // how far the box has fallen after a second; < 0: far
    };
    const Case cases[] = {
        {"locked", M::Locked, 0, 0},
        {"limited", M::Limited, 0.5f, 0.5f},
        {"free", M::Free, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        ConfigurableJoint* joint = Held();
        joint->set_yMotion(c.y);
        SoftJointLimit limit;
        limit.limit = c.limit;
        joint->set_linearLimit(limit);
        // Fifty steps make one second, in which a free box falls about 4.9 m. That is why more
        // than 4 counts as free.
        Steps(50);
        Vector3 p = joint->transform()->position();
        if (c.drop >= 0)
            EXPECT_NEAR(5 - p.y, c.drop, 0.02f);
        else
            EXPECT_GT(5 - p.y, 4.0f);
        // Opening y must leave the two locked axes holding.
        EXPECT_NEAR(p.x, 0, 1e-3f);
        EXPECT_NEAR(p.z, 0, 1e-3f);
    }
}

// A limit stops the body where its travel ends, and nowhere before: a box
// sent along its limited axis keeps its speed up to the end, with or
// without another body on the joint's other side, either way.
TEST_F(ConfigurableJointTest, ALimitedAxisIsFreeUpToItsEndsAndStopsThere) {
    struct Case {
        const char* name;
        float speed;
        bool connected;
    };
    const Case cases[] = {
        {"up to the world's upper end", 3, false},
        {"down to the world's lower end", -3, false},
        {"up, held by a body", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        ConfigurableJoint* joint = Held({0, 5, 0});
        joint->GetComponent<Rigidbody>()->set_useGravity(false);
        if (c.connected) {
            Rigidbody* base = DynamicBox("Base", {0, 5, 3});
            // Kinematic, so the base neither falls nor gives way when the box reaches the limit.
            base->set_isKinematic(true);
            joint->set_connectedBody(base);
        }
        joint->set_yMotion(M::Limited);
        SoftJointLimit limit;
        // The limit applies to both sides of the start, so the ends are at y = 6 and y = 4.
        limit.limit = 1;
        joint->set_linearLimit(limit);
        Steps(1);
        Rigidbody* body = joint->GetComponent<Rigidbody>();
        body->set_velocity({0, c.speed, 0});
        // 0.3 s covers 0.9 of the unit to the end at full speed.
        Steps(15);
        EXPECT_NEAR(body->velocity().y, c.speed, 1e-3) << "no braking before the end";
        EXPECT_NEAR(joint->transform()->position().y, 5 + c.speed * 0.3f, 1e-3);
        // At full speed the box would have covered 1.5 by now, so reaching just 1 shows that the
        // limit took its speed.
        Steps(10);
        const float end = c.speed > 0 ? 6.0f : 4.0f;
        EXPECT_NEAR(joint->transform()->position().y, end, 1e-3) << "stopped at the end";
        EXPECT_NEAR(body->velocity().y, 0, 1e-3);
        // Sent back, it is free to leave the end at once.
        body->set_velocity({0, -c.speed, 0});
        // Five steps are 0.1 s, so the box must be 0.3 back from the end: at 5.7 coming from the
        // top, or at 4.3 from the bottom.
        Steps(5);
        EXPECT_NEAR(joint->transform()->position().y, end - c.speed * 0.1f, 1e-3);
    }
}

TEST_F(ConfigurableJointTest, ABodyRestingOnALimitStaysOnItAndSleeps) {
    ConfigurableJoint* joint = Held({0, 5, 0});
    joint->set_yMotion(M::Limited);
    SoftJointLimit limit;
    limit.limit = 1;
    joint->set_linearLimit(limit);
    Rigidbody* body = joint->GetComponent<Rigidbody>();
    // The fall of 1 m takes about 0.45 s, and the rest of the second lets the box settle on the
    // limit.
    Steps(50);
    EXPECT_NEAR(joint->transform()->position().y, 4, 1e-3) << "fallen to the lower end";
    // The start values lie outside the expected range on the opposite sides, so the first sample
    // replaces both.
    float lowest = 5, highest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        lowest = std::min(lowest, joint->transform()->position().y);
        highest = std::max(highest, joint->transform()->position().y);
    }
    EXPECT_GT(lowest, 4 - 1e-3f);
    EXPECT_LT(highest, 4 + 1e-3f) << "no bouncing on the end";
    Steps(200);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(ConfigurableJointTest, ALinearDrivePullsToTheTargetPosition) {
    ConfigurableJoint* joint = Held();
    joint->set_yMotion(M::Free);
    JointDrive drive;
    // For a mass of 1, a damper of 20 is critical for a spring of 100 (2 * sqrt(100)), so the box
    // settles without swinging about the target.
    drive.positionSpring = 100;
    drive.positionDamper = 20;
    joint->set_yDrive(drive);
    joint->set_targetPosition({0, 1, 0});
    Steps(300);
    // The target is 1 above the start at 5. The spring carries the weight by stretching 9.81 /
    // 100, about 0.098, so the box rests near 5.902 and not at 6.
    EXPECT_NEAR(joint->transform()->position().y, 6 - 9.81f / 100, 0.03f);
}

TEST_F(ConfigurableJointTest, AnAngularDriveTurnsToTheTargetRotation) {
    ConfigurableJoint* joint = Held();
    joint->GetComponent<Rigidbody>()->set_useGravity(false);
    joint->set_angularXMotion(M::Free);
    JointDrive drive;
    drive.positionSpring = 50;
    drive.positionDamper = 10;
    joint->set_angularXDrive(drive);
    // The joint's x axis is left at its default, along the world's right, so the target can be
    // given as a turn about that axis.
    joint->set_targetRotation(Quaternion::AngleAxis(30, Vector3::right()));
    Steps(300);
    EXPECT_LT(Quaternion::Angle(joint->transform()->rotation(), Quaternion::AngleAxis(30, Vector3::right())), 1.0f);
}

TEST_F(ConfigurableJointTest, AngularLimitsHoldATurnWithinThem) {
    struct Case {
        const char* name;
        float low, high;
        float expected;  // swinging down about +z turns the bar negatively
    };
    const Case cases[] = {
        {"stopped by the low limit", -20, 40, -20},
        {"stopped by a tighter low limit", -5, 90, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        ConfigurableJoint* joint = Held({1, 5, 0});
        // The box's centre is at x = 1, so this anchor puts the pivot at (0, 5, 0). The weight
        // then acts on an arm of 1 m and turns the box about z until the low limit stops it.
        joint->set_anchor({-1, 0, 0});
        joint->set_axis({0, 0, 1});
        joint->set_angularXMotion(M::Limited);
        SoftJointLimit low, high;
        low.limit = c.low;
        high.limit = c.high;
        joint->set_lowAngularXLimit(low);
        joint->set_highAngularXLimit(high);
        // The drag damps the swing so that the box lies still on its limit after the 4 s
        // simulated.
        joint->GetComponent<Rigidbody>()->set_angularDrag(2);
        Steps(200);
        Quaternion expected = Quaternion::AngleAxis(c.expected, Vector3::forward());
        EXPECT_LT(Quaternion::Angle(joint->transform()->rotation(), expected), 2.0f);
    }
}

}  // namespace
}  // namespace physics_test
