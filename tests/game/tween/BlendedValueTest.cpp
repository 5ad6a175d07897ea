/*
 * Checks values that blend towards a target over time and are worked out when they are read.
 * Setting a target starts a new blend from where the value stands at that moment, and later frames
 * move it on. The tests step the clock by hand and compare vectors and rotations on the way.
 */
#include <gtest/gtest.h>

#include "game/tween/BlendedValue.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class BlendedValueTest : public testing_support::WorldTest {};

TEST_F(BlendedValueTest, Vector3ReachesHalfwayInHalfTheBlendTime) {
    BlendedVector3 value(Vector3(0, 0, 0));
    value.SetTarget({2, 0, 0});
    EXPECT_EQ(value.Value(), Vector3(0, 0, 0));
    Frames(1, 0.1f);
    // The blend lasts 0.2 s, so one frame of 0.1 s covers half the way from 0 to 2.
    EXPECT_NEAR(value.Value().x, 1.0f, 1e-4f);
    Frames(1, 0.1f);
    EXPECT_NEAR(value.Value().x, 2.0f, 1e-4f);
    Frames(3, 0.1f);
    EXPECT_EQ(value.Value(), Vector3(2, 0, 0));
}

TEST_F(BlendedValueTest, QuaternionLerpsAndSlerps) {
    for (BlendMode mode : {BlendMode::Lerp, BlendMode::Slerp}) {
        SCOPED_TRACE(int(mode));
        BlendedQuaternion value(Quaternion::identity(), mode);
        value.SetTarget(Quaternion::Euler(0, 90, 0));
        Frames(1, 0.1f);
        EXPECT_LT(Quaternion::Angle(value.Value(), Quaternion::Euler(0, 45, 0)), 0.5f);
        Frames(2, 0.1f);
        // Two frames have passed, yet current() still gives the 45 degrees of the last read.
        // Value() on the next line is what moves the blend on.
        EXPECT_LT(Quaternion::Angle(value.current(), Quaternion::Euler(0, 45, 0)), 0.5f);
        EXPECT_LT(Quaternion::Angle(value.Value(), Quaternion::Euler(0, 90, 0)), 0.01f);
    }
}

TEST_F(BlendedValueTest, NewTargetRestartsFromWhereTheValueStands) {
    BlendedVector3 value(Vector3(0, 0, 0));
    value.SetTarget({2, 0, 0});
    Frames(1, 0.1f);
    // Changes y alone and keeps the target's x and z, then blends anew from (1, 0, 0). Half the
    // time later x is 1.5 and y is 2.
    value.set_y(4.0f);
    EXPECT_EQ(value.fromValue(), Vector3(1, 0, 0));
    EXPECT_EQ(value.targetValue(), Vector3(2, 4, 0));
    EXPECT_FLOAT_EQ(value.y(), 4.0f);
    Frames(1, 0.1f);
    EXPECT_EQ(value.Value(), Vector3(1.5f, 2, 0));
}

TEST_F(BlendedValueTest, AnyOtherModeFreezesTheValue) {
    BlendedVector3 value(Vector3(3, 0, 0), BlendMode(2));
    value.SetTarget({9, 9, 9});
    Frames(10, 0.1f);
    EXPECT_EQ(value.Value(), Vector3(3, 0, 0));
}

TEST_F(BlendedValueTest, SetEveryFrameItSmoothsTowardsTheTarget) {
    BlendedVector3 value(Vector3(0, 0, 0));
    float previous = 0;
    for (int i = 0; i < 20; ++i) {
        // Each call restarts the blend, so a 0.05 s frame covers a quarter of what remains: 0,
        // 0.25, 0.4375 and so on. The target is approached but not reached.
        value.SetTarget({1, 0, 0});
        float now = value.Value().x;
        EXPECT_GE(now, previous);
        previous = now;
        Frames(1, 0.05f);
    }
    EXPECT_GT(previous, 0.9f);
    EXPECT_LT(previous, 1.0f);
}

}  // namespace
}  // namespace game
