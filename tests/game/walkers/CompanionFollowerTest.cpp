// A companion walks a fixed distance behind the player along the player's
// path, stands while walking is locked and follows on only after its resume
// delay once walking is allowed again.
#include <gtest/gtest.h>

#include "game/walkers/CompanionFollower.h"
#include "tests/game/walkers/WalkerNetFixture.h"

namespace walkers_test {
namespace {

using game::CompanionFollower;
using game::WalkerReaction;

// Build() makes the path and both walkers; the tests then give walking orders to the player alone
// and check where the companion comes to rest. Parameter p on the path lies at x = -5 + 10p, so a
// player sent to 0.9 stands at x = 4 and its companion, 2 m behind, at x = 2.
class CompanionFollowerTest : public WalkerNetTest {
protected:
    // A player and its companion on one straight path from x = -5 to 5.
    void Build(float playerAt, float companionAt, bool startDisabled = false) {
        path = Flat("Path", 0.0f, 0.0f);
        player = Walker(path, playerAt, "Player");
        // The follower is handed no reference to the player here; the tag is what marks the
        // player's object.
        player->gameObject()->set_tag("Player");
        companion = Walker(path, companionAt, "Companion");
        companion->shapingReaction = WalkerReaction::None;
        companion->cameraReaction = WalkerReaction::None;
        follower = companion->gameObject()->AddComponent<CompanionFollower>();
        // This has to be in place before Settle(): a companion that starts disabled is expected to
        // be so as soon as Build() returns.
        follower->startDisabled = startDisabled;
        Settle();
    }

    // Runs until neither walks (at most `seconds`).
    void WalkBoth(float seconds = 12.0f) {
        // A frame counts as 1/60 s and runs before the check, so a walk ordered just before the
        // call has one frame to begin. A companion that took longer to set off would end the loop
        // early.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (!player->IsWalking() && !companion->IsWalking()) return;
        }
    }

    float X(const MoveOnSpline* walker) const { return walker->transform()->position().x; }

    Intersector* path = nullptr;
    MoveOnSpline* player = nullptr;
    MoveOnSpline* companion = nullptr;
    CompanionFollower* follower = nullptr;
};

TEST_F(CompanionFollowerTest, TheCompanionStaysItsDistanceBehindTheWalkingDirection) {
    Build(0.5f, 0.2f);
    struct Case {
        float target;
        float companionX;
    };
    // The cases share one pair of walkers, each going on from where the last ended. Walking left
    // to 0.3 (x = -2) puts the companion at 0, on the higher side; walking right to 0.6 (x = 1)
    // puts it at -1.
    for (Case c : {Case{0.9f, 2.0f}, Case{0.3f, 0.0f}, Case{0.6f, -1.0f}}) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(player->MoveToParameter(c.target, false));
        bool followed = false;
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            followed = followed || companion->IsWalking();
        }
        EXPECT_TRUE(followed) << "it follows while the player walks";
        WalkBoth();
        EXPECT_NEAR(X(companion), c.companionX, 0.1f);
    }
}

TEST_F(CompanionFollowerTest, NearThePathsEndTheGoalStopsAtTheEnd) {
    Build(0.15f, 0.5f);
    ASSERT_TRUE(player->MoveToParameter(0.05f, false));
    WalkBoth();
    EXPECT_NEAR(X(companion), -5.0f + 10.0f * 0.05f + 2.0f, 0.1f) << "walking left: on the higher side";
    // The player now walks right to x = -4, which would put the goal at x = -6; it is held at the
    // path's start, x = -5.
    ASSERT_TRUE(player->MoveToParameter(0.1f, false));
    WalkBoth();
    EXPECT_NEAR(X(companion), -5.0f, 0.1f) << "2 m behind lies beyond the start";
    EXPECT_FALSE(companion->IsWalking()) << "it does not walk in place at the end";
}

TEST_F(CompanionFollowerTest, AfterALockTheCompanionWaitsItsDelayBeforeFollowingOn) {
    Build(0.5f, 0.3f);
    ASSERT_TRUE(player->MoveToParameter(0.95f, false));
    Frames(60);
    ASSERT_TRUE(companion->IsWalking());
    controller->LockWalking();
    Frames(1);
    EXPECT_FALSE(companion->IsWalking()) << "walking locked: the companion stops";
    Frames(60);
    const float held = X(companion);
    controller->UnlockWalking();
    // The delay must outlast these 90 frames (1.5 s), yet end early enough in the next 60 for the
    // companion to cover more than 0.1 m.
    Frames(int(1.5f * 60));
    EXPECT_NEAR(X(companion), held, 1e-4f) << "still inside its resume delay";
    Frames(60);
    EXPECT_GT(X(companion), held + 0.1f) << "following on after the delay";
    WalkBoth();
    EXPECT_NEAR(X(companion), 2.5f, 0.1f);
}

TEST_F(CompanionFollowerTest, ACompanionThatStartsDisabledStaysUntilEnabled) {
    Build(0.5f, 0.3f, true);
    EXPECT_FALSE(follower->enabled());
    ASSERT_TRUE(player->MoveToParameter(0.8f, false));
    WalkBoth();
    EXPECT_NEAR(X(companion), -2.0f, 1e-4f);
    follower->set_enabled(true);
    // The player already stands at x = 3, so the companion must set off within the first frame or
    // this returns with it still at x = -2.
    WalkBoth();
    EXPECT_NEAR(X(companion), 1.0f, 0.1f) << "enabled, it walks to its place behind the player";
}

}  // namespace
}  // namespace walkers_test
