/*
 * Applies camera shots, alone and in groups, and checks where the camera ends, how long it takes
 * and what becomes of the player's character. A typical test places a shot, runs a frame so that
 * components start, applies the shot, then plays the blend out through SecondsToArrival before it
 * reads the end position. The group tests hang three shots under one parent and also watch the
 * waiting objects, the input block and the applied event. Table cases run one after another in the
 * same test, so each pass destroys or resets what the next one would trip over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/camera/CameraSettingGroup.h"
#include "game/framework/Exceptions.h"
#include "game/walkers/DistanceActivator.h"
#include "game/walkers/PlayerWalker.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::CameraSettingGroup;
using game::DistanceActivated;
using game::DistanceActivator;
using game::Intersector;
using game::MoveOnSpline;
using game::TargetedCameraSetting;

class CameraSettingTest : public CameraTest {
public:
    // The player's character on a path along x at z = 0.
    MoveOnSpline* Player(Intersector* path, float parameter) {
        MoveOnSpline* walker = Walker(path, parameter, "Character");
        // This tag is the link between a shot and its character: the shots find the walker by it
        // and hold no reference set by the test.
        walker->gameObject()->set_tag(std::string(game::kPlayerTag));
        return walker;
    }
};

// The blend time is picked in order: a positive time given in the call, else the time pending on
// the controller, else 1 second. A given 0 or -3 counts as none, so with 1.5 pending the blend
// takes 1.5 s.
TEST_F(CameraSettingTest, ApplyCutsOrBlendsWithTheGivenOrPendingTime) {
    struct Case {
        const char* name;
        std::function<void(CameraSetting&, CameraController&)> apply;
        // Seconds to arrival; 0 for a cut, which arrives inside the call.
        float seconds;
    } cases[] = {
        {"a cut", [](CameraSetting& s, CameraController&) { s.Apply(false, false, -1.0f); }, 0.0f},
        {"a blend with no time of its own takes the default",
         [](CameraSetting& s, CameraController&) { s.Apply(false, true, 0.0f); }, 1.0f},
        {"a blend with no time of its own takes the pending one",
         [](CameraSetting& s, CameraController& c) {
             c.SetNextMoveDuration(2.0f);
             s.Apply(false, true, 0.0f);
         },
         2.0f},
        {"a negative time is no time",
         [](CameraSetting& s, CameraController& c) {
             // The pending 1.5 s makes the outcome telling: neither the default of 1 s nor a cut
             // could give the same result.
             c.SetNextMoveDuration(1.5f);
             s.Apply(false, true, -3.0f);
         },
         1.5f},
        {"a blend time of its own", [](CameraSetting& s, CameraController&) { s.BlendCamera(0.5f); }, 0.5f},
        {"the inspector button cuts", [](CameraSetting& s, CameraController&) { s.SetCameraPosition(); }, 0.0f},
    };
    CameraSetting* start = Shot("Start", Vector3(0, 0, -10));
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to the start shot gives each case the same way to travel, and gives the
        // controller a living shot, since the previous pass destroyed its own.
        cameraController->CutTo(start);
        CameraSetting* shot = Shot("Shot", Vector3(4, 1, -10));
        bool arrived = false;
        // The lambda refers to a local of this pass, so it must not run once the pass is over. The
        // shot it is registered with is destroyed at the end of the pass.
        cameraController->arrived.AddListener(Action<>(shot, [&arrived] { arrived = true; }));
        c.apply(*shot, *cameraController);
        EXPECT_EQ(Current(), shot);
        // The exact comparison works because 0 is a marker copied from the table, not a computed
        // time. No frame has run since the call, so a cut must have raised the event inside it.
        if (c.seconds == 0.0f) {
            EXPECT_TRUE(arrived);
        } else {
            EXPECT_FALSE(arrived);
            // This has to come before the position check: it plays the blend to its end, and until
            // then the camera is still on its way.
            EXPECT_EQ(SecondsToArrival(), c.seconds);
        }
        EXPECT_EQ(CameraPosition(), Vector3(4, 1, -10));
        Object::DestroyImmediate(shot->gameObject());
    }
}

// A missing controller is no error here. Both ways of applying, a blend and a cut, are tried, and
// the camera stays at its first place with no current shot.
TEST_F(CameraSettingTest, WithoutAControllerOnTheCameraNothingHappens) {
    CameraSetting* shot = Shot("Shot", Vector3(4, 1, -10));
    Frames(1);
    Object::DestroyImmediate(cameraController);
    shot->Apply(false, true, 1.0f);
    shot->Apply(false, false, -1.0f);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, -10));
    EXPECT_EQ(Current(), nullptr);
}

// The character jumps within the call while the camera's blend still has its full second to run.
// It moves only when the call asks for it and the shot names a spline; either one missing leaves
// it at 0.2 on the low path.
TEST_F(CameraSettingTest, ApplyingWithTheCharacterPutsItOnTheShotsPathAtOnce) {
    struct Case {
        const char* name;
        bool withCharacter;
        bool withSpline;
        bool moved;
    } cases[] = {
        {"with the character", true, true, true},
        {"without the character", false, true, false},
        {"a shot without a character spline", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // The last case ended at the shot with x = 3, so the camera is set back to leave the next
        // blend a distance to cover.
        camera->transform()->set_position(Vector3(0, 0, -10));
        Intersector* low = Flat("Low", 0, 0);
        Intersector* high = Flat("High", 2, 0);
        Settle();
        MoveOnSpline* player = Player(low, 0.2f);
        Frames(1);
        CameraSetting* shot = Shot("Shot", Vector3(3, 0, -10));
        if (c.withSpline) shot->characterSpline = Ref(SplineOf(high));
        shot->characterParameter = 0.75f;
        shot->Apply(c.withCharacter, true, 1.0f);
        EXPECT_TRUE(cameraController->IsMoving()) << "the blend goes on";
        if (c.moved) {
            EXPECT_EQ(player->Spline(), SplineOf(high));
            EXPECT_FLOAT_EQ(player->Parameter(), 0.75f);
            // The height of 2 is the one given to the high path, and x = 2.5 is the point three
            // quarters along it, so both the path and the parameter were taken from the shot.
            EXPECT_EQ(player->transform()->position(), Vector3(2.5f, 2, 0));
        } else {
            EXPECT_EQ(player->Spline(), SplineOf(low));
            EXPECT_FLOAT_EQ(player->Parameter(), 0.2f);
        }
        EXPECT_EQ(SecondsToArrival(), 1.0f);
        Object::DestroyImmediate(shot->gameObject());
    }
}

TEST_F(CameraSettingTest, ActivateWithCharacterBlendsInOneSecond) {
    Intersector* path = Flat("Path", 0, 0);
    Settle();
    MoveOnSpline* player = Player(path, 0.2f);
    CameraSetting* shot = Shot("Shot", Vector3(3, 0, -10));
    shot->characterSpline = Ref(SplineOf(path));
    shot->characterParameter = 0.6f;
    Frames(1);
    // A pending time would win over the default, so the 1 s measured below shows that the method
    // brings a time of its own, which beats the 3 s.
    cameraController->SetNextMoveDuration(3.0f);
    shot->ActivateWithCharacter();
    EXPECT_FLOAT_EQ(player->Parameter(), 0.6f);
    EXPECT_EQ(SecondsToArrival(), 1.0f);
}

// The walker is looked up by tag, then cached, and the controller's player-changed event makes the
// next call look again. A failed lookup is not remembered: the call that throws here succeeds once
// a player exists.
TEST_F(CameraSettingTest, TheCharacterWalkerIsFoundByThePlayerTagAndFollowsThePlayer) {
    CameraSetting* shot = Shot("Shot", Vector3(3, 0, -10));
    EXPECT_THROW(shot->GetCharacterWalker(), game::NullReferenceError);
    Intersector* path = Flat("Path", 0, 0);
    Settle();
    MoveOnSpline* first = Player(path, 0.2f);
    EXPECT_EQ(shot->GetCharacterWalker(), first);
    EXPECT_EQ(shot->GetCharacterWalker(), first);
    MoveOnSpline* second = Walker(path, 0.4f, "Second");
    // With the tag moved to the second walker a fresh lookup would find that one, so getting the
    // first one back can come only from the cache.
    first->gameObject()->set_tag("Untagged");
    second->gameObject()->set_tag(std::string(game::kPlayerTag));
    EXPECT_EQ(shot->GetCharacterWalker(), first) << "cached until the player changes";
    controller->InvokeOnPlayerChanged();
    EXPECT_EQ(shot->GetCharacterWalker(), second);
    // Two lookups have succeeded by tag by now, one on each side of the event. If each had added a
    // listener, the count would be 2.
    EXPECT_EQ(controller->onPlayerChanged.listenerCount(), 1u) << "one listener however often looked up";
}

// The shot stops the walk under way and starts it again towards the end of the route already
// planned, here 0.8. With no route there is nothing to restart, so the journal stays empty and the
// character stays at 0.1.
TEST_F(CameraSettingTest, BlendWithCharacterSendsItOnToItsRouteEnd) {
    struct Case {
        const char* name;
        bool planned;
    } cases[] = {
        {"a walk under way goes on", true},
        {"no route planned yet: the character stays", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        camera->transform()->set_position(Vector3(0, 0, -10));
        Intersector* path = Flat("Path", 0, 0);
        Settle();
        MoveOnSpline* player = Player(path, 0.1f);
        CameraSetting* shot = Shot("Shot", Vector3(3, 0, -10));
        Frames(1);
        if (c.planned) {
            ASSERT_TRUE(player->MoveTo(game::SplinePosition(SplineOf(path), 0.8f), false));
            // Two frames get the first walk under way, so that the restart has something to stop.
            Frames(2);
        }
        // Recording begins after the first MoveTo, which keeps that walk's own start out of the
        // journal. The stop and start compared below thus come from BlendWithCharacter.
        Record(player);
        shot->BlendWithCharacter(1.0f);
        EXPECT_EQ(Journal(), c.planned ? (std::vector<std::string>{"stopped", "started"}) : std::vector<std::string>{});
        SecondsToArrival();
        WalkToEnd(player);
        if (c.planned)
            EXPECT_NEAR(player->Parameter(), 0.8f, 1e-5f);
        else
            EXPECT_FLOAT_EQ(player->Parameter(), 0.1f);
        EXPECT_EQ(Current(), shot);
        Object::DestroyImmediate(shot->gameObject());
    }
}

TEST_F(CameraSettingTest, TargetedShotsTurnTheCameraAlignAndToggle) {
    auto* a = Shot<TargetedCameraSetting>("A", Vector3(2, 1, -10), 30.0f);
    auto* b = Shot<TargetedCameraSetting>("B", Vector3(-3, 4, -12), 60.0f);
    // The buttons need a partner: they are off until the shot's other is set.
    EXPECT_FALSE(a->ButtonsEnabled());
    a->other = Ref(b);
    b->other = Ref(a);
    EXPECT_TRUE(a->ButtonsEnabled());
    Frames(1);

    a->MoveCameraHere();
    EXPECT_EQ(CameraPosition(), Vector3(2, 1, -10));
    // The turn between the two rotations is measured instead of their components, because a
    // quaternion and its negative stand for the same rotation.
    EXPECT_LT(Quaternion::Angle(CameraRotation(), a->transform()->rotation()), 1e-3f);

    // The camera stands at a: the toggle shows b, then a again.
    a->ToggleCamera();
    EXPECT_EQ(CameraPosition(), b->transform()->position());
    EXPECT_EQ(Current(), b);
    // Called on the same shot as before, yet it goes the other way: the choice depends on which of
    // the two the camera is at.
    a->ToggleCamera();
    EXPECT_EQ(CameraPosition(), a->transform()->position());
    EXPECT_EQ(Current(), a);

    a->AlignWithOther();
    // Aligning takes x and y from the other shot and keeps the shot's own z: (2, 1, -10) beside
    // (-3, 4, -12) becomes (-3, 4, -10).
    EXPECT_EQ(a->transform()->position(), Vector3(-3, 4, -10));

    // Shots of one parent: the parent moves, both keep their places.
    Transform* parent = GameObject::Create("Shots")->transform();
    parent->set_position(Vector3(1, 1, 5));
    auto* c = Shot<TargetedCameraSetting>("C", Vector3(0, 0, -10));
    auto* d = Shot<TargetedCameraSetting>("D", Vector3(6, 2, -11));
    c->transform()->SetParent(parent, true);
    d->transform()->SetParent(parent, true);
    c->other = Ref(d);
    c->AlignWithOther();
    // The parent takes the x and y of the other shot and keeps its z of 5. Moving it by the
    // difference between the shots, (6, 2), would have put it at (7, 3, 5).
    EXPECT_EQ(parent->position(), Vector3(6, 2, 5));
    EXPECT_EQ(c->transform()->position(), Vector3(6, 2, -10));
    // D stays where it was in the world although its parent moved by (5, 1), so its local position
    // has to make up for that move.
    EXPECT_EQ(d->transform()->position(), Vector3(6, 2, -11));
}

// This is the reverse of applying a shot: the camera is placed by hand and the shot takes over its
// position.
TEST_F(CameraSettingTest, SetTargetPositionMovesTheShotToTheCamera) {
    CameraSetting* shot = Shot("Shot", Vector3(4, 1, -10));
    camera->transform()->set_position(Vector3(-2, 3, -9));
    shot->SetTargetPosition();
    EXPECT_EQ(shot->transform()->position(), Vector3(-2, 3, -9));
}

// Holds one group, one activator and a journal note for the applied event. Build makes them
// afresh, so a test that calls it in a loop must destroy the earlier set itself.
class CameraSettingGroupTest : public CameraTest {
public:
    // A group of three shots along x, and two objects waiting for the
    // activator far ahead.
    void Build(bool skipActivation) {
        group = GameObject::Create("Shots")->AddComponent<CameraSettingGroup>();
        group->skipActivation = skipActivation;
        for (int i = 0; i < 3; ++i) {
            // The shots stand at x = 4, 8 and 12, so the camera's x alone tells which index was
            // applied.
            CameraSetting* shot = Shot("Shot " + std::to_string(i), Vector3(4.0f * float(i + 1), 0, -10));
            shot->transform()->SetParent(group->transform(), true);
        }
        activator = GameObject::Create("Activator")->AddComponent<DistanceActivator>();
        // The objects wait far beyond the last shot at x = 12, so a camera that reaches a shot is
        // still nowhere near them.
        for (float x : {500.0f, 600.0f}) {
            auto* waiting = GameObject::Create("Waiting")->AddComponent<DistanceActivated>();
            waiting->transform()->set_position(Vector3(x, 0, 0));
            activator->activatables.emplace_back(waiting);
        }
        group->onSettingApplied.AddListener(Action<>([] { Note("applied"); }));
        // The group fills its list of shots from its children at start, so the children have to be
        // in place before this frame. After it the waiting objects are inactive.
        Frames(1);
    }
    int ActiveWaiting() const {
        int n = 0;
        for (const auto& waiting : activator->activatables) n += waiting->gameObject()->activeSelf();
        return n;
    }

    CameraSettingGroup* group = nullptr;
    DistanceActivator* activator = nullptr;
};

// A valid index moves the camera, lifts the input block, raises the event and, unless
// skipActivation is set, wakes both waiting objects. With three shots, index 3 or 30 does none of
// this and throws nothing.
TEST_F(CameraSettingGroupTest, ApplySettingByIndex) {
    struct Case {
        const char* name;
        int index;
        bool skipActivation;
        bool blend;
        float x;  // where the camera ends
        int active;
        bool applied;
    } cases[] = {
        {"a cut to the second shot", 1, false, false, 8, 2, true},
        {"a blend to the third", 2, false, true, 12, 2, true},
        {"without activation", 0, true, false, 4, 0, true},
        {"an index at the end is ignored", 3, false, false, 0, 0, false},
        {"an index far past the end is ignored", 30, false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.skipActivation);
        ASSERT_EQ(group->GetSettings().size(), 3u);
        ASSERT_EQ(ActiveWaiting(), 0);
        // Input is blocked beforehand so that lifting the block can be seen.
        controller->SetInputBlocked(true);
        Journal().clear();
        group->ApplySetting(c.index, false, c.blend);
        // A blended case needs this time to get to x = 12 before the position is read.
        SecondsToArrival(8);
        EXPECT_FLOAT_EQ(CameraPosition().x, c.x);
        EXPECT_EQ(ActiveWaiting(), c.active);
        EXPECT_EQ(controller->IsInputBlocked(), !c.applied);
        EXPECT_EQ(Journal(), c.applied ? std::vector<std::string>{"applied"} : std::vector<std::string>{});
        Object::DestroyImmediate(group->gameObject());
        // The waiting objects go before the activator, because the list that leads to them is a
        // member of it.
        for (const auto& waiting : activator->activatables) Object::DestroyImmediate(waiting->gameObject());
        Object::DestroyImmediate(activator->gameObject());
        camera->transform()->set_position(Vector3(0, 0, -10));
    }
}

// A negative index is treated unlike one past the end: it throws, and does so before anything is
// woken or announced.
TEST_F(CameraSettingGroupTest, ANegativeIndexIsABrokenContract) {
    Build(false);
    EXPECT_THROW(group->ApplySetting(-1, false, false), game::ArgumentOutOfRangeError);
    EXPECT_EQ(ActiveWaiting(), 0);
    EXPECT_TRUE(Journal().empty());
}

// SetToFirst goes by the present order of the children, not by the list filled at start. The late
// shot is in the first place but not in the list, so x = -7 instead of 4 tells the two apart.
TEST_F(CameraSettingGroupTest, SetToFirstCutsToTheFirstChildAsItIsNow) {
    Build(false);
    CameraSetting* added = Shot("Added", Vector3(-7, 0, -10));
    added->transform()->SetParent(group->transform(), true);
    added->transform()->SetAsFirstSibling();
    group->SetToFirst();
    EXPECT_EQ(CameraPosition(), Vector3(-7, 0, -10));
    EXPECT_EQ(group->GetSettings().size(), 3u) << "the list filled at start is left alone";
    std::vector<game::Ref<CameraSetting>> copy = group->GetSettings();
    copy.clear();
    EXPECT_EQ(group->settings.size(), 3u);
}

}  // namespace
}  // namespace camera_test
