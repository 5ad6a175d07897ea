/*
 * Swings or turns a hinged bar and checks the hinge's angle, limits, motor and spring. Bar builds
 * the same setup for each test: about z the bar falls under its weight, and about y gravity has no
 * part in the turn. Angles are in degrees, start at 0 in the pose where the hinge is made, and
 * have the sign of AngleAxis about the hinge's axis, so a bar hanging down reads -90.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint.h"

namespace physics_test {
namespace {

class HingeJointTest : public PhysicsTest {
protected:
    // A 2 m bar from the origin along +x, hinged at the origin about an axis.
    static HingeJoint* Bar(const Vector3& axis) {
        Rigidbody* body = DynamicBox("Bar", {1, 0, 0}, {2, 0.2f, 0.2f});
        // Without drag the bar keeps swinging. Tests that need it to come to rest set a drag of
        // their own.
        body->set_angularDrag(0);
        auto* hinge = body->gameObject()->AddComponent<HingeJoint>();
        // The centre is at x = 1, so an offset of -1 puts the hinge at the origin.
        hinge->set_anchor({-1, 0, 0});
        hinge->set_axis(axis);
        return hinge;
    }
};

TEST_F(HingeJointTest, ALimitedHingeStopsAtItsLimits) {
    struct Case {
        const char* name;
        float min, max;
        float expected;  // the bar swings down, to negative angles about +z
    };
    const Case cases[] = {
        {"stops at the lower limit", -30, 30, -30},
        {"hangs within wide limits", -120, 10, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        HingeJoint* hinge = Bar({0, 0, 1});
        Rigidbody* bar = hinge->GetComponent<Rigidbody>();
        bar->set_angularDrag(5);
        JointLimits limits;
        limits.min = c.min;
        limits.max = c.max;
        hinge->set_limits(limits);
        hinge->set_useLimits(true);
        // Six seconds with drag let the bar settle, either on the limit at -30 or hanging at -90
        // inside the wide limits.
        Steps(300);
        EXPECT_NEAR(hinge->angle(), c.expected, 2.0f);
        // The bar's far end stays 2 m from the hinge, at that angle.
        float rad = c.expected * Mathf::Deg2Rad;
        // This is where the bar's centre belongs, 1 m from the hinge: about (0.87, -0.5, 0) at -30
        // degrees and (0, -1, 0) at -90.
        Vector3 center(std::cos(rad), std::sin(rad), 0);
        EXPECT_NEAR((bar->transform()->position() - center).magnitude(), 0, 0.05f);
    }
}

TEST_F(HingeJointTest, NewLimitsKeepTheAngleMeasuredFromThePoseItWasMadeIn) {
    HingeJoint* hinge = Bar({0, 0, 1});
    Rigidbody* bar = hinge->GetComponent<Rigidbody>();
    bar->set_angularDrag(5);
    Steps(300);
    ASSERT_NEAR(hinge->angle(), -90, 2.0f);
    // Limits set around the hanging bar hold it there: they are about the
    // angle it has, not about a new zero at its pose.
    JointLimits limits;
    limits.min = -100;
    limits.max = -80;
    hinge->set_limits(limits);
    hinge->set_useLimits(true);
    EXPECT_NEAR(hinge->angle(), -90, 2.0f);
    // The kick is 5 rad/s, about 286 degrees per second, far more than the bar needs to rise the
    // 10 degrees to the upper limit.
    bar->set_angularVelocity({0, 0, 5});
    float highest = -180;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        highest = std::max(highest, hinge->angle());
    }
    EXPECT_NEAR(highest, -80, 3.0f) << "a kick upwards stopped by the upper limit";
    const float before = hinge->angle();
    hinge->set_useLimits(false);
    // Turning the limits off must not reset the zero of the angle either.
    EXPECT_NEAR(hinge->angle(), before, 0.01f);
}

TEST_F(HingeJointTest, AFreeHingeSwingsThroughItsLowestPoint) {
    HingeJoint* hinge = Bar({0, 0, 1});
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // The bar swings back within the two seconds, so the lowest angle is tracked instead of
        // the last one. Undamped and released at 0, it comes close to -180 on the far side.
        lowest = std::min(lowest, hinge->angle());
    }
    EXPECT_LT(lowest, -150.0f);
    EXPECT_NEAR(hinge->transform()->position().z, 0, 1e-3f);
}

TEST_F(HingeJointTest, AMotorTurnsAtItsTargetVelocity) {
    HingeJoint* hinge = Bar({0, 1, 0});
    hinge->GetComponent<Rigidbody>()->set_useGravity(false);
    JointMotor motor;
    motor.targetVelocity = 90;
    motor.force = 100;
    hinge->set_motor(motor);
    hinge->set_useMotor(true);
    // Half a second lets the motor bring the bar up to speed before anything is measured.
    Steps(25);
    EXPECT_NEAR(hinge->velocity(), 90, 1.0f);
    float before = hinge->angle();
    Steps(10);
    // Ten steps are 0.2 s, which at 90 degrees per second makes a turn of 18 degrees.
    EXPECT_NEAR(hinge->angle() - before, 90 * 0.2f, 1.0f);
    // Positive angles turn the body as AngleAxis does.
    Quaternion expected = Quaternion::AngleAxis(hinge->angle(), Vector3::up());
    EXPECT_LT(Quaternion::Angle(hinge->transform()->rotation(), expected), 1.0f);
}

TEST_F(HingeJointTest, ASpringPullsTowardsItsTargetAngle) {
    HingeJoint* hinge = Bar({0, 1, 0});
    hinge->GetComponent<Rigidbody>()->set_useGravity(false);
    JointSpring spring;
    spring.spring = 50;
    spring.damper = 10;
    spring.targetPosition = 45;
    hinge->set_spring(spring);
    hinge->set_useSpring(true);
    Steps(300);
    EXPECT_NEAR(hinge->angle(), 45, 1.0f);
    // The speed is checked too, so a bar that merely passes through 45 degrees would fail.
    EXPECT_NEAR(hinge->velocity(), 0, 0.5f);
}

}  // namespace
}  // namespace physics_test
