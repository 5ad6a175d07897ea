// The small components placed next to walkers and props: device filters,
// scale pulses, snapshots, bobbing bodies, slider resets, clip-set
// selection by path, tagged-object toggles, level-coloured graphics and the
// placeholder manager.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/math/Random.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/app/levels/LevelList.h"
#include "game/audio/RandomOneShotPlayer.h"
#include "game/framework/GameController.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineTestSupport.h"
#include "game/walkers/DeviceFilter.h"
#include "game/walkers/JointSliderReset.h"
#include "game/walkers/LevelColorGraphic.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/PlaceholderSingleton.h"
#include "game/walkers/RandomTargetWobble.h"
#include "game/walkers/ScalePulse.h"
#include "game/walkers/SplineClipSetSelector.h"
#include "game/walkers/TaggedObjectsToggle.h"
#include "game/walkers/TransformSnapshot.h"
#include "game/walkers/TweenMover.h"
#include "support/TestWorld.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using namespace game;

namespace {

class WalkerSideTest : public testing_support::WorldTest {};

TEST_F(WalkerSideTest, DeviceFiltersKeepObjectsByModeAndGeneration) {
    const int generations[] = {0, 30, 31, 33, 10001};
    struct Case {
        int mode;
        bool kept[5];
    };
    // The columns follow generations[]. Modes 0 and 2 keep the object for every listed value,
    // modes 1 and 3 for none, and mode 4 for 31 alone, so 30 and 33 check both sides of it.
    const Case cases[] = {
        {0, {true, true, true, true, true}},     {1, {false, false, false, false, false}},
        {2, {true, true, true, true, true}},     {3, {false, false, false, false, false}},
        {4, {false, false, true, false, false}},
    };
    for (const Case& c : cases)
        for (int g = 0; g < 5; ++g) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + ", generation " + std::to_string(generations[g]));
            // A new world for each pair keeps the generation and the filtered object of one case
            // out of the next. The generation is set before the frame in which the filter acts.
            engine::World fresh;
            DeviceGeneration::Set(generations[g]);
            GameObject* go = GameObject::Create("Filtered");
            go->AddComponent<DeviceFilter>()->mode = c.mode;
            fresh.Run(1, 1.0f / 60.0f);
            EXPECT_EQ(go->activeSelf(), c.kept[g]);
        }
    SCOPED_TRACE("unknown on desktop, per world");
    // The last value set in the loop was 10001, but in a world that is gone by now; the test's own
    // world never had one set.
    EXPECT_EQ(DeviceGeneration::Get(), DeviceGeneration::kUnknown);
}

TEST_F(WalkerSideTest, ScalePulsesPingPongBetweenItsScales) {
    struct Case {
        const char* name;
        float minScale, maxScale, speed, time, scale;
    };
    // The time multiplied by the speed runs up and down the span between the scales. In the faster
    // row 0.25 * 2 = 0.5, added to the minimum of 1, gives 1.5; in the falling row 1.5 is past the
    // top of 1 and folds back to 0.5. With swapped scales the result stays at minScale.
    const Case cases[] = {
        {"rising", 0, 1, 1, 0.5f, 0.5f},
        {"falling", 0, 1, 1, 1.5f, 0.5f},
        {"at the top", 0, 1, 1, 1.0f, 1.0f},
        {"faster", 1, 2, 2, 0.25f, 1.5f},
        {"equal scales", 0.7f, 0.7f, 1, 3.3f, 0.7f},
        {"swapped scales", 2, 1, 1, 0.5f, 2.0f},
    };
    GameObject* go = GameObject::Create("Pulse");
    auto* pulse = go->AddComponent<ScalePulse>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pulse->minScale = c.minScale;
        pulse->maxScale = c.maxScale;
        pulse->pulseSpeed = c.speed;
        const float s = pulse->ScaleAt(c.time);
        // Equal scales leave a span of zero, where a remainder by the span would be NaN; the row
        // expects the common scale instead.
        EXPECT_FALSE(std::isnan(s));
        EXPECT_NEAR(s, c.scale, 1e-5f);
    }
    pulse->minScale = 0.25f;
    pulse->maxScale = 1.0f;
    Frames(20);
    EXPECT_GT(go->transform()->localScale().x, 0.25f);
    // No frame runs between disabling and the check, so the scale must go back during the call
    // itself.
    pulse->set_enabled(false);
    SCOPED_TRACE("disabled: back to the minimum");
    EXPECT_EQ(go->transform()->localScale(), Vector3(0.25f, 0.25f, 0.25f));
}

TEST_F(WalkerSideTest, ASnapshotPutsBackThePlacementItStartedWith) {
    GameObject* go = GameObject::Create("Prop");
    go->transform()->set_localPosition({1, 2, 3});
    go->transform()->set_localScale({2, 2, 2});
    auto* snapshot = go->AddComponent<TransformSnapshot>();
    // The snapshot has to be taken by the end of this frame, since the next lines overwrite
    // position, rotation and scale. Values set before it are the ones Restore brings back.
    Frames(1);
    go->transform()->set_localPosition({5, 5, 5});
    go->transform()->set_localRotation(Quaternion::Euler(0, 0, 45));
    go->transform()->set_localScale({1, 1, 1});
    snapshot->Restore();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    // The rotation was never set before the snapshot, so identity is what must return. The angle
    // between the two allows for rounding.
    EXPECT_NEAR(Quaternion::Angle(go->transform()->localRotation(), Quaternion::identity()), 0.0f, 1e-3f);
}

TEST_F(WalkerSideTest, AWobblingBodyIsLiftedOnlyBelowItsTarget) {
    struct Case {
        const char* name;
        float startY;
        bool lifted;
    };
    // The target lies 2 to 5 above or below the base height, as the next test checks, so with a
    // base of 10 it stays between 5 and 15. Starting at 0 is below it and 20 is above it on either
    // side, whatever the random choice.
    const Case cases[] = {{"below its target: lifted, capped", 0.0f, true}, {"above it: no force", 20.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        GameObject* go = GameObject::Create("Float");
        go->transform()->set_position({0, c.startY, 0});
        auto* body = go->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        auto* wobble = go->AddComponent<RandomTargetWobble>();
        wobble->baseHeight = 10.0f;
        fresh.Run(30, Time::fixedDeltaTime());
        const float elapsed = 29.0f * Time::fixedDeltaTime();
        if (c.lifted) {
            EXPECT_GT(body->velocity().y, 0.0f);
            // The sum is 30 fixed steps, the whole run. A force held at the cap for all of them
            // gives a body of mass 1 this speed at most, and the small term absorbs rounding.
            EXPECT_LE(body->velocity().y, wobble->maxLiftForce * (elapsed + Time::fixedDeltaTime()) + 1e-4f);
        } else {
            // Gravity is off, so the speed stays exactly zero unless the wobble pushes.
            EXPECT_EQ(body->velocity().y, 0.0f);
        }
    }
}

TEST_F(WalkerSideTest, AWobblingBodysTargetSwapsSidesAtRandomIntervals) {
    // A fixed seed makes the random sides, distances and intervals the same on each run.
    Random::InitState(11);
    GameObject* go = GameObject::Create("Float");
    go->AddComponent<Rigidbody>()->set_useGravity(false);
    auto* wobble = go->AddComponent<RandomTargetWobble>();
    wobble->baseHeight = 1.0f;
    Frames(1);
    int changes = 0;
    int side = wobble->side;
    float lastChange = wobble->nextChangeTime;
    // The frame limit ends the loop if the target stops changing; the count of changes after it
    // then fails the test.
    for (int i = 0; i < 2000 && changes < 4; ++i) {
        Frames(1);
        if (wobble->side == side) continue;
        ++changes;
        EXPECT_EQ(wobble->side, -side);
        side = wobble->side;
        // Multiplying by the side, 1 or -1, turns the offset into a distance that is positive both
        // ways. With a base of 1, a target of -2 on side -1 gives (-2 - 1) * -1 = 3.
        const float offset = (wobble->targetHeight - wobble->baseHeight) * float(side);
        EXPECT_GE(offset, 2.0f);
        EXPECT_LE(offset, 5.0f);
        // A change is noticed in the first frame after its time is due, so the gap between two
        // planned times can exceed the drawn interval by part of a frame. The slack of 0.05 covers
        // that.
        const float interval = wobble->nextChangeTime - lastChange;
        EXPECT_GE(interval, 2.0f - 0.05f);
        EXPECT_LE(interval, 4.0f + 0.05f);
        lastChange = wobble->nextChangeTime;
    }
    EXPECT_EQ(changes, 4);
    wobble->transform()->set_position({0, 7, 0});
    wobble->UseCurrentPositionAsTarget();
    EXPECT_EQ(wobble->baseHeight, 7.0f);
}

TEST_F(WalkerSideTest, ASliderResetDropsByTheLinearLimitAndHolds) {
    struct Case {
        const char* name;
        bool joint;
        bool body;
        float y;
        bool kinematic;
    };
    // The drop is measured from the height in the first frame, not from where the slider is when
    // reset: 3 - 0.5 = 2.5, although the object has been moved to 5. Without a joint or a body the
    // reset leaves it at 5 and not kinematic.
    const Case cases[] = {
        {"joint and body", true, true, 2.5f, true},
        {"no joint", false, true, 5.0f, false},
        {"no body", true, false, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        GameObject* go = GameObject::Create("Slider");
        go->transform()->set_position({0, 3, 0});
        Rigidbody* body = nullptr;
        // The joint case gets a Rigidbody even when the row says no body, because a joint works on
        // one. That row is made further down by clearing the reset's reference.
        if (c.body || c.joint) body = go->AddComponent<Rigidbody>();
        if (body) body->set_useGravity(false);
        if (c.joint) go->AddComponent<ConfigurableJoint>()->set_linearLimit(SoftJointLimit{0.5f, 0, 0});
        auto* reset = go->AddComponent<JointSliderReset>();
        fresh.Run(1, 1.0f / 60.0f);
        // The reference is cleared after the first frame, so that start-up cannot fill it again
        // before ResetSlider runs.
        if (!c.body && body) reset->body = Ref<Rigidbody>();
        go->transform()->set_position({0, 5, 0});
        reset->ResetSlider();
        EXPECT_NEAR(go->transform()->position().y, c.y, 1e-5f);
        if (body) {
            EXPECT_EQ(body->isKinematic(), c.kinematic);
        }
    }
}

TEST(SplineClipSetSelectorTest, SelectsTheSetOfThePathTheWalkerIsOn) {
    audio_test::MixRig rig;
    Spline* gravelPath = splines_test::MakeSpline({{0, 0, 0}, {10, 0, 0}}, Spline::InterpolationMode::Linear);
    gravelPath->gameObject()->AddComponent<SplineClipSetName>()->clipSetName = "gravel";
    Spline* snowPath = splines_test::MakeSpline({{0, 2, 0}, {10, 2, 0}}, Spline::InterpolationMode::Linear);
    snowPath->gameObject()->AddComponent<SplineClipSetName>()->clipSetName = "snow";
    Spline* plainPath = splines_test::MakeSpline({{0, 4, 0}, {10, 4, 0}}, Spline::InterpolationMode::Linear);

    GameObject* walkerObject = GameObject::Create("Walker");
    auto* walker = walkerObject->AddComponent<MoveOnSpline>();
    walker->SetSpline(gravelPath, false);
    auto* source = rig.Source(nullptr, "Steps");
    GameObject* go = source->gameObject();
    // The object stays inactive while the player and selector are added and filled in, so that
    // they start with the clips, the sets and the walker already in place.
    go->SetActive(false);
    auto* player = go->AddComponent<NamedClipSetPlayer>();
    const std::vector<Ref<AudioClip>> defaults{Ref(audio_test::Constant(480, 0.25f))};
    const std::vector<Ref<AudioClip>> gravel{Ref(audio_test::Constant(960, 0.25f))};
    player->clips = defaults;
    player->clipSets = {{"gravel", gravel}};
    auto* selector = go->AddComponent<SplineClipSetSelector>();
    selector->walker = Ref(walker);
    go->SetActive(true);
    rig.Frames(1);
    // The test never assigns clipPlayer; the selector has found the player on its own object.
    EXPECT_EQ(selector->clipPlayer.get(), player);
    SCOPED_TRACE("started on the gravel path: its set");
    EXPECT_EQ(player->clips, gravel);

    // No frame runs between a change of path and the check, so the selector must react to the
    // change itself. The player holds no snow set, which leaves gravel in place.
    walker->SetSpline(snowPath, false);
    SCOPED_TRACE("a name the player does not hold: the set is kept");
    EXPECT_EQ(player->clips, gravel);
    walker->SetSpline(plainPath, false);
    SCOPED_TRACE("a path without a name: the default set");
    // Going back to the default needs the clips the player had before the gravel set replaced
    // them, so the selector or player must have kept them.
    EXPECT_EQ(player->clips, defaults);
}

class TaggedObjectsToggleTest : public testing_support::WorldTest {
protected:
    // Makes an object with the toggle tag and the named child that is shown or hidden. With member
    // false it has the tag but no ToggleGroupMember, and inverted is then ignored.
    GameObject* Toggled(const std::string& name, bool member, bool inverted) {
        GameObject* go = GameObject::Create(name);
        go->set_tag(TaggedObjectsToggle::kToggleTag);
        if (member) go->AddComponent<ToggleGroupMember>()->inverted = inverted;
        GameObject::CreateIn(*go->scene(), TaggedObjectsToggle::kToggledChildName, go->transform());
        return go;
    }
    // Reads the child's own active flag, so it also works while the child is hidden. The child
    // must exist, as the result of Find is used unchecked.
    static bool Shown(GameObject* go) {
        return go->transform()->Find(TaggedObjectsToggle::kToggledChildName)->gameObject()->activeSelf();
    }
};

TEST_F(TaggedObjectsToggleTest, SwitchesItsTwoSetsAndIgnoresObjectsWithoutAMember) {
    GameObject* normal = Toggled("Normal", true, false);
    GameObject* inverted = Toggled("Inverted", true, true);
    GameObject* stranger = Toggled("Stranger", false, false);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* toggle = cameraObject->AddComponent<TaggedObjectsToggle>();
    Frames(1);
    EXPECT_EQ(toggle->normalObjects.size(), 1u);
    EXPECT_EQ(toggle->invertedObjects.size(), 1u);
    struct Step {
        const char* name;
        bool normalShown, invertedShown;
    };
    const Step steps[] = {{"at start (off)", false, true}, {"toggled on", true, false}, {"toggled back", false, true}};
    // Each row is checked before the toggle at the end of the loop, so the first one sees the
    // state left by start-up. The member component's enabled flag must follow the child, and the
    // object without a member stays shown throughout.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(Shown(normal), s.normalShown);
        EXPECT_EQ(normal->GetComponent<ToggleGroupMember>()->enabled(), s.normalShown);
        EXPECT_EQ(Shown(inverted), s.invertedShown);
        EXPECT_TRUE(Shown(stranger));
        toggle->Toggle();
    }
}

TEST_F(TaggedObjectsToggleTest, ReattachesThePlayerToTheOtherPathMirroringItsDepth) {
    Spline* front = splines_test::MakeSpline({{-5, 0, 0}, {5, 0, 0}}, Spline::InterpolationMode::Linear);
    Spline* back = splines_test::MakeSpline({{-5, 0, 0}, {5, 0, 0}}, Spline::InterpolationMode::Linear);
    back->transform()->set_position({0, 0, 2});
    GameObject* player = GameObject::Create("Player");
    player->set_tag(TaggedObjectsToggle::kPlayerTag);
    auto* walker = player->AddComponent<MoveOnSpline>();
    walker->halfHeightOffset = false;
    walker->SetSplineAndParameter(front, 0.3f);
    // The offset is set after the walker is placed on the front path, and its z is the value whose
    // sign each reattachment flips.
    walker->offset = {0, 0, 0.5f};
    auto* toggle = GameObject::Create("Main Camera")->AddComponent<TaggedObjectsToggle>();
    toggle->reattachSpline = Ref<Component>(back);
    Frames(1);
    ASSERT_EQ(toggle->playerWalker.get(), walker);
    struct Step {
        const char* name;
        float offsetZ;
    };
    // Both calls lead to the back path, even the second, when the walker is already on it, but
    // each negates the depth offset: 0.5 becomes -0.5 and then 0.5 again. The paths cover the same
    // x range, so the parameter stays near 0.3.
    const Step steps[] = {{"first", -0.5f}, {"second", 0.5f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        toggle->ReattachPlayer();
        EXPECT_EQ(walker->Spline(), back);
        EXPECT_NEAR(walker->Parameter(), 0.3f, 0.02f);
        EXPECT_EQ(walker->offset.z, s.offsetZ);
    }
}

TEST_F(TaggedObjectsToggleTest, ReattachesOnceWhenTheCameraArrives) {
    Spline* front = splines_test::MakeSpline({{-5, 0, 0}, {5, 0, 0}}, Spline::InterpolationMode::Linear);
    Spline* back = splines_test::MakeSpline({{-5, 0, 0}, {5, 0, 0}}, Spline::InterpolationMode::Linear);
    GameObject* player = GameObject::Create("Player");
    player->set_tag(TaggedObjectsToggle::kPlayerTag);
    auto* walker = player->AddComponent<MoveOnSpline>();
    walker->halfHeightOffset = false;
    walker->SetSplineAndParameter(front, 0.5f);
    walker->offset = {0, 0, 0.5f};
    auto* controller = GameObject::Create("Game Controller")->AddComponent<GameController>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* mover = cameraObject->AddComponent<TweenMover>();
    auto* toggle = cameraObject->AddComponent<TaggedObjectsToggle>();
    toggle->reattachSpline = Ref<Component>(back);
    Frames(1);
    ASSERT_EQ(toggle->cameraController.get(), mover);
    // This call only arms the reattachment. The player moves when the camera's TweenMover reports
    // its arrival, which the test invokes by hand instead of running a move.
    toggle->ReattachAfterCameraMove();
    EXPECT_TRUE(toggle->ReattachPending());
    // Controls are switched off first, so finding them enabled afterwards shows that the arrival
    // gave them back.
    controller->DisableControls();
    mover->arrived.Invoke();
    EXPECT_FALSE(toggle->ReattachPending());
    EXPECT_TRUE(controller->controlEnabled);
    EXPECT_EQ(walker->Spline(), back);
    EXPECT_EQ(walker->offset.z, -0.5f);
    SCOPED_TRACE("a later arrival leaves the player alone");
    // A second reattachment would flip the offset back to 0.5, so an unchanged -0.5 shows that the
    // request was used up.
    mover->arrived.Invoke();
    EXPECT_EQ(walker->offset.z, -0.5f);
    GameController::set_SceneActive(false);
}

TEST_F(WalkerSideTest, ALevelColourGraphicTakesTheLevelsColourAndAlpha) {
    struct Case {
        const char* name;
        bool controller;
        bool useDark;
        Color expected;
    };
    const Color own(0.2f, 0.4f, 0.6f, 0.5f);
    // The colour's own alpha is replaced in each row: dark gives 0 and light gives 1, whatever the
    // level colour or the image had. Without a controller the image keeps its red, green and blue.
    const Case cases[] = {
        {"dark, with the level list", true, true, Color(0, 0.5f, 0, 0)},
        {"light, with the level list", true, false, Color(0, 1, 0, 1)},
        {"dark, no controller: own colour, clear", false, true, Color(0.2f, 0.4f, 0.6f, 0)},
        {"light, no controller: own colour, opaque", false, false, Color(0.2f, 0.4f, 0.6f, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        fresh.SetActiveScene(fresh.CreateScene("02-b", "", 3));
        if (c.controller) {
            auto* list = fresh.Create<LevelList>();
            // Each entry holds the light colour first and the dark one second. The level of this
            // scene uses the entry at index 2; the two before it are left at their defaults.
            list->levelColors = {{}, {}, {Color(0, 1, 0, 1), Color(0, 0.5f, 0, 1)}};
            GameObject::Create("Game Controller")->AddComponent<GameController>()->levelList = Ref<LevelSequence>(list);
        }
        GameObject* go = GameObject::Create("Banner");
        auto* image = go->AddComponent<Image>();
        image->color = own;
        go->AddComponent<LevelColorGraphic>()->useDarkColor = c.useDark;
        fresh.Run(1, 1.0f / 60.0f);
        EXPECT_EQ(image->color, c.expected);
        if (c.controller) GameController::set_SceneActive(false);
    }
}

TEST_F(WalkerSideTest, APlaceholderManagerHoldsItsPlaceAndOnlyFails) {
    auto* placeholder = GameObject::Create("Placeholder")->AddComponent<PlaceholderSingleton>();
    EXPECT_EQ(PlaceholderSingleton::Instance(), placeholder);
    placeholder->DoNothing();
    try {
        placeholder->Fail();
        // Reached only if Fail returns normally. An exception of another type passes the handler
        // and fails the test through the framework.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), PlaceholderSingleton::kMessage);
    }
}

}  // namespace
