// Push triggers: a trigger that belongs to a front path at z = -2 and balls
// on a back path at z = 0 entering it. Entries are handed to the trigger
// directly; the glide runs on the real frame loop.
#include <gtest/gtest.h>

#include <string>

#include "PathNetFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/pathnet/GroundedRigidbody.h"
#include "game/pathnet/SplinePushTrigger.h"
#include "game/splines/SplineAttachedFollower.h"

namespace pathnet_test {
namespace {

using game::SplineAttachedFollower;
using game::SplinePushTrigger;

// The front path falls from y = 1 to -1 and lies 2 units nearer to the camera than the flat back
// path. The trigger sits on the front path's object, so an entering ball changes from the back
// path to the front one. The tests share one trigger, which handles one ball at a time.
class SplinePushTriggerTest : public PathNetTest {
protected:
    SplinePushTriggerTest() {
        back = MakePath({"Back", {{-5.0f, 0.0f}, {5.0f, 0.0f}}, 0.0f});
        front = MakePath({"Front", {{-5.0f, 1.0f}, {5.0f, -1.0f}}, -2.0f});
        trigger = front->gameObject()->AddComponent<SplinePushTrigger>();
        trigger->spline = Ref(front->spline.get());
        Settle();
    }

    // A ball on the back path, its offset 0.5 up and 0.25 towards the camera.
    Collider* Ball(const std::string& name, const std::string& tag = SplinePushTrigger::kPushTag) {
        World::current().BeginBatch();
        GameObject* go = GameObject::Create(name);
        go->set_tag(tag);
        go->transform()->set_position({-3.0f, 0.5f, -0.25f});
        auto* collider = go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* follower = go->AddComponent<SplineAttachedFollower>();
        follower->halfHeightOffset = false;
        // The follower takes its offset from where the object stands relative to the path, so the
        // position has to be set before SetSpline: -0.25 - 0 gives the offset z of -0.25.
        follower->offsetFromPosition = true;
        follower->SetSpline(back->spline.get(), true);
        World::current().EndBatch();
        Frames(1);
        return collider;
    }

    static SplineAttachedFollower* FollowerOf(Collider* c) { return c->GetComponent<SplineAttachedFollower>(); }

    Intersector* back = nullptr;
    Intersector* front = nullptr;
    SplinePushTrigger* trigger = nullptr;
};

TEST_F(SplinePushTriggerTest, GlidesATaggedObjectOntoItsPathsDepth) {
    Collider* ball = Ball("Ball");
    trigger->OnTriggerEnter(ball);
    ASSERT_TRUE(trigger->pushing);
    // The follower changes its spline at the moment of entry; only z is spread over the following
    // frames.
    EXPECT_EQ(FollowerOf(ball)->Spline(), front->spline.get());
    EXPECT_FLOAT_EQ(trigger->startZ, -0.25f);
    EXPECT_FLOAT_EQ(trigger->targetZ, -2.0f - 0.25f) << "the path's z plus the object's offset z";
    // After 6 frames the glide must be under way but not over, after 14 it must have ended. A
    // change to the default duration has to keep to these bounds.
    Frames(6);
    const float midway = ball->transform()->position().z;
    EXPECT_LT(midway, -0.25f);
    EXPECT_GT(midway, -2.25f);
    Frames(8);
    EXPECT_FALSE(trigger->pushing);
    // Compared without tolerance: the last step has to set the target itself and not a value close
    // to it.
    EXPECT_EQ(ball->transform()->position().z, -2.25f) << "exactly the target";
}

TEST_F(SplinePushTriggerTest, IgnoresWhatItShouldNotPush) {
    struct Case {
        const char* name;
        std::string tag;
        bool onFront;
    };
    const Case cases[] = {
        {"an object without the push tag", "Untagged", false},
        {"an object already on the trigger's path", SplinePushTrigger::kPushTag, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* ball = Ball(c.name, c.tag);
        // Puts the ball on the trigger's own path beforehand, so the tag is right and only the
        // path can be the reason for refusal.
        if (c.onFront) FollowerOf(ball)->SetSpline(front->spline.get(), false);
        trigger->OnTriggerEnter(ball);
        EXPECT_FALSE(trigger->pushing);
    }
    // Mid-glide every other object is ignored.
    Collider* first = Ball("First");
    Collider* second = Ball("Second");
    // The first entry starts a glide and no frame runs before the second, so the trigger is still
    // busy. The refused ball must also keep its spline.
    trigger->OnTriggerEnter(first);
    trigger->OnTriggerEnter(second);
    EXPECT_EQ(trigger->pushed.get(), first->transform());
    EXPECT_EQ(FollowerOf(second)->Spline(), back->spline.get());
}

TEST_F(SplinePushTriggerTest, AnObjectDestroyedMidGlideFreesTheTrigger) {
    Collider* first = Ball("First");
    trigger->OnTriggerEnter(first);
    Frames(2);
    Object::DestroyImmediate(first->gameObject());
    // The trigger notices the loss in its own frame update. Without this frame it would still
    // count as pushing and turn the second ball away.
    Frames(1);
    EXPECT_FALSE(trigger->pushing);
    Collider* second = Ball("Second");
    trigger->OnTriggerEnter(second);
    EXPECT_TRUE(trigger->pushing);
    EXPECT_EQ(trigger->pushed.get(), second->transform());
}

TEST_F(SplinePushTriggerTest, AZeroDurationPutsTheObjectAtItsDepthAtOnce) {
    // With no time to spread the move over, a single frame must reach -2 - 0.25 = -2.25 exactly
    // and free the trigger again.
    trigger->pushDuration = 0.0f;
    Collider* ball = Ball("Ball");
    trigger->OnTriggerEnter(ball);
    Frames(1);
    EXPECT_FALSE(trigger->pushing);
    EXPECT_EQ(ball->transform()->position().z, -2.25f);
}

TEST_F(SplinePushTriggerTest, APushedGroundedBodyTakesTheNewPathsCrossings) {
    Collider* ball = Ball("Ball");
    auto* grounded = ball->gameObject()->AddComponent<game::GroundedRigidbody>();
    Frames(1);
    // A path in front of the front path, crossing it.
    MakePath({"Nearest", {{0.0f, -3.0f}, {0.0f, 3.0f}}, -3.0f});
    Settle();
    // The new path exists and has settled, but while the ball is on the back path its body holds
    // no crossings.
    ASSERT_TRUE(grounded->crossings.empty());
    trigger->OnTriggerEnter(ball);
    // No frame runs after the entry, so the crossings have to be renewed within OnTriggerEnter,
    // together with the change of path.
    ASSERT_EQ(grounded->crossings.size(), 1u);
    // The two paths meet at x = 0, the middle of a run from -5 to 5: (0 + 5) / 10 = 0.5.
    EXPECT_NEAR(grounded->crossings[0].key.x, 0.5f, 0.01f);
}

}  // namespace
}  // namespace pathnet_test
