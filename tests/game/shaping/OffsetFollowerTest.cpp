/*
 * Checks a component that moves its object along with the handle of another hill. With a nonzero
 * factor it copies the handle's movement scaled by that factor; with a factor of 0 these tests
 * have it run along a line according to the handle's height within its limits. A follower is
 * added, given one frame to start and then driven by moving the leader, whose moved event triggers
 * the follow step. The rest covers an empty range, handles in use, mutual following and a missing
 * target.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shaping/OffsetFollower.h"
#include "game/shaping/ShapingScene.h"

namespace shaping_test {
namespace {

using game::OffsetFollower;

class OffsetFollowerTest : public ShapingTest {
protected:
    void SetUp() override {
        Load({Hill("Leader", -4.5f, 0.0f), Hill("Other", 4.5f, 0.5f)});
        leader = Handle("Leader");
        node = Handle("Other");
    }
    // Sets the fields before the follower's first frame. Callers run a frame afterwards, as
    // starting records the places from which movement is measured.
    OffsetFollower* Follow(BoundsLimits* target, GameObject* on, float factor) {
        auto* follower = on->AddComponent<OffsetFollower>();
        follower->target = engine::Ref(target);
        follower->followFactor = factor;
        return follower;
    }
    void MoveLeaderTo(float y) {
        Vector3 p = leader->transform()->position();
        // Goes through the limits and not the transform, because this raises moved. The follower
        // reacts within the call, so the tests need no frame before they check it.
        leader->SetPosition({p.x, y, p.z});
    }

    BoundsLimits* leader = nullptr;
    BoundsLimits* node = nullptr;
};

TEST_F(OffsetFollowerTest, AFactorFollowsTheHandlesMovementScaled) {
    OffsetFollower* follower = Follow(leader, node->gameObject(), 0.5f);
    input.Frames(1);
    EXPECT_EQ(follower->TargetComponent(), Get<DraggableSpline>("Leader"));
    int ownMoves = 0;
    node->moved.AddListener(Action<>([&] { ++ownMoves; }));
    MoveLeaderTo(1.0f);
    // The leader goes from -1 to 1, so half of 2 units lifts the node from -1 to 0.
    EXPECT_NEAR(node->transform()->position().y, -1.0f + 1.0f, 1e-6f) << "half of the 2 units";
    // The follower uses the node's own SetPosition, so whatever listens to the node hears of the
    // move too.
    EXPECT_EQ(ownMoves, 1) << "a tagged follower with limits moves through them";
}

TEST_F(OffsetFollowerTest, AlongALineByTheHandlesHeight) {
    struct Case {
        const char* name;
        float leaderAtStart;
        bool invertRange;
        // Leader heights and the follower's local y after each follow step.
        float leaderAfter;
        float expected;
    } cases[] = {
        // Line from local y -1 towards 3; limits -3..2.
        {"t 0.4 at start, followed to the top", -1.0f, false, 2.0f, 3.0f},
        {"t 0.4 at start, back to where it was", -1.0f, false, -1.0f, -1.0f},
        {"t 0 at start starts the line here", -3.0f, false, -3.0f, -1.0f},
        {"t 0 at start, half way", -3.0f, false, -0.5f, 1.0f},
        {"t 1 at start moves to the end at once", 2.0f, false, 2.0f, 3.0f},
        {"inverted: the top is the line's start", 2.0f, true, -0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        // The leader takes its height before the follower starts, since that height decides which
        // point of the line the carrier's place stands for.
        MoveLeaderTo(c.leaderAtStart);
        node->transform()->set_localPosition({4.5f, -1.0f, 0.0f});
        GameObject* carrier = GameObject::Create("Carrier");
        carrier->transform()->set_position({0, 0, 0});
        carrier->transform()->SetParent(Find("Other")->transform());
        carrier->transform()->set_localPosition({4.5f, -1.0f, 0.0f});
        OffsetFollower* follower = Follow(leader, carrier, 0.0f);
        // Given in the space of the carrier's parent, like the local position above. Both ends
        // share x 4.5, so x must not change.
        follower->endLocalPosition = {4.5f, 3.0f, 0.0f};
        follower->invertRange = c.invertRange;
        input.Frames(1);
        MoveLeaderTo(c.leaderAfter);
        EXPECT_NEAR(carrier->transform()->localPosition().y, c.expected, 1e-5f) << c.name;
        EXPECT_NEAR(carrier->transform()->localPosition().x, 4.5f, 1e-5f) << c.name;
        // Removed at once, so that the old follower does not react when the next case moves the
        // leader.
        Object::DestroyImmediate(carrier);
    }
}

TEST_F(OffsetFollowerTest, AnEmptyRangeKeepsTheLineAtItsStart) {
    // A height of 0 leaves no range to divide by, so the position on the line must fall back to
    // its start however far the leader moves.
    leader->limits = Rect(-5.5f, -1.0f, 2.0f, 0.0f);
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->set_position({1, 1, 0});
    OffsetFollower* follower = Follow(leader, carrier, 0.0f);
    follower->endLocalPosition = {1, 5, 0};
    input.Frames(1);
    EXPECT_EQ(follower->rangeFrom, follower->rangeTo);
    MoveLeaderTo(4.0f);
    EXPECT_EQ(carrier->transform()->localPosition(), Vector3(1, 1, 0));
}

TEST_F(OffsetFollowerTest, AFollowerTheFollowedHillReportsInUseStaysWhereItIs) {
    Follow(leader, node->gameObject(), 1.0f);
    input.Frames(1);
    EXPECT_EQ(Get<DraggableSpline>("Other")->ResolveDragTarget(), Get<DraggableSpline>("Leader"))
        << "a grab of the following hill goes to the followed one";
    auto* leaderHill = Get<ShapeableHill>("Leader");
    const Vector3 before = node->transform()->position();
    // Marks the node as held by finger 9 of the followed hill. Following now would pull the handle
    // away from that finger.
    leaderHill->touchHandle[9] = engine::Ref(node);
    MoveLeaderTo(1.0f);
    EXPECT_EQ(node->transform()->position(), before);
    leaderHill->touchHandle.erase(9);
    MoveLeaderTo(1.5f);
    // The leader is now 2.5 above its starting height of -1. The node moves by that whole amount
    // and not just by the last 0.5, so the step it missed is made up.
    EXPECT_NEAR(node->transform()->position().y, before.y + 2.5f, 1e-5f);
}

TEST_F(OffsetFollowerTest, TwoHandlesThatFollowEachOtherDoNotRecurse) {
    Follow(leader, node->gameObject(), 1.0f);
    Follow(node, leader->gameObject(), 1.0f);
    input.Frames(1);
    // Each move raises moved, which triggers the other follower. Without a stop the two would call
    // each other endlessly; both must end at 0 after one round.
    MoveLeaderTo(0.0f);
    EXPECT_NEAR(node->transform()->position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(leader->transform()->position().y, 0.0f, 1e-6f);
}

TEST_F(OffsetFollowerTest, WithoutATargetItStaysWhereItIs) {
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->set_position({2, 2, 0});
    auto* follower = carrier->AddComponent<OffsetFollower>();
    input.Frames(1);
    // Called directly, to show that a step without a target is harmless and leaves the object in
    // place.
    follower->FollowStep();
    EXPECT_EQ(follower->TargetComponent(), nullptr);
    EXPECT_EQ(carrier->transform()->position(), Vector3(2, 2, 0));
}

}  // namespace
}  // namespace shaping_test
