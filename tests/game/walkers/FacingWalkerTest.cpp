// Facing and screen-bound walkers on the walker tests' path network: where
// a facing walker goes from a place and a facing, where a screen-bound one
// turns on screens seen from scripted camera positions, and how it greets
// the player's character.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CharacterFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/walkers/BehaviourEnabler.h"
#include "game/walkers/FacingWalker.h"
#include "game/walkers/ScreenBoundWalker.h"

namespace walkers_test {
namespace {

using game::FacingWalker;
using game::ScreenBoundWalker;

// Facing() builds a walker of either type and lets it start; the tests then watch its facing, its
// parameter and the spline it is on. Facing is 1 towards higher parameters and -1 towards lower
// ones. On the flat path a parameter p lies at x = -5 + 10p, so 0.2 is x = -3.
class FacingWalkerTest : public CharacterTest {
protected:
    // A walker of type T on the path, facing `facing`, with its route
    // finder; a screen-bound one carries a trigger, a kinematic body and
    // its greeting child. Started by a frame, in which it walks on.
    template <class T>
    T* Facing(Intersector* on, float parameter, int facing, bool withFinder = true) {
        World& w = World::current();
        // The object is put together inside one batch, with its finder, facing, scale and trigger
        // set, and is placed on the spline only after the batch has ended.
        w.BeginBatch();
        GameObject* go = Track(GameObject::Create("Greeter"));
        auto* walker = go->AddComponent<T>();
        if (withFinder) {
            auto* finder = go->AddComponent<game::RouteFinder>();
            finder->raycastVisibility = false;
            finder->SetWalker(walker);
            // The link goes both ways: the finder knows its walker and the walker its finder.
            // Without withFinder both are left out, which gives a walker that cannot plan a route.
            walker->routeFinder = Ref(finder);
        }
        walker->halfHeightOffset = false;
        // Authored as a scene would: the sprite already faces the walker's way.
        walker->facing = facing;
        go->transform()->set_localScale({float(facing), 1.0f, 1.0f});
        if constexpr (std::is_same_v<T, ScreenBoundWalker>) {
            auto* trigger = go->AddComponent<SphereCollider>();
            trigger->set_radius(0.5f);
            trigger->set_isTrigger(true);
            go->AddComponent<Rigidbody>()->set_isKinematic(true);
            // ChildScale() looks this child up by name, so the two strings must stay the same.
            // Only screen-bound walkers get one.
            GameObject::CreateIn(*go->scene(), "Greeting", go->transform());
        }
        w.EndBatch();
        walker->SetSplineAndParameter(SplineOf(on), parameter);
        // Callers get back a walker that is normally already on its way, so a test that needs it
        // standing or elsewhere calls Stop() first.
        Frames(1);
        return walker;
    }

    static float ChildScale(ScreenBoundWalker* walker) { return walker->transform()->Find("Greeting")->localScale().x; }
    // Viewport x is 0 at the left edge of the view and 1 at the right, so it gives the walker's
    // place on screen wherever the camera stands.
    float ViewportX(const Component* c) const { return camera->WorldToViewportPoint(c->transform()->position()).x; }
};

TEST_F(FacingWalkerTest, WalksOnFromItsPlaceInTheWayItFaces) {
    // A path along x from -5 to 5 (parameter 0.5 at x = 0), crossed at x = 0
    // by an upright one.
    struct Case {
        const char* name;
        bool crossed;
        float parameter;
        int facing;
        int endFacing;
        const char* endSpline;
        float endParameter;
    };
    const Case cases[] = {
        {"at the far end facing out: turns, walks to the previous crossing", true, 1.0f, 1, -1, "Flat", 0.5f},
        {"at the near end facing out: turns, walks to the next crossing", true, 0.0f, -1, 1, "Flat", 0.5f},
        {"no crossing ahead: walks to the end", false, 0.3f, 1, 1, "Flat", 1.0f},
        {"no crossing behind: walks to the start", false, 0.3f, -1, -1, "Flat", 0.0f},
        {"a crossing ahead: walks to it", true, 0.2f, 1, 1, "Flat", 0.5f},
    };
    // Each case builds its own network, as only some have the upright path. Facing 1 at parameter
    // 1.0 there is nothing ahead, so the walker turns to -1 and goes back to the crossing at 0.5;
    // facing 1 at 0.2 it has that crossing ahead and keeps its facing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCharacterCase();
        Intersector* flat = Flat("Flat", 0.0f, 0.0f);
        if (c.crossed) Upright("Upright", 0.0f);
        Settle();
        auto* walker = Facing<FacingWalker>(flat, c.parameter, c.facing);
        EXPECT_TRUE(walker->IsWalking());
        // The walk on covers one stretch only: the walker comes to rest at the crossing or at the
        // path's end and does not go on from there by itself.
        WalkToEnd(walker);
        EXPECT_EQ(walker->facing, c.endFacing);
        // The sign of the x scale mirrors the sprite, so it has to change together with the facing
        // on every turn.
        EXPECT_EQ(walker->transform()->localScale().x, float(c.endFacing));
        EXPECT_EQ(walker->Spline()->gameObject()->name(), c.endSpline);
        EXPECT_NEAR(walker->Parameter(), c.endParameter, 2e-3f);
    }
}

TEST_F(FacingWalkerTest, TakesACrossingAtItsPlaceOnlyWhenItPointsItsWay) {
    Intersector* flat = Flat("Flat", 0.0f, 0.0f);
    Upright("Upright", 0.0f);
    Settle();
    ASSERT_EQ(flat->intersections.Count(), 1u);
    const auto node = flat->intersections.ValueAt(0);
    // The node's kind is compared with a facing. It is read from the network instead of being
    // written down, so the cases hold whichever sign the crossing has.
    const int kind = node->GetKind();
    struct Case {
        const char* name;
        int facing;
        const char* endSpline;
    };
    const Case cases[] = {
        {"its kind: onto the other spline", kind, "Upright"},
        {"the other kind: walked past", -kind, "Flat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The walker is started away from the crossing and moved onto it once stopped. Started on
        // the crossing, it would have walked off in the frame inside Facing(), before its
        // direction was set.
        auto* walker = Facing<FacingWalker>(flat, 0.9f, 1);
        walker->Stop();
        walker->set_Parameter(node->Parameter());
        walker->SetDirection(c.facing);
        ASSERT_TRUE(walker->WalkOn());
        WalkToEnd(walker);
        EXPECT_EQ(walker->Spline()->gameObject()->name(), c.endSpline);
        // Walking past the crossing takes it to the end it faces: parameter 1 for facing 1,
        // parameter 0 for facing -1. Which of the two applies depends on the node's kind.
        if (std::string(c.endSpline) == "Flat") {
            EXPECT_NEAR(walker->Parameter(), c.facing > 0 ? 1.0f : 0.0f, 2e-3f);
        }
        // The network is kept for the next case, so only the walker is removed, with a frame run
        // before the next one is made.
        Object::Destroy(walker->gameObject());
        Frames(1);
    }
}

TEST_F(FacingWalkerTest, StaysWhereItIsWhenNoWayLeadsAnywhere) {
    Intersector* flat = Flat("Flat", 0.0f, 0.0f);
    Settle();
    // Without a route finder no walk can start either way: it must not
    // turn and retry for ever.
    auto* walker = Facing<FacingWalker>(flat, 0.4f, 1, false);
    EXPECT_FALSE(walker->IsWalking());
    EXPECT_FALSE(walker->WalkOn());
    // Looking the other way must leave no trace: when neither direction gives a walk, the facing
    // is still the one it had.
    EXPECT_EQ(walker->facing, 1);
    EXPECT_NEAR(walker->Parameter(), 0.4f, 1e-5f);
}

TEST_F(FacingWalkerTest, FollowsARouteAndWalksOnEachTimeItIsReached) {
    Intersector* flat = Flat("Flat", 0.0f, 0.0f);
    Settle();
    auto* walker = Facing<FacingWalker>(flat, 0.2f, 1);
    walker->Stop();
    walker->FollowRouteAndContinue(Line({{flat, 0.2f}, {flat, 0.4f}}), true);
    // 0.4 is 2 m away, a second's walk.
    Frames(90);
    EXPECT_TRUE(walker->IsWalking()) << "the reached route ends in a walk on";
    EXPECT_GT(walker->Parameter(), 0.4f);
    // From 0.4 to the end is 6 m, about three seconds at this pace. The 600 frames are only a
    // limit; the loop ends at the turn.
    for (int i = 0; i < 600 && walker->facing == 1; ++i) Frames(1);
    SCOPED_TRACE("at the path's end it turns and walks on again");
    EXPECT_EQ(walker->facing, -1);
    EXPECT_TRUE(walker->IsWalking());

    // This ends the walking on as well as the current walk, so the move to 0.7 below is an
    // ordinary one that ends where it arrives.
    walker->StopWalking();
    EXPECT_FALSE(walker->IsWalking());
    ASSERT_TRUE(walker->MoveToParameter(0.7f, false));
    WalkToEnd(walker);
    // Ten more frames give a mistaken walk on time to show before the checks.
    Frames(10);
    SCOPED_TRACE("after StopWalking a reached route ends the walk");
    EXPECT_FALSE(walker->IsWalking());
    EXPECT_NEAR(walker->Parameter(), 0.7f, 2e-3f);
}

TEST_F(FacingWalkerTest, AScreenBoundWalkerTurnsNearTheViewportEdges) {
    // A long path from x = -20 to 20; the walker starts at x = 2 walking
    // right, under a camera moved sideways.
    struct Case {
        const char* name;
        float cameraX;
        int facing;
        float edge;
    };
    const Case cases[] = {
        {"walking right, camera centred: turns at 95 %", 0.0f, 1, 0.95f},
        {"walking right, camera to the right: turns later at 95 %", 3.0f, 1, 0.95f},
        {"walking left, camera centred: turns at 5 %", 0.0f, -1, 0.05f},
        {"walking left, camera to the left: turns at 5 %", -4.0f, -1, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCharacterCase();
        camera->transform()->set_position({c.cameraX, 0.0f, -10.0f});
        Intersector* path = Path("Long", {{-20, 0}, {20, 0}});
        Settle();
        auto* walker = Facing<ScreenBoundWalker>(path, 0.55f, c.facing);
        // A negative value means no turn so far; it cannot be confused with the places expected
        // here, which are 0.05 and 0.95.
        float turnedAt = -1.0f;
        for (int i = 0; i < 1200 && turnedAt < 0.0f; ++i) {
            Frames(1);
            // The place is read in the very frame in which the facing changes, before the walker
            // can move away from the edge; the tolerance of 0.01 leaves room for one frame's step.
            if (walker->facing != c.facing) turnedAt = ViewportX(walker);
        }
        ASSERT_GE(turnedAt, 0.0f) << "never turned";
        EXPECT_NEAR(turnedAt, c.edge, 0.01f);
        EXPECT_TRUE(walker->IsWalking());
        SCOPED_TRACE("walking away from the edge it turns no more");
        // Just after the turn the walker is still close to the edge. A check of its place alone,
        // without its direction, would turn it back again in the next frames.
        Frames(30);
        EXPECT_EQ(walker->facing, -c.facing);
    }
}

TEST_F(FacingWalkerTest, GreetsThePlayerMetHeadOnAndWalksOnAfterIt) {
    Intersector* path = Flat("Flat", 0.0f, 0.0f);
    Settle();
    auto* player = Character(path, 0.2f, true);
    auto* greeter = Facing<ScreenBoundWalker>(path, 0.8f, -1);
    // The test never gives the greeter its player: the greeter has it after its first frame, with
    // the player created beforehand.
    ASSERT_EQ(greeter->player.get(), player);
    ASSERT_TRUE(player->MoveToParameter(0.9f, false));
    for (int i = 0; i < 300 && !greeter->greeting; ++i) Frames(1);
    ASSERT_TRUE(greeter->greeting);
    EXPECT_FALSE(player->IsWalking());
    EXPECT_FALSE(greeter->IsWalking());

    // The child swings between 1 and 1.4 every 0.2 s.
    float low = 10.0f, high = 0.0f;
    // 24 frames are 0.4 s, two spans of 0.2 s, enough to see both ends of the swing.
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        low = std::min(low, ChildScale(greeter));
        high = std::max(high, ChildScale(greeter));
    }
    EXPECT_NEAR(low, 1.0f, 0.05f);
    EXPECT_NEAR(high, 1.4f, 0.05f);

    // The player walks back, then once more within the wait: one turn.
    ASSERT_TRUE(player->MoveToParameter(0.0f, false));
    Frames(30);
    // This second start comes 0.5 s after the first, while the wait begun by the first is still
    // running.
    ASSERT_TRUE(player->MoveToParameter(0.05f, false));
    Frames(60);
    EXPECT_TRUE(greeter->greeting) << "still waiting 1.5 s after the first start";
    // By the end of these frames 130 have passed since the first start, about 2.17 s, and 100
    // since the second. The wait must therefore end between 1.5 and 2.17 s after the first start.
    Frames(40);
    EXPECT_FALSE(greeter->greeting);
    EXPECT_EQ(greeter->facing, 1);
    EXPECT_TRUE(greeter->IsWalking());
    EXPECT_EQ(ChildScale(greeter), 1.0f);
    // This brings the time since the second start to 160 frames, about 2.67 s. Had that start
    // begun a wait of its own, it would have run out by now and turned the greeter back to -1.
    Frames(60);
    SCOPED_TRACE("the second start began no second wait");
    EXPECT_EQ(greeter->facing, 1);
}

TEST_F(FacingWalkerTest, AMeetingDuringTheWaitGreetsAfresh) {
    Intersector* path = Flat("Flat", 0.0f, 0.0f);
    Settle();
    auto* player = Character(path, 0.2f, true);
    auto* greeter = Facing<ScreenBoundWalker>(path, 0.8f, -1);
    ASSERT_TRUE(player->MoveToParameter(0.9f, false));
    for (int i = 0; i < 300 && !greeter->greeting; ++i) Frames(1);
    ASSERT_TRUE(greeter->greeting);
    ASSERT_TRUE(player->MoveToParameter(0.0f, false));
    Frames(30);
    // Back towards the greeter within the wait.
    ASSERT_TRUE(player->MoveToParameter(0.9f, false));
    // The target of 0.9 lies beyond the greeter, so the player has to meet it again on the way and
    // be stopped short.
    for (int i = 0; i < 120 && player->IsWalking(); ++i) Frames(1);
    EXPECT_FALSE(player->IsWalking()) << "stopped by the new greeting";
    // These 2.5 s are longer than the wait, which the test above shows to be over within about
    // 2.17 s. A first wait still running would have turned the greeter by now. The player stands
    // still, so nothing begins a new one.
    Frames(150);
    SCOPED_TRACE("the first wait was cancelled: no turn without a new start");
    EXPECT_TRUE(greeter->greeting);
    EXPECT_EQ(greeter->facing, -1);
}

TEST_F(FacingWalkerTest, APlayerWalkingTheSameWayIsNotGreetedUntilItLeaves) {
    Intersector* path = Flat("Flat", 0.0f, 0.0f);
    Settle();
    auto* player = Character(path, 0.1f, true);
    // The player starts 2 m behind the greeter and has to be the faster of the two to overtake it.
    player->speed = 4.0f;
    auto* greeter = Facing<ScreenBoundWalker>(path, 0.3f, 1);
    ASSERT_TRUE(player->MoveToParameter(0.95f, false));
    bool greetedWhileInside = false;
    for (int i = 0; i < 300 && !greeter->greeting; ++i) {
        Frames(1);
        const float apart = std::fabs(player->transform()->position().x - greeter->transform()->position().x);
        // The loop ends with the frame in which the greeting begins, so this tells whether the two
        // were then still closer than 0.5, the radius Facing() gives the trigger.
        if (apart < 0.5f && greeter->greeting) greetedWhileInside = true;
    }
    EXPECT_FALSE(greetedWhileInside);
    SCOPED_TRACE("overtaken, it turns to the player as the player leaves");
    ASSERT_TRUE(greeter->greeting);
    EXPECT_EQ(greeter->facing, -1);
    EXPECT_GT(player->transform()->position().x, greeter->transform()->position().x);
}

TEST_F(FacingWalkerTest, TheEnablerSwitchesItsTargetOnAndNeverOffInPlay) {
    GameObject* go = Track(GameObject::Create("Enabler"));
    // The target is itself an enabler, without a target of its own; all the test needs from it is
    // an enabled flag that can be switched.
    auto* target = go->AddComponent<game::BehaviourEnabler>();
    target->set_enabled(false);
    auto* enabler = go->AddComponent<game::BehaviourEnabler>();
    enabler->target = Ref<Behaviour>(target);
    Frames(1);
    EXPECT_TRUE(target->enabled());
    enabler->set_enabled(false);
    EXPECT_TRUE(target->enabled());
}

}  // namespace
}  // namespace walkers_test
