// Dragged bodies through the event system with real physics: the crate
// follows the finger on its spring and keeps its speed when let go; every way
// a drag ends gives the walking lock back; the spring ramp, the soft follow
// of the non-physical mode, the flick and the grab point off the collider.
#include <gtest/gtest.h>

#include <string>

#include "WorldObjectsFixture.h"
#include "engine/core/Time.h"
#include "game/splines/HoverValueSwitch.h"
#include "game/world/DragFlick.h"
#include "game/world/Draggable.h"
#include "game/world/SpringDrag.h"

namespace world_test {
namespace {

using game::Draggable;

// The object a drag hangs the crate on. The first test finds it by this name while dragging and
// expects the name to be gone one frame after the release.
const std::string kCrateAnchor = "Crate Drag Anchor";

// Counts the start and end events of every crate made through DraggableCrate. All crates of a test
// share the two counters, so a loop that checks them per row has to reset them first.
class DraggableTest : public WorldObjectsTest {
protected:
    // Adds a Draggable whose listeners count into the fixture. With configureBeforeAwake the
    // object goes inactive before the component is added, so that fields can be set before it
    // wakes; the caller must then call SetActive(true) itself, or the crate takes no part in the
    // drag.
    Draggable* DraggableCrate(Vector3 at, bool configureBeforeAwake = false) {
        GameObject* go = Crate(at);
        if (configureBeforeAwake) go->SetActive(false);
        auto* d = go->AddComponent<Draggable>();
        d->onDragEnded.AddListener(Action<>([this] { ++ended; }));
        d->onDragStarted.AddListener(Action<>([this] { ++started; }));
        return d;
    }
    int started = 0;
    int ended = 0;
};

TEST_F(DraggableTest, ACrateFollowsTheFingerAndKeepsItsSpeedWhenLetGo) {
    Draggable* d = DraggableCrate({0, 0, 0});
    Frames(1);
    const Vector2 from = Screen(Vector3(0, 0, 0));
    input.Down(0, from);
    // Twenty pixels over two frames are enough to turn the press into a drag; the other tests
    // start theirs the same way.
    input.MoveTo(0, from + Vector2(20, 0), 2);
    ASSERT_TRUE(d->IsDragging());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(d->dragAnchor->gameObject()->name(), kCrateAnchor);
    EXPECT_FLOAT_EQ(d->Body()->drag(), 5.0f) << "dragDrag while dragged";

    // Three units right over half a second, then held for two seconds.
    input.MoveTo(0, Screen(Vector3(3, 0, 0)), 30);
    input.Frames(120);
    EXPECT_NEAR(d->transform()->position().x, 3.0f, 0.15f) << "the spring pulls the crate under the finger";
    EXPECT_NEAR(d->transform()->position().y, 0.0f, 0.05f);

    // A fast swipe on and the release in its middle.
    input.MoveTo(0, Screen(Vector3(6, 0, 0)), 10);
    // Read while the spring still pulls. The check that it is above 1 shows the crate was really
    // moving, so the speed after the release is not judged on a crate at rest.
    const float speed = d->Body()->velocity().x;
    input.Up(0, Screen(Vector3(6, 0, 0)));
    EXPECT_FALSE(d->IsDragging());
    EXPECT_EQ(ended, 1);
    EXPECT_GT(speed, 1.0f);
    EXPECT_GT(d->Body()->velocity().x, 0.5f) << "the body flies on after the release";
    EXPECT_FLOAT_EQ(d->Body()->drag(), 0.0f) << "its own drag restored";
    // One frame passes before the lookup, so the anchor need not vanish within the very call that
    // ends the drag.
    input.Frames(1);
    EXPECT_EQ(GameObject::Find(kCrateAnchor), nullptr);
    EXPECT_EQ(PulseTypes(), (std::vector<int>{4, 5})) << "success at the start, warning at the release";
}

// Each row starts the same drag, ends it by another route and then runs the same checks: the lock
// count goes from 1 back to 0, onDragEnded comes exactly once, and only DragEnded differs by
// route.
TEST_F(DraggableTest, EveryEndOfADragGivesTheWalkingLockBack) {
    enum class End { Release, Distance, Duration, JointBreak, Disable, HoverLift };
    struct Case {
        const char* name;
        End end;
        // DragEnded (with a DragFlick present) is raised on the end paths
        // only, not on a break or a disable.
        bool dragEndedRaised;
    };
    const Case cases[] = {
        {"release of the finger", End::Release, true},
        {"finger farther than endDragDistance", End::Distance, true},
        {"longer than maxDragDuration", End::Duration, true},
        {"the drag joint breaks", End::JointBreak, false},
        {"the component is disabled", End::Disable, false},
        {"a hover drag ends when the finger lifts", End::HoverLift, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pulse list keeps growing from row to row, so its length is noted here and only the
        // entries after it are checked.
        const size_t pulsesBefore = PulseTypes().size();
        started = ended = 0;
        Draggable* d = DraggableCrate({0, 0, 0}, true);
        d->lockWalking = true;
        // Exactly one of the two ways to start is switched on, so the hover row cannot be started
        // by the ordinary drag.
        d->startOnBeginDrag = c.end != End::HoverLift;
        d->startOnPointerEnter = c.end == End::HoverLift;
        if (c.end == End::Distance) {
            // With the centre held still the limit counts from the grab point and not from a crate
            // that trails the finger: 1.9 units is still inside the limit of 2, and 2.2 is
            // outside.
            d->endDragDistance = 2;
            d->moveCenterWithObject = false;
        }
        if (c.end == End::Duration) d->maxDragDuration = 0.5f;
        // Low enough for the jump below to break the joint: with a spring of 10 and a gap of
        // nearly 4 units the pull is about 40, far over 5, while the short move that starts the
        // drag stays under it.
        if (c.end == End::JointBreak) d->breakForce = 5;
        // DragEnded depends on this component being there. The window of zero keeps a flick out of
        // a test that is only about how drags end.
        d->gameObject()->AddComponent<game::DragFlick>()->flickWindow = 0;
        int dragEnded = 0;
        d->DragEnded += Action<>([&] { ++dragEnded; });
        d->gameObject()->SetActive(true);
        Frames(1);

        const Vector2 at = Screen(Vector3(0, 0, 0));
        input.Down(0, at);
        input.MoveTo(0, at + Vector2(20, 0), 2);
        ASSERT_TRUE(d->IsDragging());
        EXPECT_EQ(controller->walkingLockCount, 1);
        EXPECT_FALSE(controller->walkingEnabled);
        switch (c.end) {
            case End::Release:
            // Shares the steps of the release row, since both end with the finger lifted; what
            // differs is how the drag was started.
            case End::HoverLift:
                input.Frames(10);
                EXPECT_TRUE(d->IsDragging());
                input.Up(0, at + Vector2(20, 0));
                break;
            case End::Distance:
                input.MoveTo(0, Screen(Vector3(1.9f, 0, 0)), 5);
                EXPECT_TRUE(d->IsDragging()) << "within 2 units of the grab point";
                input.MoveTo(0, Screen(Vector3(2.2f, 0, 0)), 1);
                break;
            case End::Duration:
                // The limit of 0.5 s is 30 frames at 60 Hz, so the drag must survive the first 20
                // frames and be over after 40.
                input.Frames(20);
                EXPECT_TRUE(d->IsDragging());
                input.Frames(20);
                break;
            case End::JointBreak:
                input.MoveTo(0, Screen(Vector3(4, 0, 0)), 2);
                // The joint can only break in a physics step, so a few frames have to pass after
                // the jump before the result is checked.
                input.Frames(2);
                break;
            case End::Disable:
                // The finger is still down here: the component has to clean up by itself, without
                // any pointer event.
                d->set_enabled(false);
                break;
        }
        EXPECT_FALSE(d->IsDragging());
        EXPECT_EQ(controller->walkingLockCount, 0);
        EXPECT_TRUE(controller->walkingEnabled);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(dragEnded, c.dragEndedRaised ? 1 : 0);
        // Copied once, because begin and end must come from the same vector; two calls of
        // PulseTypes() might return two.
        const std::vector<int> all = PulseTypes();
        const std::vector<int> pulses(all.begin() + long(pulsesBefore), all.end());
        EXPECT_EQ(std::count(pulses.begin(), pulses.end(), 5), 1) << "one warning at the release";
        EXPECT_EQ(std::count(pulses.begin(), pulses.end(), 4), 1)
            << "one success at the start: a hover drag leaves it to the Hoverable";
        // Some rows ended the drag with the finger still down. Lifting it here keeps pointer 0
        // from entering the next row already pressed.
        input.Up(0, at);
        // Must happen inside the loop body: the DragEnded listener refers to this row's local
        // counter, and the next row puts its crate in the same place.
        Object::DestroyImmediate(d->gameObject());
    }
}

TEST_F(DraggableTest, ASpringMappingRampsTheSpringOverTheFirstSecond) {
    Draggable* d = DraggableCrate({0, 0, 0}, true);
    // Maps the seconds since the start, 0 to 1, onto a spring of 0 to 20: a quarter of a second
    // gives 5, half a second 10.
    d->springMapping = game::Mapping(0, 1, 0, 20);
    d->gameObject()->SetActive(true);
    Draggable* plain = DraggableCrate({0, 3, 0});
    Frames(1);

    const Vector2 at = Screen(Vector3(0, 0, 0));
    input.Down(0, at);
    input.MoveTo(0, at + Vector2(20, 0), 2);
    ASSERT_TRUE(d->springJoint);
    const float early = d->springJoint->spring();
    EXPECT_LT(early, 2.0f);
    input.Frames(30);
    // The spring is compared with the ramp at the current time. One frame at 60 Hz moves it by 20
    // / 60 = 0.33, so the tolerance of 0.7 allows for about two frames.
    EXPECT_NEAR(d->springJoint->spring(), 20.0f * (Time::time() - d->dragStartTime), 0.7f);
    input.Frames(60);
    const float late = d->springJoint->spring();
    // The ramp is not rounded up to its end: the last frame inside the first second sets the final
    // value, which may fall a frame's worth, about 0.33, short of 20.
    EXPECT_GT(late, 19.0f);
    EXPECT_LE(late, 20.0f);
    input.Frames(10);
    EXPECT_EQ(d->springJoint->spring(), late) << "the last value within the ramp stays";
    input.Up(0, at);

    const Vector2 other = Screen(Vector3(0, 3, 0));
    // A second pointer on a second crate, three units up and out of the way of the first, which
    // was dragged with the ramp.
    input.Down(1, other);
    input.MoveTo(1, other + Vector2(20, 0), 2);
    ASSERT_TRUE(plain->springJoint);
    EXPECT_EQ(plain->springJoint->spring(), 10.0f) << "without a ramp: springStrength";
    EXPECT_EQ(plain->springJoint->damper(), 0.0f);
    input.Up(1, other);
}

TEST_F(DraggableTest, WithoutPhysicsTheBodyJumpsToTheFingerThenFollowsSoftly) {
    Draggable* d = DraggableCrate({0, 0, 0}, true);
    d->physical = false;
    d->gameObject()->SetActive(true);
    Frames(1);
    // Grabbed 0.3 right of its centre.
    const Vector2 at = Screen(Vector3(0.3f, 0, 0));
    input.Down(0, at);
    input.MoveTo(0, at + Vector2(kPixelsPerUnit, 0), 2);
    ASSERT_TRUE(d->IsDragging());
    EXPECT_FALSE(d->springJoint);
    // The offset runs from the grab point to the body's centre, hence negative for a grab on the
    // right: 0 - 0.3.
    EXPECT_NEAR(d->grabOffset.x, -0.3f, 0.02f);
    // More than a second in all, so that the follow has reached its softest rate before it is
    // measured.
    input.Frames(70);
    // From one second on, 10 % of the gap per frame.
    const float target = 1.3f + d->grabOffset.x;
    const float before = d->transform()->position().x;
    input.MoveTo(0, at + Vector2(2 * kPixelsPerUnit, 0), 1);
    input.Frames(1);
    // Two frames lie between the two positions. With a gap of 1, one physics step leaves 0.9 of it
    // and two leave 0.81, which gives the lower and upper bounds below.
    const float gapBefore = target + 1 - before;
    const float after = d->transform()->position().x;
    // The body takes its MovePosition at the next physics step, which a
    // 60 Hz frame does not always have.
    EXPECT_GE(target + 1 - after, gapBefore * 0.9f * 0.9f - 0.01f);
    EXPECT_LE(target + 1 - after, gapBefore * 0.9f + 0.01f);
    // Long enough even if some frames have no physics step: 0.9 to the power of 50 is about 0.005,
    // so a gap of about 1 ends within the tolerance.
    input.Frames(60);
    EXPECT_NEAR(d->transform()->position().x, target + 1, 0.01f);
    input.Up(0, at);
}

TEST_F(DraggableTest, AQuickDragIsFlickedTheWayTheFingerLastWent) {
    struct Case {
        const char* name;
        int heldFrames;
        float impulseSign;  // 0: none
    };
    const Case cases[] = {
        {"released at once after a leftward move", 0, -1},
        {"held still before the release: the last move counts", 6, -1},
        {"after 0.6 s: no flick", 36, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draggable* d = DraggableCrate({0, 0, 0});
        d->gameObject()->AddComponent<game::DragFlick>();
        Frames(1);
        const Vector2 at = Screen(Vector3(0, 0, 0));
        input.Down(0, at);
        input.MoveTo(0, at - Vector2(20, 0), 3);
        // At 60 Hz, 6 frames hold the finger for 0.1 s and 36 for 0.6 s; the finger does not move
        // meanwhile, so the direction must come from the earlier move.
        input.Frames(c.heldFrames);
        // Taken right before the release, so that the difference one frame later shows the impulse
        // and not the speed the spring had already given the crate.
        const float before = d->Body()->velocity().x;
        input.Up(0, at - Vector2(20, 0));
        input.Frames(1);
        const float change = d->Body()->velocity().x - before;
        if (c.impulseSign == 0)
            EXPECT_NEAR(change, 0.0f, 1.0f);
        else
            EXPECT_LT(change, -50.0f) << "an impulse of 100 on a body of mass 1";
        Object::DestroyImmediate(d->gameObject());
    }
}

TEST_F(DraggableTest, ADragStartedOffTheColliderGrabsWhereThePressHit) {
    Draggable* d = DraggableCrate({2, 1, 0});
    Frames(1);
    // Pressed near the right edge; past the threshold the finger is off it.
    const Vector2 at = Screen(Vector3(2.45f, 1, 0));
    input.Down(0, at);
    // Done in a single frame, so the finger goes straight from the press on the crate to a spot
    // beside it, and the grab point can only come from the press.
    input.MoveTo(0, at + Vector2(30, 0), 1);
    ASSERT_TRUE(d->IsDragging());
    EXPECT_NEAR(d->dragCenter.x, 2.45f, 0.05f);
    EXPECT_NEAR(d->dragCenter.y, 1.0f, 0.05f);
    input.Up(0, at);
}

TEST_F(DraggableTest, ASecondFingerAndBlockedInputStartNothing) {
    Draggable* d = DraggableCrate({0, 0, 0});
    d->requireWalkingEnabled = true;
    Frames(1);
    const Vector2 at = Screen(Vector3(0, 0, 0));
    controller->LockWalking();
    input.Down(0, at);
    input.MoveTo(0, at + Vector2(20, 0), 2);
    EXPECT_FALSE(d->IsDragging()) << "walking is locked";
    // The refused press is lifted while the lock still holds, so it cannot turn into a drag once
    // walking is allowed again. The blocked press below is treated alike.
    input.Up(0, at);
    controller->UnlockWalking();

    controller->SetInputBlocked(true);
    input.Down(0, at);
    input.MoveTo(0, at + Vector2(20, 0), 2);
    EXPECT_FALSE(d->IsDragging()) << "input is blocked";
    input.Up(0, at);
    controller->SetInputBlocked(false);

    input.Down(0, at);
    input.MoveTo(0, at + Vector2(20, 0), 2);
    ASSERT_TRUE(d->IsDragging());
    // The drag belongs to pointer 0, so an end that carries the id 3 must leave it running.
    d->EndDrag(game::PointerPoint(3, Vector3::zero()));
    EXPECT_TRUE(d->IsDragging()) << "another pointer's end is ignored";
    input.Up(0, at);
    EXPECT_FALSE(d->IsDragging());
}

// A row without a switch above must stay at 0 throughout; with one, the body reports its first
// rest and then one more after the drag, 1 and then 2.
TEST_F(DraggableTest, TheSettledBodyIsReportedOncePerDragToASegmentSwitchAbove) {
    struct Case {
        const char* name;
        bool switchAbove;
        int beforeDrag;
        int afterDrag;
    };
    const Case cases[] = {
        {"a segment switch on the parent", true, 1, 2},
        {"no switch above: never raised", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draggable* d = DraggableCrate({0, 0, 0}, true);
        GameObject* holder = GameObject::Create("Holder");
        if (c.switchAbove) holder->AddComponent<game::HoverValueSwitch>();
        // Done while the crate is inactive, so that it wakes under its final parent, with or
        // without the switch there.
        d->transform()->SetParent(holder->transform(), true);
        // Gives the crate a drag of its own to return to after the release; with none it would
        // drift on and not fall asleep.
        d->gameObject()->GetComponent<Rigidbody>()->set_drag(2);
        d->gameObject()->SetActive(true);
        int settled = 0;
        d->BodySettled() += Action<>([&] { ++settled; });
        input.Frames(150);
        EXPECT_TRUE(d->Body()->IsSleeping());
        EXPECT_EQ(settled, c.beforeDrag) << "asleep before any drag";
        // More frames asleep must not raise the event again: it marks the moment of coming to
        // rest, not the state.
        input.Frames(10);
        EXPECT_EQ(settled, c.beforeDrag);
        const Vector2 at = Screen(Vector3(0, 0, 0));
        input.Down(0, at);
        input.MoveTo(0, at + Vector2(40, 0), 4);
        EXPECT_TRUE(d->IsDragging());
        input.Up(0, at + Vector2(40, 0));
        input.Frames(400);
        EXPECT_TRUE(d->Body()->IsSleeping());
        EXPECT_EQ(settled, c.afterDrag);
        Object::DestroyImmediate(holder);
    }
}

TEST_F(DraggableTest, ASpringDragThrowsAQuickSwipeAndLetsGoWhenItsJointBreaks) {
    struct Case {
        const char* name;
        int heldFrames;
        bool flicked;
    };
    const Case cases[] = {
        {"released 0.1 s after a leftward swipe", 0, true},
        {"released after 0.6 s", 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Crate({0, 0, 0});
        auto* drag = go->AddComponent<game::SpringDrag>();
        Frames(1);
        const Vector2 at = Screen(Vector3(0, 0, 0));
        input.Down(0, at);
        input.MoveTo(0, at - Vector2(20, 0), 3);
        ASSERT_TRUE(drag->IsDragging());
        input.Frames(c.heldFrames);
        // The last move is leftward in both rows, after the hold, so only the time since the start
        // decides whether there is a throw.
        input.MoveTo(0, at - Vector2(25, 0), 1);
        const float before = drag->body->velocity().x;
        input.Up(0, at - Vector2(25, 0));
        input.Frames(1);
        EXPECT_FALSE(drag->IsDragging());
        if (c.flicked)
            EXPECT_LT(drag->body->velocity().x - before, -50.0f);
        else
            EXPECT_NEAR(drag->body->velocity().x - before, 0.0f, 1.0f);
        Object::DestroyImmediate(go);
    }

    GameObject* go = Crate({0, 0, 0});
    auto* drag = go->AddComponent<game::SpringDrag>();
    // Set after the rows above so that only this crate has a weak joint; the far jump below then
    // strains it beyond 8.
    drag->breakForce = 8;
    Frames(1);
    const Vector2 at = Screen(Vector3(0, 0, 0));
    input.Down(0, at);
    input.MoveTo(0, at + Vector2(20, 0), 2);
    ASSERT_TRUE(drag->IsDragging());
    input.MoveTo(0, Screen(Vector3(4, 0, 0)), 2);
    input.Frames(2);
    EXPECT_FALSE(drag->IsDragging()) << "the break on the anchor releases the drag";
    input.Up(0, Screen(Vector3(4, 0, 0)));
}

}  // namespace
}  // namespace world_test
