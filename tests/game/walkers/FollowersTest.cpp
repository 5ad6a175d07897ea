// Followers and pointers: a body that follows a target with an offset, a
// steady mover, a turn towards a target about z, and a sprite mirrored to
// the walking direction.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/walkers/Followers.h"
#include "game/world/VelocitySource.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::FaceTarget;
using game::RigidbodyFollower;
using game::RigidbodyMover;

// The tests place plain objects with At(), add the component under test, run frames and compare
// the resulting position or angle with one worked out by hand.
class FollowersTest : public testing_support::WorldTest {
protected:
    static GameObject* At(const char* name, Vector3 p) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(p);
        return go;
    }
};

TEST_F(FollowersTest, AFollowerKeepsItsOffsetAndWithForwardOnlyNeverGoesBack) {
    GameObject* target = At("Target", {0, 0, 0});
    auto* follower = At("Follower", {1, 2, 0})->AddComponent<RigidbodyFollower>();
    follower->forwardOnly = true;
    // The offset is the follower's place minus the target's, here (1, 2, 0). With the target at x
    // = 3 the goal is x = 4; with the target back at x = -2 it would be -1, which forwardOnly
    // refuses. Only x is held: y still follows, to 1 + 2 = 3.
    follower->SetTarget(target);
    Frames(1);
    EXPECT_EQ(follower->offset, Vector3(1, 2, 0));
    target->transform()->set_position({3, 0, 0});
    Frames(1);
    EXPECT_NEAR(follower->transform()->position().x, 4.0f, 1e-5f);
    target->transform()->set_position({-2, 1, 0});
    Frames(1);
    EXPECT_NEAR(follower->transform()->position().x, 4.0f, 1e-5f) << "the goal never moves left";
    EXPECT_NEAR(follower->transform()->position().y, 3.0f, 1e-5f);
}

TEST_F(FollowersTest, APredictingFollowerLeadsByTheTargetsVelocitySource) {
    GameObject* target = At("Target", {0, 0, 0});
    auto* source = target->AddComponent<game::PositionVelocitySource>();
    source->useFixedUpdate = false;
    source->threshold = 1e9f;
    auto* follower = At("Follower", {0, 0, 0})->AddComponent<RigidbodyFollower>();
    follower->keepOffset = false;
    follower->usePrediction = true;
    follower->predictionTime = 0.5f;
    follower->SetTarget(target);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        // A step of 0.1 in a frame of 1/60 s makes the speed of 6. Over a prediction time of 0.5
        // that is a lead of 3 units, though the test checks the speed and not the place.
        target->transform()->set_position(target->transform()->position() + Vector3(0.1f, 0, 0));
        Frames(1);
    }
    // Six units a second, led by half a second; the source still measures
    // every frame's step.
    EXPECT_NEAR(source->SmoothedVelocity().x, 6, 1e-2);
    EXPECT_NEAR(follower->GetTargetVelocity().x, 6, 1e-2);
}

TEST_F(FollowersTest, ABlendedOffsetShrinksToNothingAtTheBlendsEnd) {
    // With a blend of 1 s, 30 frames bring the follower about half way, so its offset of 2 has
    // shrunk to somewhere near 1. A blend time of 0 is the edge case: it has no half-way point to
    // check, and the result must still be a plain 0.
    for (float blendTime : {1.0f, 0.0f}) {
        SCOPED_TRACE(blendTime);
        GameObject* target = At("Target", {0, 0, 0});
        auto* follower = At("Follower", {2, 0, 0})->AddComponent<RigidbodyFollower>();
        follower->blendOffset = true;
        follower->offsetBlendTime = blendTime;
        follower->SetTarget(target);
        Frames(1);
        if (blendTime > 0.0f) {
            Frames(29);
            EXPECT_GT(follower->transform()->position().x, 0.5f);
            EXPECT_LT(follower->transform()->position().x, 1.5f);
        }
        Frames(40);
        EXPECT_NEAR(follower->transform()->position().x, 0.0f, 1e-6f);
        Object::Destroy(follower->gameObject());
        Object::Destroy(target);
        Frames(1);
    }
}

TEST_F(FollowersTest, AMoverWithoutPhysicsStepsPerFrame) {
    auto* mover = At("Mover", {0, 0, 0})->AddComponent<RigidbodyMover>();
    // The object has no Rigidbody, and the speed then counts per frame whatever the frame's
    // length: 10 frames of 0.5 give 5, and 20 shorter ones add 10.
    mover->speed = 0.5f;
    Frames(10, 1.0f / 30.0f);
    EXPECT_NEAR(mover->transform()->position().x, 5.0f, 1e-5f);
    Frames(20, 1.0f / 60.0f);
    EXPECT_NEAR(mover->transform()->position().x, 15.0f, 1e-5f) << "twice the frames, twice the way";
}

TEST_F(FollowersTest, FaceTargetTurnsAboutZTowardsItsTarget) {
    struct Case {
        Vector3 target;
        Vector3 axis;
        float z;
    };
    // The angle is the turn that brings the forward axis onto the direction of the target. For the
    // left axis, at 180 degrees, a target at (-1, 1) lies at 135 degrees, hence -45.
    const Case cases[] = {
        {{1, 1, 0}, Vector3::right(), 45.0f},  {{1, -1, 0}, Vector3::right(), -45.0f},
        {{-1, 1, 0}, Vector3::left(), -45.0f}, {{-1, -1, 0}, Vector3::left(), 45.0f},
        {{1, -1, 0}, Vector3::up(), 135.0f},
    };
    for (const Case& c : cases) {
        GameObject* target = At("Target", c.target);
        auto* face = At("Face", {0, 0, 0})->AddComponent<FaceTarget>();
        face->target = Ref(target->transform());
        face->forwardAxis = c.axis;
        Frames(1);
        float z = face->transform()->eulerAngles().z;
        // Euler angles come back between 0 and 360, so a turn of -45 reads as 315 and is brought
        // back to -45 before the comparison.
        if (z > 180.0f) z -= 360.0f;
        EXPECT_NEAR(z, c.z, 1e-3f) << c.target.x << "," << c.target.y;
        Object::Destroy(face->gameObject());
        Object::Destroy(target);
        Frames(1);
    }
}

}  // namespace
