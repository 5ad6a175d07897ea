/*
 * Checks how the camera moves between shots and what happens to the controls meanwhile. A cut
 * places the camera at once; a blend runs a timeline that moves it and turns it towards the shot
 * it is leaving, which is the current shot kept by the level analytics. Both take the controls
 * first and give them back before raising arrived. The tests step time by kStep, a quarter of a
 * second, so a default blend of one second takes four steps. Events go into a shared journal and
 * are compared as ordered lists, which is why listeners and shots are removed between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/framework/Exceptions.h"
#include "game/tween/EaseKind.h"
#include "game/tween/TweenGroup.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::Intersector;
using game::MoveOnSpline;
using game::WalkerReaction;

class CameraControllerTest : public CameraTest {};

// The search takes the smallest distance strictly below 1: at 1.0 a shot is already too far. A
// later shot replaces an earlier one only if it is nearer, so with 0.5 and 0.5 the first stays.
TEST_F(CameraControllerTest, TheStartShotIsTheNearestWithinOne) {
    struct Case {
        const char* name;
        std::vector<float> distances;  // of the shots from the camera, in scene order
        int current;                   // index of the shot made current, -1 for none
    } cases[] = {
        {"the nearer of 0.5 and 0.9", {0.9f, 0.5f}, 1},
        {"a shot at 1.0 is too far", {1.0f}, -1},
        {"every shot too far", {1.5f, 3.0f}, -1},
        {"equally near: the first in scene order", {0.5f, 0.5f}, 0},
        {"no shot at all", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> made;
        std::vector<CameraSetting*> shots;
        for (size_t i = 0; i < c.distances.size(); ++i) {
            shots.push_back(Shot("Shot " + std::to_string(i), CameraPosition() + Vector3(0, c.distances[i], 0)));
            made.push_back(shots.back()->gameObject());
        }
        // This local hides the fixture's game controller of the same name; here it is a second
        // camera controller, whose Start can be called once for each case.
        auto* controller = GameObject::Create("Camera Two")->AddComponent<CameraController>();
        controller->transform()->set_position(CameraPosition());
        made.push_back(controller->gameObject());
        // Starting the level timing leaves no shot current, so the result below comes from this
        // case's Start and not from an earlier one.
        analytics->StartLevelTiming();
        controller->Start();
        EXPECT_EQ(Current(), c.current < 0 ? nullptr : shots[c.current]);
        // Destroyed at once, or the next case's search would still find these shots.
        for (GameObject* go : made) Object::DestroyImmediate(go);
    }
}

// The turn ends together with the move. Its length is the smaller of blend and rotationTime, and
// its delay is what remains: a blend of 3 with a turn of 1 waits 2, while a blend of 0.5 cuts the
// turn to 0.5 with no delay.
TEST_F(CameraControllerTest, TheBlendTimingTable) {
    struct Case {
        const char* name;
        float blend, rotationTime;
        float delay, duration;
    } cases[] = {
        {"defaults: the turn runs over the whole blend", 1.0f, 1.0f, 0.0f, 1.0f},
        {"a long blend turns during its last second", 3.0f, 1.0f, 2.0f, 1.0f},
        {"a short blend turns from the start", 0.5f, 1.0f, 0.0f, 0.5f},
        {"a long turn on a long blend", 3.0f, 2.0f, 1.0f, 2.0f},
    };
    // Half a unit from the camera, so it becomes the start shot; its rotation of 40 is what the
    // turns below end at.
    CameraSetting* from = Shot("From", CameraPosition() + Vector3(0, 0.5f, 0), 40.0f);
    Frames(1);
    ASSERT_EQ(Current(), from);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cameraController->transform()->set_rotation(Quaternion::identity());
        cameraController->transform()->set_position(from->transform()->position());
        CameraSetting* to = Shot("To", CameraPosition() + Vector3(4, 0, 0));
        cameraController->rotationTime = c.rotationTime;
        // A linear turn shows its first frame clearly.
        cameraController->rotationEase = static_cast<int>(game::EaseKind::Linear);
        // Holds for one move: starting the blend uses it up, and the duration goes back to 1.
        cameraController->SetNextMoveDuration(c.blend);
        EXPECT_FLOAT_EQ(cameraController->rotationDelay(), c.delay);
        EXPECT_FLOAT_EQ(cameraController->rotationDuration(), c.duration);
        // Blend back to the shot being left, so that the turn goes to `from`.
        analytics->SetCurrentObject(from);
        ASSERT_TRUE(cameraController->BlendTo(to));
        EXPECT_FLOAT_EQ(cameraController->GetNextMoveDuration(), 1.0f) << "the next move is 1.0 s again";
        // The timeline has two entries, the move first and the turn second, and their times must
        // match the values computed beforehand.
        auto* timeline = dynamic_cast<game::TweenTimeline*>(cameraController->currentTween.get());
        ASSERT_NE(timeline, nullptr);
        ASSERT_EQ(timeline->entries().size(), 2u);
        EXPECT_FLOAT_EQ(timeline->entries()[0].startTime, 0.0f);
        EXPECT_FLOAT_EQ(timeline->entries()[0].duration, c.blend);
        EXPECT_FLOAT_EQ(timeline->entries()[1].startTime, c.delay);
        EXPECT_FLOAT_EQ(timeline->entries()[1].duration, c.duration);
        // The camera keeps its rotation until the turn starts, and ends at
        // the rotation of the shot it left when the position arrives.
        float turnedAt = -1.0f, arrivedAt = -1.0f;
        bool arrived = false;
        cameraController->arrived.AddListener(Action<>(to, [&arrived] { arrived = true; }));
        // Twenty steps are five seconds, enough for the longest blend of three and still an end to
        // the loop if arrived is not raised.
        for (int i = 1; i <= 20 && !arrived; ++i) {
            Frames(1, kStep);
            if (turnedAt < 0 && Quaternion::Angle(CameraRotation(), Quaternion::identity()) > 1e-3f)
                turnedAt = float(i) * kStep;
            if (arrived) arrivedAt = float(i) * kStep;
        }
        // A turn that starts after 2 seconds has no angle yet at that moment, so it first shows
        // one step later, at 2.25.
        EXPECT_FLOAT_EQ(turnedAt, c.delay + kStep);
        EXPECT_FLOAT_EQ(arrivedAt, c.blend);
        EXPECT_LT(Quaternion::Angle(CameraRotation(), from->transform()->rotation()), 0.01f);
        Object::DestroyImmediate(to->gameObject());
    }
}

// Each case runs one action from shot a and splits the journal in two: what was raised during the
// call and what followed while time ran. A blend takes the controls twice but gives them back
// once, so the number of "taken" entries need not match the number of "restored" ones.
TEST_F(CameraControllerTest, EventOrders) {
    struct Case {
        const char* name;
        std::function<bool(CameraControllerTest&, CameraSetting* a, CameraSetting* b)> act;
        bool result;
        std::vector<std::string> atOnce;
        std::vector<std::string> later;
        // Where the camera ends: 'a', 'b' or 'm' (between them).
        char ends;
        // The shot current at the end: 'a', 'b' or '-' for none.
        char current;
    } cases[] = {
        {"a cut",
         [](CameraControllerTest& t, CameraSetting*, CameraSetting* b) {
             t.cameraController->CutTo(b);
             return true;
         },
         true,
         {"taken", "restored", "arrived"},
         {},
         'b',
         'b'},
        {"a blend",
         [](CameraControllerTest& t, CameraSetting*, CameraSetting* b) { return t.cameraController->BlendTo(b); },
         true,
         {"taken", "started", "taken"},
         {"restored", "arrived"},
         'b',
         'b'},
        {"a blend to the shot the camera stands at",
         [](CameraControllerTest& t, CameraSetting* a, CameraSetting*) { return t.cameraController->BlendTo(a); },
         false,
         {"restored"},
         {},
         'a',
         'a'},
        {"the same during a blend changes nothing",
         [](CameraControllerTest& t, CameraSetting* a, CameraSetting* b) {
             t.cameraController->BlendTo(b);
             // Two steps are half of the one-second blend, so the camera is really under way when
             // it is put back.
             t.Frames(2, kStep);
             t.cameraController->transform()->set_position(a->transform()->position());
             Journal().clear();
             // The camera was put back at a, so a blend to a starts nothing.
             return t.cameraController->BlendTo(a);
         },
         true,
         {},
         {"restored", "arrived"},
         'b',
         'b'},
        {"a stop during a blend",
         [](CameraControllerTest& t, CameraSetting*, CameraSetting* b) {
             t.cameraController->BlendTo(b);
             t.Frames(2, kStep);
             Journal().clear();
             // Stopping gives the controls back but does not raise arrived. The camera stays where
             // it was, and b remains current because it became so when the blend started.
             t.cameraController->Stop();
             return t.cameraController->IsMoving();
         },
         false,
         {"restored"},
         {},
         'm',
         'b'},
        {"a second blend replaces the first",
         [](CameraControllerTest& t, CameraSetting* a, CameraSetting* b) {
             t.cameraController->BlendTo(b);
             t.Frames(2, kStep);
             Journal().clear();
             // The replaced blend raises neither restored nor arrived. The controls simply stay
             // taken, and the one pair of closing events belongs to the new blend.
             return t.cameraController->BlendTo(a);
         },
         true,
         {"taken", "started", "taken"},
         {"restored", "arrived"},
         'a',
         'a'},
        {"a missing shot",
         [](CameraControllerTest& t, CameraSetting*, CameraSetting*) {
             // A null shot is ignored by both calls: no event is raised and a stays current.
             t.cameraController->CutTo(nullptr);
             return t.cameraController->BlendTo(nullptr);
         },
         false,
         {},
         {},
         'a',
         'a'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraSetting* a = Shot("A", Vector3(0, 0, -10), 30.0f);
        CameraSetting* b = Shot("B", Vector3(4, 0, -10), -30.0f);
        cameraController->CutTo(a);
        Frames(1, kStep);
        // Recording starts after the cut to a, which only prepares the case.
        RecordCamera();
        Journal().clear();
        EXPECT_EQ(c.act(*this, a, b), c.result);
        EXPECT_EQ(Journal(), c.atOnce);
        Journal().clear();
        // Two seconds are twice the blend's length, so an event raised a second time would show up
        // in the list as well.
        Frames(8, kStep);
        EXPECT_EQ(Journal(), c.later);
        EXPECT_FALSE(cameraController->IsMoving());
        EXPECT_TRUE(controller->walkingEnabled);
        EXPECT_TRUE(controller->controlEnabled);
        const float x = CameraPosition().x;
        if (c.ends == 'a')
            EXPECT_FLOAT_EQ(x, a->transform()->position().x);
        else if (c.ends == 'b')
            EXPECT_FLOAT_EQ(x, b->transform()->position().x);
        else
            EXPECT_TRUE(x > 0.01f && x < 3.99f) << x;
        EXPECT_EQ(Current(), c.current == 'a' ? a : c.current == 'b' ? b : nullptr);
        // The next case records again, and listeners left from this one would enter each event
        // twice.
        controller->onControlsTaken.RemoveAllListeners();
        controller->onControlsRestored.RemoveAllListeners();
        cameraController->started.RemoveAllListeners();
        cameraController->arrived.RemoveAllListeners();
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
    }
}

// The listener on onControlsTaken looks at the state in the middle of the cut: the shot is already
// current, but the camera still stands at its old place. Code that runs on that event can rely on
// this order.
TEST_F(CameraControllerTest, ACutMovesTheCameraAtOnceAndKeepsItsRotation) {
    CameraSetting* shot = Shot("Shot", Vector3(3, 2, -12), 50.0f);
    Frames(1);
    RecordCamera();
    CameraSetting* seenCurrent = nullptr;
    Vector3 seenPosition;
    controller->onControlsTaken.AddListener(Action<>([&] {
        seenCurrent = Current();
        seenPosition = CameraPosition();
    }));
    cameraController->CutTo(shot);
    EXPECT_EQ(seenCurrent, shot) << "the shot is current before the camera moves";
    EXPECT_EQ(seenPosition, Vector3(0, 0, -10));
    EXPECT_EQ(CameraPosition(), Vector3(3, 2, -12));
    // The shot is turned by 50, yet a cut copies only its position.
    EXPECT_LT(Quaternion::Angle(CameraRotation(), Quaternion::identity()), 1e-4f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"taken", "restored", "arrived"}));
}

// The rotation lags one shot behind the position. Going from a (30) to b (60) ends at b's place
// with a rotation of 30, and going on to c (90) ends with 60.
TEST_F(CameraControllerTest, ABlendTurnsTowardsTheShotItLeaves) {
    CameraSetting* a = Shot("A", CameraPosition(), 30.0f);
    CameraSetting* b = Shot("B", CameraPosition() + Vector3(4, 0, 0), 60.0f);
    CameraSetting* c = Shot("C", CameraPosition() + Vector3(8, 0, 0), 90.0f);
    Frames(1);
    ASSERT_EQ(Current(), a);
    ASSERT_TRUE(cameraController->BlendTo(b));
    EXPECT_EQ(Current(), b) << "current once the blend has started";
    EXPECT_EQ(SecondsToArrival(), 1.0f);
    EXPECT_LT(Quaternion::Angle(CameraRotation(), a->transform()->rotation()), 0.01f);
    ASSERT_TRUE(cameraController->BlendTo(c));
    EXPECT_EQ(SecondsToArrival(), 1.0f);
    EXPECT_LT(Quaternion::Angle(CameraRotation(), b->transform()->rotation()), 0.01f);
    EXPECT_EQ(CameraPosition(), c->transform()->position());
}

// The turn needs a current shot to turn towards. The cases reach the state without one in four
// ways, and in each the blend must still move the camera, leave its rotation of 10 alone and raise
// the full list of events.
TEST_F(CameraControllerTest, WithoutACurrentShotABlendKeepsTheRotationAndGivesTheControlsBack) {
    struct Case {
        const char* name;
        std::function<void(CameraControllerTest&, CameraSetting* near)> setUp;
    } cases[] = {
        {"no shot near the camera at start", [](CameraControllerTest&, CameraSetting*) {}},
        {"the level timing started", [](CameraControllerTest& t, CameraSetting*) { t.analytics->StartLevelTiming(); }},
        {"the current shot was destroyed",
         [](CameraControllerTest& t, CameraSetting* near) {
             t.analytics->SetCurrentObject(near);
             Object::DestroyImmediate(near->gameObject());
         }},
        {"no level analytics",
         [](CameraControllerTest& t, CameraSetting*) { Object::DestroyImmediate(t.analytics->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case destroys the analytics, so they are made again here if needed and the order of
        // the cases does not matter.
        if (!LevelAnalytics::Instance())
            analytics = GameObject::Create("Level Analytics")->AddComponent<LevelAnalytics>();
        cameraController->transform()->set_position(Vector3(0, 0, -10));
        cameraController->transform()->set_rotation(Quaternion::Euler(0, 0, 10));
        // Five units from the camera, too far to be taken as the start shot, so it is current only
        // if a case makes it so.
        CameraSetting* near = Shot("Near", Vector3(0, 5, -10), 45.0f);
        // A handle: a case may destroy the shot.
        Ref<CameraSetting> nearHandle(near);
        CameraSetting* target = Shot("Target", Vector3(4, 0, -10), 80.0f);
        Frames(1);
        c.setUp(*this, near);
        // The condition the whole case rests on: with a shot still current the camera would turn,
        // and the check would be about something else.
        ASSERT_EQ(Current(), nullptr);
        RecordCamera();
        Journal().clear();
        ASSERT_TRUE(cameraController->BlendTo(target));
        EXPECT_EQ(SecondsToArrival(), 1.0f);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"taken", "started", "taken", "restored", "arrived"}));
        EXPECT_LT(Quaternion::Angle(CameraRotation(), Quaternion::Euler(0, 0, 10)), 1e-3f);
        EXPECT_TRUE(controller->walkingEnabled);
        EXPECT_TRUE(controller->controlEnabled);
        controller->onControlsTaken.RemoveAllListeners();
        controller->onControlsRestored.RemoveAllListeners();
        cameraController->started.RemoveAllListeners();
        cameraController->arrived.RemoveAllListeners();
        if (nearHandle) Object::DestroyImmediate(nearHandle->gameObject());
        Object::DestroyImmediate(target->gameObject());
    }
}

TEST_F(CameraControllerTest, TheControlsAreOffWhileTheCameraMoves) {
    CameraSetting* a = Shot("A", CameraPosition());
    CameraSetting* b = Shot("B", CameraPosition() + Vector3(4, 0, 0));
    Frames(1);
    ASSERT_TRUE(cameraController->BlendTo(b));
    // Three steps are 0.75 seconds, still within the blend; the fourth, after the loop, reaches
    // one second and ends it.
    for (int i = 0; i < 3; ++i) {
        Frames(1, kStep);
        EXPECT_TRUE(cameraController->IsMoving());
        EXPECT_FALSE(controller->walkingEnabled);
        EXPECT_FALSE(controller->controlEnabled);
    }
    Frames(1, kStep);
    EXPECT_FALSE(cameraController->IsMoving());
    EXPECT_TRUE(controller->walkingEnabled);
    EXPECT_TRUE(controller->controlEnabled);
    // A hill held while the camera moves keeps walking off afterwards.
    controller->LockWalking();
    ASSERT_TRUE(cameraController->BlendTo(a));
    SecondsToArrival();
    EXPECT_FALSE(controller->walkingEnabled);
    EXPECT_TRUE(controller->controlEnabled);
    controller->UnlockWalking();
    EXPECT_TRUE(controller->walkingEnabled);
}

TEST_F(CameraControllerTest, ACameraDestroyedMidBlendGivesTheControlsBack) {
    Shot("A", CameraPosition());
    CameraSetting* b = Shot("B", CameraPosition() + Vector3(4, 0, 0));
    Frames(1);
    ASSERT_TRUE(cameraController->BlendTo(b));
    Frames(1, kStep);
    ASSERT_FALSE(controller->controlEnabled);
    // The component is removed with the next frame. By then half a second of the blend has passed,
    // so the controls cannot have come back through a normal arrival; the removal itself must
    // release them.
    Object::Destroy(cameraController);
    Frames(1, kStep);
    EXPECT_TRUE(controller->walkingEnabled);
    EXPECT_TRUE(controller->controlEnabled);
}

TEST_F(CameraControllerTest, MoveToATransformBlendsToItsShot) {
    CameraSetting* b = Shot("B", CameraPosition() + Vector3(4, 0, 0));
    Transform* plain = GameObject::Create("Plain")->transform();
    plain->set_position(Vector3(0, 4, -10));
    Frames(1);
    // The cast selects the overload that takes a transform. A null is a caller's mistake and
    // throws, whereas a transform without a shot just returns false.
    EXPECT_THROW(cameraController->MoveTo(static_cast<Transform*>(nullptr)), game::ArgumentNullError);
    EXPECT_FALSE(cameraController->MoveTo(plain)) << "no shot on it";
    EXPECT_TRUE(cameraController->MoveTo(b->transform()));
    EXPECT_EQ(Current(), b);
    EXPECT_EQ(SecondsToArrival(), 1.0f);
    EXPECT_EQ(CameraPosition(), b->transform()->position());
}

// CutTo needs both the main camera and the game controller, and it looks for them before changing
// anything. After the failure walking is still enabled and the shot has not become current.
TEST_F(CameraControllerTest, BrokenContractsThrowBeforeTheControlsAreTaken) {
    CameraSetting* b = Shot("B", CameraPosition() + Vector3(4, 0, 0));
    Frames(1);
    camera->gameObject()->set_tag("Untagged");
    EXPECT_THROW(cameraController->CutTo(b), game::NullReferenceError);
    EXPECT_TRUE(controller->walkingEnabled);
    EXPECT_NE(Current(), b);
    // The tag is put back so that the second failure comes from the missing game controller alone.
    camera->gameObject()->set_tag("MainCamera");
    Object::DestroyImmediate(controller->gameObject());
    EXPECT_THROW(cameraController->CutTo(b), game::NullReferenceError);
}

// Walkers on a path in front of the camera react to a blend by their
// camera reaction and go on when the controls come back.
TEST_F(CameraControllerTest, WalkersReactToABlendByTheirCameraReaction) {
    struct Case {
        const char* name;
        WalkerReaction reaction;
        std::vector<std::string> duringBlend;
        std::vector<std::string> afterBlend;
        bool reachesTarget;
    } cases[] = {
        {"pause and re-plan", WalkerReaction::PauseAndReplan, {"stopped"}, {"started"}, true},
        {"stop", WalkerReaction::Stop, {"stopped"}, {}, false},
        {"pause", WalkerReaction::Pause, {}, {"stopped", "started"}, true},
        {"none", WalkerReaction::None, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        CameraSetting* a = Shot("A", Vector3(0, 0, -10));
        CameraSetting* b = Shot("B", Vector3(1, 0, -10));
        Intersector* path = Flat("Path", 0, 0);
        Settle();
        MoveOnSpline* walker = Walker(path, 0.1f);
        walker->cameraReaction = c.reaction;
        cameraController->CutTo(a);
        Frames(1);
        ASSERT_TRUE(walker->MoveToParameter(0.9f, false));
        Frames(2);
        // Recorded only once the walker is on its way, so the start of its own walk is not in the
        // journal.
        Record(walker);
        controller->onControlsRestored.AddListener(Action<>(walker, [] { Note("restored"); }));
        ASSERT_TRUE(cameraController->BlendTo(b));
        EXPECT_EQ(Journal(), c.duringBlend);
        Journal().clear();
        SecondsToArrival();
        // The walker's reaction runs before the listener added after it.
        std::vector<std::string> after = c.afterBlend;
        after.push_back("restored");
        EXPECT_EQ(Journal(), after);
        WalkToEnd(walker);
        // A walker told to stop stays short of 0.9; the others must get there in spite of the
        // interruption.
        if (c.reachesTarget)
            EXPECT_NEAR(walker->Parameter(), 0.9f, 1e-5f);
        else
            EXPECT_LT(walker->Parameter(), 0.9f - 1e-3f);
        controller->onControlsRestored.RemoveAllListeners();
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
    }
}

// A camera that carries a walker on a rail travels along the rail when a
// shot lies on it; the tween to the shot runs as well, and each raises
// arrived.
TEST_F(CameraControllerTest, ACameraOnARailTravelsToShotsOnIt) {
    struct Case {
        const char* name;
        bool onRail;
        std::vector<std::string> atOnce;
        std::vector<std::string> later;
    } cases[] = {
        {"a shot on the rail",
         true,
         {"taken", "taken", "started", "taken"},
         {"restored", "arrived", "restored", "arrived"}},
        {"a shot off the rail", false, {"taken", "started", "taken"}, {"restored", "arrived"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Intersector* rail = Flat("Rail", 0, -10);
        Intersector* other = Flat("Other", 3, -10);
        Settle();
        auto* travel = camera->gameObject()->AddComponent<MoveOnSpline>();
        travel->halfHeightOffset = false;
        // The blend takes the controls, and a camera walker that reacted to that would be held up
        // by the very move it is part of.
        travel->cameraReaction = WalkerReaction::None;
        travel->SetSplineAndParameter(SplineOf(rail), 0.5f);
        CameraSetting* shot = Shot("Shot", Vector3(3, 0, -10));
        auto* place = shot->gameObject()->AddComponent<game::SplineAttachedObject>();
        place->SetSplineAndParameter(SplineOf(c.onRail ? rail : other), 0.8f);
        shot->transform()->set_position(Vector3(3, 0, -10));
        Frames(1);
        // The walker joined a camera that had started: start it again, as a
        // camera built with its walker starts.
        cameraController->Start();
        // The controller must have picked up the walker on the camera, or the case on the rail
        // would test an ordinary blend.
        ASSERT_EQ(cameraController->walker.get(), travel);
        RecordCamera();
        Journal().clear();
        EXPECT_TRUE(cameraController->BlendTo(shot));
        EXPECT_EQ(Journal(), c.atOnce);
        Journal().clear();
        // Two and a half seconds leave time for both movements to finish and raise their own
        // arrived.
        Frames(10, kStep);
        EXPECT_EQ(Journal(), c.later);
        EXPECT_FALSE(cameraController->IsMoving());
        EXPECT_TRUE(controller->controlEnabled);
        // The shot stands where its place on the path puts it.
        EXPECT_EQ(CameraPosition(), shot->transform()->position());
        EXPECT_NEAR(CameraPosition().x, 3.0f, 1e-2f);
        EXPECT_FLOAT_EQ(travel->Parameter(), c.onRail ? 0.8f : 0.5f);
        EXPECT_EQ(CountLogs(LogType::Warning, "reacts to the camera"), 0);
        controller->onControlsTaken.RemoveAllListeners();
        controller->onControlsRestored.RemoveAllListeners();
        cameraController->started.RemoveAllListeners();
        cameraController->arrived.RemoveAllListeners();
        // The camera is used again by the next case, which adds a new walker; the old one has to
        // be gone by then.
        Object::DestroyImmediate(travel);
        Object::DestroyImmediate(shot->gameObject());
    }
}

// The walker keeps its default reaction, which does respond to the camera. It is added before this
// test runs a frame, so the controller finds it at its own start and logs one warning.
TEST_F(CameraControllerTest, ACameraWalkerThatReactsToTheCameraIsReported) {
    Intersector* rail = Flat("Rail", 0, -10);
    auto* travel = camera->gameObject()->AddComponent<MoveOnSpline>();
    travel->SetSplineAndParameter(SplineOf(rail), 0.5f);
    Settle();
    EXPECT_EQ(CountLogs(LogType::Warning, "reacts to the camera"), 1);
}

}  // namespace
}  // namespace camera_test
