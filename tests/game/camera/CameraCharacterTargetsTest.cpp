/*
 * Checks zones that, when the player's character stops in them, blend the camera to a shot and
 * then send the character on to a goal. An entry makes the walker pending; once it stands still
 * the zone picks the left or right pair by the side of entry, starts the blend, raises its arrival
 * event when the camera is there, and sends the walker after a delay. The tests drive this either
 * by walking a character through real trigger boxes or by calling OnTriggerEnter directly. The
 * events write to a shared journal, so their order can be compared as a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneFile.h"
#include "game/camera/CameraCharacterTargets.h"
#include "game/walkers/PlayerWalker.h"
#include "support/TempContent.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::CameraCharacterTargets;
using game::Intersector;
using game::MoveOnSpline;

class CameraCharacterTargetsTest : public CameraTest {
public:
    // The player's character with a small ball collider that zones see.
    MoveOnSpline* Player(Intersector* path, float parameter) {
        MoveOnSpline* walker = Walker(path, parameter, "Character");
        walker->gameObject()->set_tag(std::string(game::kPlayerTag));
        walker->gameObject()->AddComponent<SphereCollider>()->set_radius(0.25f);
        auto* body = walker->gameObject()->AddComponent<Rigidbody>();
        body->set_isKinematic(true);
        body->set_useGravity(false);
        return walker;
    }

    // A zone at the point with a shot and a goal on either side: the right
    // pair at +x, the left pair at -x.
    CameraCharacterTargets* Zone(const std::string& name, Vector3 at, bool leftPair = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size(Vector3(1, 1, 1));
        box->set_isTrigger(true);
        auto* zone = go->AddComponent<CameraCharacterTargets>();
        zone->characterDelay = 2.0f;
        zone->rightCameraTarget = engine::Ref(Shot(name + " right shot", Vector3(at.x + 3, 0, -10))->transform());
        zone->rightCharacterGoal = engine::Ref(Point(name + " right goal", Vector3(at.x + 3, 0, 0)));
        if (leftPair) {
            zone->leftCameraTarget = engine::Ref(Shot(name + " left shot", Vector3(at.x - 3, 0, -10))->transform());
            zone->leftCharacterGoal = engine::Ref(Point(name + " left goal", Vector3(at.x - 3, 0, 0)));
        }
        // The name is captured by value, because the listeners run long after this call has
        // returned.
        zone->onCameraMove.AddListener(Action<>([name] { Note(name + " camera move"); }));
        zone->onArrivedRight.AddListener(Action<>([name] { Note(name + " arrived right"); }));
        zone->onArrivedLeft.AddListener(Action<>([name] { Note(name + " arrived left"); }));
        return zone;
    }

    static Transform* Point(const std::string& name, Vector3 at) {
        Transform* t = GameObject::Create(name)->transform();
        t->set_position(at);
        return t;
    }

    // Gives null for a null transform, so the result can be compared with Current() even when a
    // pair is missing.
    static CameraSetting* ShotOn(Transform* t) { return t ? t->GetComponent<CameraSetting>() : nullptr; }
};

// Which side's pair a zone takes, from where the character entered it. The
// entry is handed to the zone directly, away from the zone itself.
TEST_F(CameraCharacterTargetsTest, TheSideTable) {
    struct Case {
        const char* name;
        bool horizontal;
        bool leftPair;
        float entryParameter;  // on a path along x at y = 0, from x = -5 to 5
        float zoneY;
        bool left;
    } cases[] = {
        {"entered from the left", true, true, 0.4f, 10, false},
        {"entered level with the zone", true, true, 0.5f, 10, false},
        {"entered from the right", true, true, 0.6f, 10, true},
        {"from the right without a left pair", true, false, 0.6f, 10, false},
        {"vertical, entered from below", false, true, 0.6f, 10, false},
        {"vertical, entered from above", false, true, 0.4f, -10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        camera->transform()->set_position(Vector3(0, 0, -10));
        Intersector* path = Flat("Path", 0, 0);
        Settle();
        MoveOnSpline* player = Player(path, c.entryParameter);
        CameraCharacterTargets* zone = Zone("Zone", Vector3(0, c.zoneY, 0), c.leftPair);
        zone->horizontal = c.horizontal;
        Frames(1);
        EXPECT_EQ(zone->hasLeftPair, c.leftPair);
        // The character stands still, so the zone has nothing to wait for and acts by the next
        // frame.
        zone->OnTriggerEnter(player->GetComponent<SphereCollider>());
        Frames(1);
        Transform* shot = c.left ? zone->leftCameraTarget.get() : zone->rightCameraTarget.get();
        Transform* goal = c.left ? zone->leftCharacterGoal.get() : zone->rightCharacterGoal.get();
        EXPECT_EQ(zone->chosenCameraTarget.get(), shot);
        EXPECT_EQ(zone->chosenCharacterTarget.get(), goal);
        EXPECT_EQ(Current(), ShotOn(shot));
        // The walker is no longer pending once the zone has acted on it.
        EXPECT_EQ(zone->pendingWalker.get(), nullptr);
        SecondsToArrival();
        EXPECT_EQ(Journal(),
                  (std::vector<std::string>{"Zone camera move", c.left ? "Zone arrived left" : "Zone arrived right"}));
        EXPECT_EQ(CameraPosition(), shot->position());
        // The camera has arrived after one second, but sending the character is due only after
        // two. What is still scheduled must be cancelled before the goals it refers to are
        // destroyed.
        zone->CancelInvoke();
        for (Transform* t : {zone->rightCameraTarget.get(), zone->leftCameraTarget.get(),
                             zone->rightCharacterGoal.get(), zone->leftCharacterGoal.get()})
            if (t) Object::DestroyImmediate(t->gameObject());
        Object::DestroyImmediate(zone->gameObject());
    }
}

// The character walks into the zone and stops there: the camera blends to
// the far side's shot, arrives, and then the character walks on to the goal.
TEST_F(CameraCharacterTargetsTest, ACharacterThatStopsInAZoneMovesTheCameraAndIsSentOn) {
    Intersector* path = Flat("Path", 0, 0);
    Settle();
    MoveOnSpline* player = Player(path, 0.1f);
    CameraCharacterTargets* zone = Zone("Zone", Vector3(0, 0, 0));
    Frames(1);
    Record(player);
    // From x -4 to x 0, the centre of the zone, so the character enters the box while walking and
    // comes to rest inside it.
    ASSERT_TRUE(player->MoveToParameter(0.5f, false));
    Frames(2.4f / kStep, kStep);
    EXPECT_FALSE(player->IsWalking());
    // The camera's move comes after "stopped": entering the box while walking was not enough to
    // start it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"started", "reached", "stopped", "Zone camera move"}));
    EXPECT_EQ(Current(), ShotOn(zone->rightCameraTarget.get()));
    Journal().clear();
    // The camera arrives after one second; the character leaves after two.
    Frames(4, kStep);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Zone arrived right"}));
    Frames(4, kStep);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Zone arrived right", "started"}));
    WalkToEnd(player, 200, kStep);
    // The right goal is at x 3, which is parameter 0.8 on this path.
    EXPECT_NEAR(player->transform()->position().x, 3.0f, 0.05f);
    EXPECT_EQ(CameraPosition(), zone->rightCameraTarget->position());
}

TEST_F(CameraCharacterTargetsTest, WalkingThroughAZoneAndOutMovesNothing) {
    Intersector* path = Flat("Path", 0, 0);
    Settle();
    MoveOnSpline* player = Player(path, 0.1f);
    CameraCharacterTargets* zone = Zone("Zone", Vector3(0, 0, 0));
    Frames(1);
    // The target at x 4 is well past the box, which ends at x 0.5, so the character leaves before
    // it stops.
    ASSERT_TRUE(player->MoveToParameter(0.9f, false));
    WalkToEnd(player, 200, kStep);
    // Three more seconds, longer than the blend and the character's delay, so that a late reaction
    // would still be caught.
    Frames(12, kStep);
    EXPECT_EQ(zone->pendingWalker.get(), nullptr);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, -10));
}

TEST_F(CameraCharacterTargetsTest, TheNewestZoneHoldsTheCharacter) {
    Intersector* path = Flat("Path", 0, 0);
    Settle();
    MoveOnSpline* player = Player(path, 0.1f);
    CameraCharacterTargets* first = Zone("First", Vector3(-1.5f, 0, 0));
    CameraCharacterTargets* second = Zone("Second", Vector3(1.5f, 0, 0));
    // Leaving the first zone no longer releases the walker. If its pending walker is gone
    // afterwards, entering the second zone must have taken it.
    first->forgetOnExit = false;
    Frames(1);
    // Parameter 0.65 is x 1.5, the centre of the second zone; the way there leads right through
    // the first.
    ASSERT_TRUE(player->MoveToParameter(0.65f, false));
    WalkToEnd(player, 200, kStep);
    EXPECT_EQ(first->pendingWalker.get(), nullptr);
    Frames(8, kStep);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Second camera move", "Second arrived right"}));
    EXPECT_EQ(Current(), ShotOn(second->rightCameraTarget.get()));
}

TEST_F(CameraCharacterTargetsTest, IgnoringWalkingActsAtOnceAndAZoneWithoutAShotWaits) {
    Intersector* path = Flat("Path", 0, 0);
    Settle();
    MoveOnSpline* player = Player(path, 0.1f);
    CameraCharacterTargets* eager = Zone("Eager", Vector3(-2, 0, 0));
    // With ignoreWalking the zone does not wait for the character to stop, so the blend starts
    // while it is still on its way to x 4.
    eager->ignoreWalking = true;
    eager->characterDelay = 0.5f;
    eager->rightCharacterGoal = nullptr;
    Frames(1);
    ASSERT_TRUE(player->MoveToParameter(0.9f, false));
    Frames(8, kStep);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Eager camera move", "Eager arrived right"}))
        << "the camera moved while the character walked on";
    EXPECT_EQ(eager->chosenCharacterTarget.get(), nullptr) << "no goal: the character is not sent";

    Transform* lonely = Point("Lonely", Vector3(0, 0, 0));
    auto* box = lonely->gameObject()->AddComponent<BoxCollider>();
    box->set_isTrigger(true);
    auto* empty = lonely->gameObject()->AddComponent<CameraCharacterTargets>();
    // The walker is not to be dropped on leaving, so the missing shot remains the one reason for
    // what happens to it.
    empty->forgetOnExit = false;
    Frames(1);
    // Handed in while the character is still walking. It stops later, and even then the zone has
    // no shot to act with.
    empty->OnTriggerEnter(player->GetComponent<SphereCollider>());
    WalkToEnd(player, 200, kStep);
    Frames(2, kStep);
    EXPECT_NE(empty->pendingWalker.get(), nullptr) << "no shot to move to: the walker stays pending";
}

// The goals made by Zone are separate objects and not children of it, so a changed reference shows
// that a child was found by name. The two children are added one at a time to show that each side
// is looked up on its own.
TEST_F(CameraCharacterTargetsTest, DefaultCharacterTargetsTakesTheNamedChildren) {
    CameraCharacterTargets* zone = Zone("Zone", Vector3(0, 0, 0));
    Transform* keep = zone->leftCharacterGoal.get();
    GameObject* right = GameObject::CreateIn(*zone->gameObject()->scene(),
                                             std::string(CameraCharacterTargets::kRightGoalName), zone->transform());
    zone->DefaultCharacterTargets();
    EXPECT_EQ(zone->rightCharacterGoal.get(), right->transform());
    EXPECT_EQ(zone->leftCharacterGoal.get(), keep) << "a name not found leaves its goal";
    GameObject* left = GameObject::CreateIn(*zone->gameObject()->scene(),
                                            std::string(CameraCharacterTargets::kLeftGoalName), zone->transform());
    zone->DefaultCharacterTargets();
    EXPECT_EQ(zone->leftCharacterGoal.get(), left->transform());
}

TEST_F(CameraCharacterTargetsTest, OldScenesLoadTheirTargetsUnderTheFormerNames) {
    testing_support::TempContent content;
    // The former names map across as follows: rightTarget and leftTarget are the camera's targets,
    // while rightCharacterTarget and leftCharacterTarget are the character's goals. The ids differ
    // from the object names, so the names checked below prove that the references were resolved.
    const auto path = content.Write("scenes/old.scene.json", R"({"format": 1, "objects": [
        {"id": "r", "name": "R"}, {"id": "l", "name": "L"}, {"id": "rg", "name": "RG"}, {"id": "lg", "name": "LG"},
        {"name": "Old Zone", "components": [{"type": "CameraCharacterTargets", "fields": {
            "rightTarget": {"ref": "r"}, "leftTarget": {"ref": "l"},
            "rightCharacterTarget": {"ref": "rg"}, "leftCharacterTarget": {"ref": "lg"}}}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
    auto* zone = GameObject::Find("Old Zone")->GetComponent<CameraCharacterTargets>();
    ASSERT_NE(zone, nullptr);
    // Checked before the names are read, since a field that was not recognised would leave its
    // reference empty.
    ASSERT_TRUE(zone->rightCameraTarget && zone->leftCameraTarget);
    ASSERT_TRUE(zone->rightCharacterGoal && zone->leftCharacterGoal);
    EXPECT_EQ(zone->rightCameraTarget->name(), "R");
    EXPECT_EQ(zone->leftCameraTarget->name(), "L");
    EXPECT_EQ(zone->rightCharacterGoal->name(), "RG");
    EXPECT_EQ(zone->leftCharacterGoal->name(), "LG");
}

}  // namespace
}  // namespace camera_test
