// Contact events of a static box touched by bodies placed against it, under
// real physics: the hit timeout, the delayed exit per partner and the tag
// filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldObjectsFixture.h"
#include "game/world/CollisionEvents.h"

namespace world_test {
namespace {

using game::CollisionEvents;
using Heard = std::vector<std::string>;

// Keeps one wall with its listeners and writes down what they hear, in order, as an event and its
// partner's name. Tests move bodies against the wall and away, then compare the whole list, so an
// extra event fails as surely as a missing one.
class CollisionEventsTest : public WorldObjectsTest {
protected:
    CollisionEventsTest() {
        GameObject* go = GameObject::Create("Wall");
        go->AddComponent<BoxCollider>();
        events = go->AddComponent<CollisionEvents>();
        events->OnEnter.AddListener(Action<>([this] { Hear("enter"); }));
        events->OnExit.AddListener(Action<>([this] { Hear("exit"); }));
        events->collision.AddListener(Action<float>([this](float) { Hear("collision"); }));
    }

    // The partner is read while the event is being raised, so a delayed exit must still report the
    // body that left, even if another has touched the wall since.
    void Hear(const std::string& what) {
        GameObject* other = events->CurrentCollision().gameObject();
        heard.push_back(what + " " + (other ? other->name() : "?"));
    }

    // A body beside the wall, away from it until Touch puts it against it.
    Rigidbody* Body(const char* name, float y) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position({5, y, 0});
        go->AddComponent<BoxCollider>()->set_size({0.4f, 0.4f, 0.4f});
        auto* body = go->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        body->set_constraints(RigidbodyConstraints::FreezeRotation);
        return body;
    }
    // Held just overlapping the wall's right face, for `frames` frames.
    void Touch(Rigidbody* body, int frames, float speed = 0) {
        // Contact pushes the body out of the wall, so it is put back before each frame. At x =
        // 0.69 its left face, 0.2 further in, is at 0.49, just inside the wall's face at 0.5.
        for (int i = 0; i < frames; ++i) {
            body->set_position({0.69f, body->position().y, 0});
            body->set_velocity({-speed, 0, 0});
            Frames(1);
        }
    }
    void Away(Rigidbody* body, int frames) {
        body->set_position({5, body->position().y, 0});
        // Otherwise the speed from the touch would carry the body back towards the wall.
        body->set_velocity(Vector3::zero());
        Frames(frames);
    }

    CollisionEvents* events;
    Heard heard;
};

TEST_F(CollisionEventsTest, TwoHardHitsWithinTheTimeoutGiveOneCollision) {
    events->collisionTimeout = 1;
    events->collisionThreshold = 0.1f;
    events->useRelativeVelocity = true;
    Rigidbody* a = Body("A", 0);
    // The second touch starts 30 frames after the first, 0.5 s at 60 frames a second and within
    // the timeout of 1 s. It gives an enter but no collision.
    Touch(a, 3, 5);
    Away(a, 27);
    Touch(a, 3, 5);
    Away(a, 5);
    EXPECT_EQ(heard, (Heard{"enter A", "collision A", "exit A", "enter A", "exit A"}));
    EXPECT_GT(events->LastMagnitude(), 0.1f);
}

TEST_F(CollisionEventsTest, AnExitWaitsForItsDelayAndEachPartnerHasItsOwn) {
    // The delay is 12 frames. A's first absence lasts 6, and the new touch cancels the exit. Later
    // A is away for 6 frames and B's touch takes 3 more, 9 in all, so A's exit is still waiting.
    events->exitDelay = 0.2f;
    Rigidbody* a = Body("A", 0.2f);
    Rigidbody* b = Body("B", -0.2f);
    Touch(a, 3);
    Away(a, 6);
    Touch(a, 3);
    // Threshold 0: every enter is a collision too.
    EXPECT_EQ(heard, (Heard{"enter A", "collision A"})) << "lost for 0.1 s: no exit and no second enter";

    Away(a, 6);
    Touch(b, 3);
    EXPECT_EQ(heard, (Heard{"enter A", "collision A", "enter B", "collision B"}))
        << "B's touch leaves A's exit pending";
    Away(b, 30);
    // Both delays run out within the 30 frames, A's first because A left earlier.
    EXPECT_EQ(heard, (Heard{"enter A", "collision A", "enter B", "collision B", "exit A", "exit B"}));
}

TEST_F(CollisionEventsTest, TheTagFilterLetsOnlyTaggedObjectsThrough) {
    events->tagFilter = "Player";
    Rigidbody* plain = Body("Plain", 0);
    Touch(plain, 3);
    Away(plain, 3);
    EXPECT_TRUE(heard.empty());
    Rigidbody* tagged = Body("Tagged", 0.3f);
    // Set before the first touch, so that the filter already sees the tag at the enter.
    tagged->gameObject()->set_tag("Player");
    Touch(tagged, 3);
    Away(tagged, 3);
    EXPECT_EQ(heard, (Heard{"enter Tagged", "collision Tagged", "exit Tagged"}));
}

}  // namespace
}  // namespace world_test
