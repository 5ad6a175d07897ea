/*
 * Checks when a level exit fires and what follows: the reveal object appears, the character may be
 * stopped, and the level-end overlay comes up after a delay. Activate picks the scene, Build makes
 * the objects and runs the frame in which the exit starts, PlacePlayer moves the character
 * relative to the exit, and Clear removes the level so that a table of cases can rebuild it within
 * one test. The object pointers are null until Build has run, so it must come before the other two
 * helpers. The build list is global, so the fixture fills it and empties it again.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/app/levels/LevelExitTrigger.h"
#include "game/walkers/MoveOnSpline.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelExitTrigger;
using game::MoveOnSpline;

namespace {

// An exit at (2, 1, 3) with its reveal object, the player's character (a
// path walker, tagged) and the hidden level-end overlay, in the middle
// scene of a three-scene build unless a case says otherwise.
class LevelExitTriggerTest : public testing_support::WorldTest {
protected:
    LevelExitTriggerTest() {
        BuildList::set_scenes({"scenes/Boot.scene.json", "scenes/Loading.scene.json", "scenes/02-a.scene.json",
                               "scenes/03-b.scene.json"});
        // Build indices count from 0, so 2 is 02-a and 3, used by one case below, is the last
        // scene.
        Activate("02-a", 2);
    }
    ~LevelExitTriggerTest() override { BuildList::set_scenes({}); }

    void Activate(const char* name, int buildIndex) { world.SetActiveScene(world.CreateScene(name, "", buildIndex)); }

    // Builds the level and runs its first frame, in which everything starts.
    void Build(bool withReveal = true) {
        overlay = GameObject::Create(LevelExitTrigger::kOverlayName)->AddComponent<Canvas>();
        // Starts hidden, so that an enabled overlay later on can be put down to the exit.
        overlay->set_enabled(false);
        GameObject* character = GameObject::Create("Player");
        character->set_tag(LevelExitTrigger::kPlayerTag);
        // Same depth as the exit but 7 units to its left, so the exit cannot fire during the first
        // frame.
        character->transform()->set_position({-5, 0, 3});
        walker = character->AddComponent<MoveOnSpline>();
        GameObject* exitObject = GameObject::Create("Exit");
        exitObject->transform()->set_position(kExit);
        exit = exitObject->AddComponent<LevelExitTrigger>();
        // Leaves distance and depth to decide whether the exit fires, with no need for it to be in
        // view.
        exit->requireVisible = false;
        if (withReveal) {
            reveal = GameObject::Create("Reveal");
            exit->revealObject = Ref(reveal);
        }
        // Everything the exit looks up at its start, the player, overlay and reveal object, must
        // exist by now.
        Frames(1);
    }
    void PlacePlayer(Vector3 offset) { walker->transform()->set_position(kExit + offset); }
    // Removes the level, so that the next case builds a fresh one.
    void Clear() {
        // Follows the three component pointers to their objects, so it needs a Build whose objects
        // are still alive.
        for (GameObject* go : {overlay->gameObject(), walker->gameObject(), exit->gameObject(), reveal})
            Object::Destroy(go);
        Frames(1);
    }

    static constexpr Vector3 kExit{2, 1, 3};
    Canvas* overlay = nullptr;
    MoveOnSpline* walker = nullptr;
    LevelExitTrigger* exit = nullptr;
    GameObject* reveal = nullptr;
};

TEST_F(LevelExitTriggerTest, StartFindsThePlayerAndTheOverlayAndHidesTheRevealObject) {
    Build();
    EXPECT_EQ(exit->player.get(), walker->gameObject());
    EXPECT_EQ(exit->endOverlay.get(), overlay);
    EXPECT_FALSE(reveal->activeSelf());
    EXPECT_FALSE(exit->triggered);
}

TEST_F(LevelExitTriggerTest, ThePlayerMustBeWithinReachAndAtTheExitsDepth) {
    // Both slanted offsets are 0.4 long: 0.26458² + 0.3² and 0.38730² + 0.1² each come to 0.16.
    // They differ only in depth, so depth alone decides between them. At exactly 0.5 the exit
    // stays quiet, so the reach excludes its limit.
    struct Case {
        const char* name;
        Vector3 offset;
        bool fires;
    } cases[] = {
        {"0.4 away beside it", {0.4f, 0, 0}, true},
        {"0.4 away, 0.3 of it in depth", {0.26458f, 0, 0.3f}, false},
        {"0.4 away, 0.1 of it in depth", {0.38730f, 0, 0.1f}, true},
        {"0.4 away above it", {0, 0.4f, 0}, true},
        {"at the reach distance", {0.5f, 0, 0}, false},
        {"far off", {3, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exit fires only once, so each case needs a new one.
        Build();
        PlacePlayer(c.offset);
        Frames(1);
        EXPECT_EQ(exit->triggered, c.fires);
        EXPECT_EQ(reveal->activeSelf(), c.fires);
        Clear();
    }
}

TEST_F(LevelExitTriggerTest, FiringStopsTheCharacterAndShowsTheOverlayAfterTheDelay) {
    struct Case {
        const char* name;
        const char* scene;
        int buildIndex;
        bool vanishOnly;
        bool walkerEnabled;
        bool revealed;
        bool exitActive;
        bool overlayShown;
    } cases[] = {
        {"a level before the last", "02-a", 2, false, false, true, true, true},
        {"the last scene of the build", "03-b", 3, false, true, true, true, true},
        {"vanish only", "02-a", 2, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before Build, so that the level is made with the right scene active; the build
        // index decides whether the character is stopped.
        Activate(c.scene, c.buildIndex);
        Build();
        // Set after the exit has started, so this relies on the flag being read when the exit
        // fires. In that mode the exit object goes inactive, and the walker, reveal object and
        // overlay are left as they were.
        exit->vanishOnly = c.vanishOnly;
        PlacePlayer({0.1f, 0, 0});
        Frames(1);
        EXPECT_TRUE(exit->triggered);
        // The character is stopped only in the first case; in the last scene of the build it walks
        // on, although the overlay still appears.
        EXPECT_EQ(walker->enabled(), c.walkerEnabled);
        EXPECT_EQ(reveal->activeSelf(), c.revealed);
        EXPECT_EQ(exit->gameObject()->activeSelf(), c.exitActive);
        Frames(60);
        EXPECT_FALSE(overlay->enabled()) << "1 s of the 2 s delay";
        // Brings the total to 121 frames, one more than the 2 s delay takes at 60 frames a second.
        Frames(61);
        EXPECT_EQ(overlay->enabled(), c.overlayShown);
        Clear();
    }
}

TEST_F(LevelExitTriggerTest, AnExitFiresOnce) {
    Build();
    PlacePlayer({});
    Frames(1);
    ASSERT_TRUE(exit->triggered);
    // Undoes both effects by hand while the player is still within reach; a second firing would
    // show the object and stop the walker again.
    reveal->SetActive(false);
    walker->set_enabled(true);
    Frames(5);
    EXPECT_FALSE(reveal->activeSelf()) << "it never re-arms";
    EXPECT_TRUE(walker->enabled());
}

TEST_F(LevelExitTriggerTest, TheExitSoundIsFoundByTagAndName) {
    // Carries the right tag but another name and is created first, so a search by tag alone could
    // pick it.
    GameObject* other = GameObject::Create("Some Sound");
    other->set_tag(LevelExitTrigger::kSoundTag);
    other->AddComponent<AudioSource>();
    GameObject* sound = GameObject::Create(LevelExitTrigger::kSoundName);
    sound->set_tag(LevelExitTrigger::kSoundTag);
    auto* source = sound->AddComponent<AudioSource>();
    Build();
    EXPECT_EQ(exit->exitSound.get(), source);
}

TEST_F(LevelExitTriggerTest, WithoutARevealObjectItFailsAtStartAndNeverFires) {
    // The exit's start fails with a logged exception. The player is then put right on the exit to
    // show that it stays inactive afterwards.
    Build(false);
    EXPECT_EQ(CountLogs(LogType::Exception, "has no reveal object"), 1);
    PlacePlayer({});
    Frames(1);
    EXPECT_FALSE(exit->triggered);
}

TEST_F(LevelExitTriggerTest, WithoutAPlayerNothingHappens) {
    Build();
    // The exit found this player at its start, so it must cope with the object vanishing later.
    // `walker` may not be used after this.
    Object::Destroy(walker->gameObject());
    Frames(3);
    EXPECT_FALSE(exit->triggered);
}

}  // namespace
