// Camera followers: the smoothed follower at a fixed depth, and the camera
// that follows a tween mover's progress towards an end shot.
#include <gtest/gtest.h>

#include "game/camera/CameraFollow.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::CameraFollow;
using game::MoverCameraFollow;

// Builds the mover scene that the last two tests share. The plain follower tests create their own
// objects and leave `mover` null.
class CameraFollowTest : public CameraTest {
protected:
    // An object whose tween mover heads for a goal at x = goalX, followed by
    // the camera towards an end shot at `shotAt`.
    MoverCameraFollow* FollowedMover(Vector3 shotAt, float goalX) {
        // Target and end shot are both assigned before the single frame runs, so the new
        // components already have them when that frame updates them. The moved object stays at the
        // origin, which makes goalX the whole length of its way.
        CameraSetting* end = Shot("End Shot", shotAt);
        GameObject* goal = GameObject::Create("Goal");
        goal->transform()->set_position({goalX, 0.0f, 0.0f});
        GameObject* moved = GameObject::Create("Moved");
        mover = moved->AddComponent<game::TweenMover>();
        mover->target = Ref(goal->transform());
        auto* follow = moved->AddComponent<MoverCameraFollow>();
        follow->endShot = Ref(end);
        Frames(1);
        return follow;
    }

    // Null until FollowedMover has run; the component belongs to the "Moved" object.
    game::TweenMover* mover = nullptr;
};

TEST_F(CameraFollowTest, TheFollowerSmoothsEachAxisAndKeepsItsDepth) {
    struct Case {
        const char* name;
        float smoothingX, smoothingY;
        float targetZ;
        bool xExact, yExact;
    };
    // A smoothing of 0 puts that axis on the target within one frame, while 3 covers only part of
    // the way. The three target depths differ so that the fixed z cannot come from the target.
    const Case cases[] = {
        {"both smoothed, target behind", 3.0f, 3.0f, 5.0f, false, false},
        {"x sticks, target in front", 0.0f, 3.0f, -4.0f, true, false},
        {"y sticks", 3.0f, 0.0f, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = GameObject::Create("Target");
        target->transform()->set_position({4.0f, 2.0f, c.targetZ});
        auto* follow = GameObject::Create("Follower")->AddComponent<CameraFollow>();
        follow->target = Ref(target->transform());
        follow->smoothingX = c.smoothingX;
        follow->smoothingY = c.smoothingY;
        Frames(1);
        const Vector3 p = follow->transform()->position();
        EXPECT_FLOAT_EQ(p.z, -60.0f) << "the depth is -distance whatever the target's";
        if (c.xExact) {
            EXPECT_FLOAT_EQ(p.x, 4.0f);
        } else {
            EXPECT_GT(p.x, 0.0f);
            EXPECT_LT(p.x, 0.1f) << "a small step of smoothing";
        }
        if (c.yExact) {
            EXPECT_FLOAT_EQ(p.y, 2.0f);
        } else {
            EXPECT_GT(p.y, 0.0f);
            EXPECT_LT(p.y, 2.0f);
        }
        // Each case removes its own pair and runs a frame, so the next one starts without them.
        Object::Destroy(target);
        Object::Destroy(follow->gameObject());
        Frames(1);
    }
}

TEST_F(CameraFollowTest, WithoutATargetTheFollowerTakesThePlayer) {
    GameObject* player = GameObject::Create("Player");
    player->set_tag("Player");
    player->transform()->set_position({-3.0f, 1.0f, 2.0f});
    auto* follow = GameObject::Create("Follower")->AddComponent<CameraFollow>();
    // With no smoothing on either axis a single frame is enough to compare the exact position. The
    // player's z of 2 does not show up in the result.
    follow->smoothingX = 0.0f;
    follow->smoothingY = 0.0f;
    Frames(1);
    EXPECT_EQ(follow->transform()->position(), Vector3(-3.0f, 1.0f, -60.0f));
}

TEST_F(CameraFollowTest, TheCameraFollowsTheMoverSquaredAndCutsToTheEndShot) {
    MoverCameraFollow* follow = FollowedMover({8.0f, 2.0f, -10.0f}, 10.0f);
    GameObject* moved = follow->gameObject();
    follow->BeginFollow();
    EXPECT_TRUE(follow->following);
    // The tween is never started here; the object is placed by hand. 5 of 10 units is a progress
    // of 0.5, squared 0.25, so the camera goes from x = 0 to 0.25 x 8 = 2 and from y = 0 to 0.25 x
    // 2 = 0.5.
    moved->transform()->set_position({5.0f, 0.0f, 0.0f});
    Frames(1);
    const Vector3 p = CameraPosition();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f) << "halfway puts the camera a quarter of the way";
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    follow->EndFollow();
    EXPECT_FALSE(follow->following);
    EXPECT_EQ(CameraPosition(), Vector3(8.0f, 2.0f, -10.0f)) << "a cut to the end shot";
    // If following were still on, 0.75 squared would pull the camera back to x = 4.5.
    moved->transform()->set_position({7.5f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(CameraPosition(), Vector3(8.0f, 2.0f, -10.0f)) << "no more following";
}

TEST_F(CameraFollowTest, TheMoversStartBeginsAndItsArrivalEndsTheFollowing) {
    MoverCameraFollow* follow = FollowedMover({6.0f, 0.0f, -10.0f}, 4.0f);
    // BeginFollow and EndFollow are not called here: starting the mover must switch the following
    // on by itself, before any frame has run.
    ASSERT_TRUE(mover->MoveToTarget());
    EXPECT_TRUE(follow->following);
    // Eight frames of 0.25 s give the move two seconds to arrive.
    Frames(8, kStep);
    EXPECT_FALSE(follow->following);
    EXPECT_EQ(CameraPosition(), Vector3(6.0f, 0.0f, -10.0f));
}

}  // namespace
}  // namespace camera_test
