/*
 * Checks which collision and trigger messages go out, to whom and in what order, as bodies touch,
 * part, sleep, or lose their colliders. Journal components write enter and exit messages as text
 * into one shared list, read through Journal(), and count stay messages separately in their stays
 * member. Tests compare the whole list, so both the order and the absence of further notes are
 * checked. Notes pile up until cleared, so a test that sets up a touch first clears the list
 * before the action it studies. FirstContact and Breaker are handlers for the tests that need the
 * collision's data or a change made during delivery.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collision.h"

namespace physics_test {

// Keeps what the first OnCollisionEnter said.
class FirstContact : public MonoBehaviour {
    ENGINE_OBJECT(FirstContact, MonoBehaviour)
public:
    // The argument is copied so that the test can read it after the handler has returned. The flag
    // keeps a later touch, such as a bounce, from replacing the first impact.
    void OnCollisionEnter(const Collision& c) override {
        if (!seen) collision = c;
        seen = true;
    }
    bool seen = false;
    Collision collision;
};

ENGINE_REGISTER(FirstContact) {}

// Destroys at once whatever it touches.
class Breaker : public MonoBehaviour {
    ENGINE_OBJECT(Breaker, MonoBehaviour)
public:
    // This runs in the middle of message delivery, so the object is gone before the remaining
    // handlers of the same touch are called.
    void OnCollisionEnter(const Collision& c) override { Object::DestroyImmediate(c.gameObject()); }
};

ENGINE_REGISTER(Breaker) {}

namespace {

using testing_support::Journal;
using Notes = std::vector<std::string>;

// Both helpers return with the touch already begun and two enter notes in the journal, one from
// each side. Tests rely on that count or clear the list first.
class CollisionTest : public PhysicsTest {
protected:
    // A ball resting on the floor, each with a journal.
    Rigidbody* BallOnFloor() {
        // The qualified name picks the component. Plain Journal in this namespace is the function
        // that returns the notes, brought in by the using declaration above.
        Floor()->AddComponent<physics_test::Journal>();
        // With a radius of 0.5 the ball starts just touching the floor's top at y = 0, so five
        // steps are enough for the enter messages.
        Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
        ball->gameObject()->AddComponent<physics_test::Journal>();
        Steps(5);
        return ball;
    }
    // A floating ball inside a trigger zone, each with a journal.
    Rigidbody* BallInZone() {
        GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4});
        zone->GetComponent<BoxCollider>()->set_isTrigger(true);
        zone->AddComponent<physics_test::Journal>();
        Rigidbody* ball = Ball("Ball", {0, 0, 0});
        // Without gravity the ball stays at the zone's centre, so no exit is noted until a test
        // causes one.
        ball->set_useGravity(false);
        ball->gameObject()->AddComponent<physics_test::Journal>();
        Steps(5);
        return ball;
    }
};

TEST_F(CollisionTest, ContactsEnterStayAndExitOnBothSides) {
    Floor()->AddComponent<physics_test::Journal>();
    Rigidbody* ball = Ball("Ball", {0, 3, 0});
    auto* journal = ball->gameObject()->AddComponent<physics_test::Journal>();
    // The ball falls 2.5 m in about 0.7 s, some 36 steps of 0.02 s, and the rest of the 100 steps
    // leave it lying on the floor to collect stays. A single pair of enters also shows that it
    // does not bounce off and land again.
    Steps(100);
    EXPECT_EQ(Journal(), (Notes{"Floor: CollisionEnter Ball", "Ball: CollisionEnter Floor"}));
    EXPECT_GT(journal->stays, 10);
    Journal().clear();
    // Moving the body away ends the contact without a push, and the exits follow within two steps.
    ball->set_position({0, 5, 0});
    Steps(2);
    EXPECT_EQ(Journal(), (Notes{"Floor: CollisionExit Ball", "Ball: CollisionExit Floor"}));
}

TEST_F(CollisionTest, TriggersEnterStayAndExitOnBothSides) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->set_isTrigger(true);
    auto* zoneJournal = zone->AddComponent<physics_test::Journal>();
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    ball->gameObject()->AddComponent<physics_test::Journal>();
    // In 1.6 s the ball falls far below the zone, which ends at y = -0.5, so the list holds the
    // whole passage from enter to exit.
    Steps(80);
    EXPECT_EQ(Journal(), (Notes{"Zone: TriggerEnter Ball", "Ball: TriggerEnter Zone", "Zone: TriggerExit Ball",
                                "Ball: TriggerExit Zone"}));
    EXPECT_GT(zoneJournal->stays, 0);
    // The ball fell through: triggers do not collide.
    EXPECT_LT(ball->transform()->position().y, -2.0f);
}

TEST_F(CollisionTest, SleepingBodiesGetNoStay) {
    Rigidbody* ball = BallOnFloor();
    auto* journal = ball->GetComponent<physics_test::Journal>();
    // Four seconds at rest let the ball fall asleep. The stay count is read after that, so the ten
    // further steps must add nothing to it.
    Steps(200);
    ASSERT_TRUE(ball->IsSleeping());
    int stays = journal->stays;
    Steps(10);
    EXPECT_EQ(journal->stays, stays);
    // Falling asleep is not an exit: the two notes are still the enters from the setup.
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(CollisionTest, TouchesEndWhenAColliderLeavesTheSimulation) {
    struct Case {
        const char* name;
        bool trigger;
        std::function<void(Rigidbody*)> act;
        Notes expected;
    };
    // Disabling or destroying just the collider leaves the ball's behaviours alive, so both sides
    // hear the exit. Deactivating or destroying the object silences its own journal, and the floor
    // or zone alone reports it.
    auto disable = [](Rigidbody* b) { b->GetComponent<Collider>()->set_enabled(false); };
    auto deactivate = [](Rigidbody* b) { b->gameObject()->SetActive(false); };
    auto destroyObject = [](Rigidbody* b) { Object::Destroy(b->gameObject()); };
    auto destroyNow = [](Rigidbody* b) { Object::DestroyImmediate(b->gameObject()); };
    auto destroyCollider = [](Rigidbody* b) { Object::Destroy(b->GetComponent<Collider>()); };
    const Case cases[] = {
        {"collider disabled", false, disable, {"Floor: CollisionExit Ball", "Ball: CollisionExit Floor"}},
        {"object deactivated", false, deactivate, {"Floor: CollisionExit Ball"}},
        {"object destroyed", false, destroyObject, {"Floor: CollisionExit Ball"}},
        {"object destroyed at once", false, destroyNow, {"Floor: CollisionExit Ball"}},
        {"collider destroyed", false, destroyCollider, {"Floor: CollisionExit Ball", "Ball: CollisionExit Floor"}},
        {"trigger: collider disabled", true, disable, {"Zone: TriggerExit Ball", "Ball: TriggerExit Zone"}},
        {"trigger: object deactivated", true, deactivate, {"Zone: TriggerExit Ball"}},
        {"trigger: object destroyed", true, destroyObject, {"Zone: TriggerExit Ball"}},
        {"trigger: object destroyed at once", true, destroyNow, {"Zone: TriggerExit Ball"}},
        {"trigger: collider destroyed", true, destroyCollider, {"Zone: TriggerExit Ball", "Ball: TriggerExit Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case keeps the floor, zone and ball of one case from touching those of the
        // next.
        World fresh;
        Rigidbody* ball = c.trigger ? BallInZone() : BallOnFloor();
        ASSERT_EQ(Journal().size(), 2u);
        Journal().clear();
        c.act(ball);
        // Deferred destruction happens at the end of the frame.
        fresh.Step(0.001f);
        EXPECT_EQ(Journal(), c.expected);
        Journal().clear();
        // More steps must not report the same exit a second time.
        Steps(5);
        EXPECT_EQ(Journal(), Notes{});
    }
}

TEST_F(CollisionTest, AReenabledColliderEntersAgain) {
    Rigidbody* ball = BallOnFloor();
    auto* collider = ball->GetComponent<Collider>();
    collider->set_enabled(false);
    // Disabling has already written its exits by now, with no step in between. Without this clear
    // they would stand before the enters in the final list.
    Journal().clear();
    collider->set_enabled(true);
    Steps(2);
    EXPECT_EQ(Journal(), (Notes{"Floor: CollisionEnter Ball", "Ball: CollisionEnter Floor"}));
}

TEST_F(CollisionTest, TheCollisionDescribesTheOtherSideAsSeenFromEach) {
    GameObject* floor = Floor();
    auto* floorSide = floor->AddComponent<FirstContact>();
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    auto* ballSide = ball->gameObject()->AddComponent<FirstContact>();
    // The ball lands after about 0.55 s, well within the 1.2 s simulated here.
    Steps(60);
    ASSERT_TRUE(ballSide->seen);
    ASSERT_TRUE(floorSide->seen);
    const Collision& seenByBall = ballSide->collision;
    const Collision& seenByFloor = floorSide->collision;
    EXPECT_EQ(seenByBall.collider(), floor->GetComponent<Collider>());
    // The floor has no Rigidbody, so the body is null and gameObject() gives the collider's own
    // object instead.
    EXPECT_EQ(seenByBall.rigidbody(), nullptr);
    EXPECT_EQ(seenByBall.gameObject(), floor);
    EXPECT_EQ(seenByFloor.rigidbody(), ball);
    EXPECT_EQ(seenByFloor.gameObject(), ball->gameObject());
    EXPECT_EQ(seenByFloor.transform(), ball->transform());
    // Falling from 1.5 m above the floor: about 5.4 m/s at impact.
    EXPECT_NEAR(seenByBall.relativeVelocity().y, 5.4f, 0.3f);
    EXPECT_NEAR(seenByFloor.relativeVelocity().y, -seenByBall.relativeVelocity().y, 1e-5f);
    ASSERT_GT(seenByBall.contactCount(), 0);
    ContactPoint contact = seenByBall.GetContact(0);
    // The normal points towards the receiver of the message, so it is up for the ball and down for
    // the floor.
    EXPECT_NEAR((contact.normal() - Vector3::up()).magnitude(), 0, 1e-3f);
    EXPECT_NEAR(contact.point().y, 0, 0.05f);
    EXPECT_EQ(contact.thisCollider(), ball->GetComponent<Collider>());
    EXPECT_EQ(contact.otherCollider(), floor->GetComponent<Collider>());
    EXPECT_NEAR((seenByFloor.GetContact(0).normal() + Vector3::up()).magnitude(), 0, 1e-3f);
    // The impulse stops the ball: about its momentum, upwards on the ball.
    EXPECT_NEAR(seenByBall.impulse().y, 5.4f, 1.0f);
    EXPECT_NEAR(seenByFloor.impulse().y, -seenByBall.impulse().y, 1e-4f);
    // Valid indices end at contactCount() - 1, so the count itself is the first one rejected.
    EXPECT_THROW(seenByBall.GetContact(seenByBall.contactCount()), std::out_of_range);
}

TEST_F(CollisionTest, MessagesReachTheBodysObjectForCollidersOnChildren) {
    Floor();
    Rigidbody* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
    body->transform()->set_position({0, 2, 0});
    body->gameObject()->AddComponent<physics_test::Journal>();
    // The body has no collider of its own, and the foot has no Rigidbody. A touch of the foot is
    // told to the foot first and then to the object carrying the body.
    GameObject* foot = GameObject::CreateIn(world.activeScene(), "Foot", body->transform());
    foot->AddComponent<BoxCollider>();
    foot->AddComponent<physics_test::Journal>();
    Steps(60);
    EXPECT_EQ(Journal(), (Notes{"Foot: CollisionEnter Floor", "Body: CollisionEnter Floor"}));
}

TEST_F(CollisionTest, PairsMeetByTheEnginesRules) {
    struct Case {
        const char* name;
        bool moverKinematic;
        bool moverTrigger;
        bool standTrigger;
        bool standHasBody;
        Notes expected;
    };
    const Case cases[] = {
        {"kinematic against static: nothing", true, false, false, false, {}},
        {"kinematic against kinematic: nothing", true, false, false, true, {}},
        {"kinematic into a static trigger",
         true,
         false,
         true,
         false,
         {"Stand: TriggerEnter Mover", "Mover: TriggerEnter Stand"}},
        {"kinematic trigger into a static collider",
         true,
         true,
         false,
         false,
         {"Stand: TriggerEnter Mover", "Mover: TriggerEnter Stand"}},
        {"dynamic trigger falls through a static collider",
         false,
         true,
         false,
         false,
         {"Stand: TriggerEnter Mover", "Mover: TriggerEnter Stand", "Stand: TriggerExit Mover",
          "Mover: TriggerExit Stand"}},
        {"dynamic against kinematic",
         false,
         false,
         false,
         true,
         {"Stand: CollisionEnter Mover", "Mover: CollisionEnter Stand"}},
    };
    // The stand's top is at y = 0.5. A kinematic mover goes down 50 times 0.05, from y = 3 to 0.5,
    // and ends inside it, so those trigger cases have no exit. The dynamic trigger falls about 4.9
    // m in the same second and comes out below, which adds the two exits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Journal().clear();
        GameObject* stand = StaticBox("Stand", {0, 0, 0}, Vector3::one());
        stand->GetComponent<Collider>()->set_isTrigger(c.standTrigger);
        stand->AddComponent<physics_test::Journal>();
        // A kinematic body keeps the stand in place when the mover lands on it, yet makes the pair
        // count as body against body.
        if (c.standHasBody) stand->AddComponent<Rigidbody>()->set_isKinematic(true);
        Rigidbody* mover = DynamicBox("Mover", {0, 3, 0});
        mover->set_isKinematic(c.moverKinematic);
        mover->GetComponent<Collider>()->set_isTrigger(c.moverTrigger);
        mover->gameObject()->AddComponent<physics_test::Journal>();
        for (int i = 0; i < 50; ++i) {
            // Gravity does not move a kinematic body, so it is given a new target before each
            // step.
            if (c.moverKinematic) mover->MovePosition(mover->position() - Vector3(0, 0.05f, 0));
            Steps(1);
        }
        EXPECT_EQ(Journal(), c.expected);
    }
}

TEST_F(CollisionTest, ATriggerThatTurnsSolidEndsItsOverlaps) {
    Rigidbody* ball = BallInZone();
    Journal().clear();
    GameObject* zone = GameObject::Find("Zone");
    zone->GetComponent<Collider>()->set_isTrigger(false);
    // No step comes before this check: changing the flag sends the exits right away.
    EXPECT_EQ(Journal(), (Notes{"Zone: TriggerExit Ball", "Ball: TriggerExit Zone"}));
    EXPECT_TRUE(ball);
}

TEST_F(CollisionTest, AHandlerMayDestroyWhatItTouches) {
    // A ends the floor while the floor's touches are going out: A's behaviours
    // hear the enter (the floor already gone), then the exit; B, whose enter
    // had not gone out yet, hears neither.
    Floor()->AddComponent<physics_test::Journal>();
    Rigidbody* a = Ball("A", {0, 0.5f, 0});
    // Breaker has to come before the journal on A. It then destroys the floor first, and the
    // journal's enter already reads null for the other side.
    a->gameObject()->AddComponent<Breaker>();
    a->gameObject()->AddComponent<physics_test::Journal>();
    Rigidbody* b = Ball("B", {3, 0.5f, 0});
    b->gameObject()->AddComponent<physics_test::Journal>();
    Steps(3);
    EXPECT_EQ(GameObject::Find("Floor"), nullptr);
    EXPECT_EQ(Journal(), (Notes{"Floor: CollisionEnter A", "A: CollisionEnter null", "A: CollisionExit null"}));
}

}  // namespace
}  // namespace physics_test
