/*
 * Drives the component that runs a scripted scene: it takes the controls, walks the player to a
 * waypoint, and works with an animator that can be paused and resumed. StartWalkSequence raises
 * the started event, arrival raises the finished event, and animation events may call the same
 * methods by name. Other tests cover what such a scene can change besides: camera, layout,
 * lighting, storm, character animation and video. The tests built on the fixture call Build before
 * they touch its members, and then either run frames or call the controller directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RenderSettings.h"
#include "game/animation/CreatureAnimator.h"
#include "game/app/LevelAnalytics.h"
#include "game/app/SceneSequenceController.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/app/native/VideoPlayerStandIn.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/world/environment/LightningBoltScript.h"
#include "game/world/environment/ThunderstormController.h"
#include "tests/game/walkers/WalkerNetFixture.h"

namespace app_test {
namespace {

using namespace engine;
using game::SceneSequenceController;
using game::SplineAttachedObject;
using game::WaypointSequence;

// A path along x, the player walking on it at 0.1, the level's analytics,
// and a sequence object whose waypoint list holds places on the path.
class SceneSequenceTest : public walkers_test::WalkerNetTest {
public:
    // May be called again within a test, once for each case: it destroys the sequence objects of
    // the previous call, makes new ones and sets the counts back to 0. The places are parameters
    // on the path, in the order in which they are to be walked.
    void Build(const std::vector<float>& places) {
        NextCase();
        // Some of these may have been destroyed since they were recorded, so each is checked
        // before it is destroyed.
        for (GameObject* go : own_)
            if (IsAlive(go)) Object::DestroyImmediate(go);
        own_.clear();
        path = Flat("Path", 0, 0);
        Settle();
        player = Walker(path, 0.1f, "Player");
        // Tagged before the controller is added, so that a lookup by tag finds the player from the
        // start.
        player->gameObject()->set_tag(SceneSequenceController::kPlayerTag);
        own_.push_back(GameObject::Create("Level Analytics"));
        own_.back()->AddComponent<game::LoggingAnalyticsService>();
        own_.back()->AddComponent<game::LevelAnalytics>();
        GameObject* go = GameObject::Create("Opening");
        own_.push_back(go);
        sequence = go->AddComponent<WaypointSequence>();
        for (float p : places) {
            auto* place = GameObject::Create("Target")->AddComponent<SplineAttachedObject>();
            place->SetSplineAndParameter(SplineOf(path), p);
            own_.push_back(place->gameObject());
            sequence->targets.emplace_back(place->transform());
        }
        sequenceAnimator = go->AddComponent<Animator>();
        // Kept off so that no clip runs during set-up. A test turns it on itself, or
        // StartWalkSequence does.
        sequenceAnimator->set_enabled(false);
        sequenceController = go->AddComponent<SceneSequenceController>();
        sequenceController->sequenceAnimator = Ref(sequenceAnimator);
        sequenceController->onSequenceStarted.AddListener(Action<>([this] { ++started; }));
        sequenceController->onSequenceFinished.AddListener(Action<>([this] { ++finished; }));
        started = finished = 0;
        // One frame lets the new components start before the test uses them.
        Frames(1);
    }
    // The listeners added in Build hold a pointer to this fixture, so the sequence object is
    // destroyed while the counts they write to still exist.
    ~SceneSequenceTest() override {
        for (GameObject* go : own_)
            if (IsAlive(go)) Object::DestroyImmediate(go);
    }

    // A child of the sequence object.
    Transform* Child(const char* name) {
        Transform* child = GameObject::Create(name)->transform();
        child->SetParent(sequenceController->transform(), false);
        return child;
    }

    game::Intersector* path = nullptr;
    game::MoveOnSpline* player = nullptr;
    // Replaced by every Build, so a copy kept from an earlier call points to a destroyed object.
    WaypointSequence* sequence = nullptr;
    Animator* sequenceAnimator = nullptr;
    SceneSequenceController* sequenceController = nullptr;
    // Number of started and finished events since the last Build.
    int started = 0;
    int finished = 0;

private:
    // The analytics object, the sequence object and the waypoints, which are destroyed by the next
    // Build or at the end. The path and the player are not in this list.
    std::vector<GameObject*> own_;
};

// The opening clip: it takes the controls and sends the player off, pauses
// until the player has arrived (the finished event resumes it), then gives
// the controls back.
TEST_F(SceneSequenceTest, AnOpeningClipTakesControlWalksThePlayerAndGivesControlBack) {
    Build({0.8f});
    auto* clip = engine::World::current().Create<AnimationClip>();
    clip->set_length(1.0f);
    std::vector<AnimationEvent> events(3);
    events[0].time = 0.1f;
    // Events find their method by this text, so renaming a method of the controller means changing
    // the string as well.
    events[0].functionName = "StartWalkSequence";
    events[1].time = 0.2f;
    events[1].functionName = "PauseSequence";
    events[2].time = 0.5f;
    events[2].functionName = "RestoreControls";
    clip->set_events(events);
    auto* states = engine::World::current().Create<AnimatorController>();
    states->AddState("Opening", clip);
    sequenceAnimator->runtimeAnimatorController = Ref(states);
    // Added beside the counting listener: arrival raises the finished event, which lets the paused
    // clip run on to its last event.
    sequenceController->onSequenceFinished.AddListener(
        Action<>(sequenceController, &SceneSequenceController::ResumeSequence));
    bool heardRestored = false;
    // The flags are read inside the listener, which catches an event raised before the controls
    // are really back.
    controller->onControlsRestored.AddListener(
        Action<>([&] { heardRestored = controller->controlEnabled && controller->walkingEnabled; }));
    // Turned on last, since the clip begins to play from here and its first event comes after 0.1
    // seconds.
    sequenceAnimator->set_enabled(true);

    // 15 frames of 0.02 make 0.3 seconds, which is past the start event at 0.1 and the pause event
    // at 0.2.
    Frames(15, 0.02f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(controller->controlEnabled);
    EXPECT_FALSE(controller->walkingEnabled);
    EXPECT_TRUE(player->IsWalking());
    // This brings the total to 0.5 seconds, the time of the RestoreControls event. The controls
    // are still off because the clip stands at about 0.2.
    Frames(10, 0.02f);
    EXPECT_TRUE(sequenceController->IsSequencePaused()) << "waits for the player";
    EXPECT_FALSE(controller->controlEnabled);

    WalkToEnd(player, 2000, 0.02f);
    EXPECT_NEAR(player->Parameter(), 0.8f, 1e-4f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sequenceController->IsSequencePaused());
    EXPECT_FALSE(controller->controlEnabled) << "the clip, not the arrival, gives control back";

    // Another 0.6 seconds covers the 0.3 or so that the clip still needs to get from the pause to
    // its event at 0.5.
    Frames(30, 0.02f);
    EXPECT_TRUE(controller->controlEnabled);
    EXPECT_TRUE(controller->walkingEnabled);
    EXPECT_TRUE(heardRestored) << "listeners hear of the controls once they are back";
}

TEST_F(SceneSequenceTest, StrikeLightningStrikesTheStormOnItsChildOnce) {
    Build({0.5f});
    // There is no storm child yet, so this call must pass without effect; the count of 1 below
    // belongs to the second call.
    sequenceController->StrikeLightning();
    Transform* child = Child(SceneSequenceController::kThunderstormName);
    auto* storm = child->gameObject()->AddComponent<game::ThunderstormController>();
    auto* bolt = child->gameObject()->AddComponent<game::LightningBoltScript>();
    storm->boltScript = Ref(bolt);
    // Keeps the storm from striking by itself, which would add to the count.
    storm->manualOnly = true;
    storm->startPoint = Ref(Child("Bolt Start"));
    storm->endPoint = Ref(Child("Bolt End"));
    storm->endPoint->set_position({0, -3, 0});
    Frames(1);
    sequenceController->StrikeLightning();
    EXPECT_EQ(bolt->strikes.size(), 1u);
}

// With nowhere to walk, both events come inside the call, with no frame in between. The controls
// are still taken, and the animator that Build left off is turned on.
TEST_F(SceneSequenceTest, AnEmptyWaypointListTakesControlAndFinishesAtOnce) {
    Build({});
    sequenceController->StartWalkSequence();
    EXPECT_FALSE(controller->controlEnabled);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(sequenceAnimator->enabled());
}

TEST_F(SceneSequenceTest, TheLayoutGrowsOnceByTheScreensAspect) {
    // 4:3 keeps the layout at 1, 3:2 gives 1.1, and both 16:10 and 16:9 give 1.334. With
    // keepLayoutScale set, a wide screen leaves it at 1 too.
    struct Case {
        const char* name;
        float aspect;
        bool keepLayoutScale;
        float scale;
    } cases[] = {
        {"3:2", 1.5f, false, 1.1f},        {"16:9", 16.0f / 9.0f, false, 1.334f}, {"16:10", 1.6f, false, 1.334f},
        {"4:3", 4.0f / 3.0f, false, 1.0f}, {"kept", 16.0f / 9.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two places, so that the second start still has a waypoint ahead of the player.
        Build({0.3f, 0.6f});
        camera->set_aspect(c.aspect);
        sequenceController->keepLayoutScale = c.keepLayoutScale;
        Transform* layout = Child(SceneSequenceController::kLayoutName);
        sequenceController->StartWalkSequence();
        WalkToEnd(player);
        // A second start must not scale again: at 3:2 that would give 1.1 * 1.1 = 1.21 instead of
        // 1.1.
        sequenceController->StartWalkSequence();
        EXPECT_NEAR(layout->localScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(layout->localScale().y, c.scale, 1e-5f);
        EXPECT_FLOAT_EQ(layout->localScale().z, 1.0f);
        EXPECT_EQ(started, 2);
        // The camera is not made by Build, so the changed aspect would carry over into the next
        // case.
        camera->ResetAspect();
    }
}

TEST_F(SceneSequenceTest, TheCameraBlendsOntoTheAnchorAndTheFollowerStaysOff) {
    Build({0.8f});
    Camera* gameCamera = camera;
    auto* fov = gameCamera->gameObject()->AddComponent<game::FovSync>();
    fov->mapping.To = {0.6f, 1.4f};
    auto* follower = gameCamera->gameObject()->AddComponent<game::RigidbodyFollower>();
    Transform* anchor = Child(SceneSequenceController::kCameraAnchorName);
    anchor->set_position({4.0f, 2.0f, -10.0f});
    // Takes the camera's parts again, now that they are there.
    sequenceController->Start();
    // Taken before any blending, because the expected position is worked out from where the camera
    // started.
    const Vector3 from = gameCamera->transform()->position();

    sequenceController->cameraBlend = 0.0f;
    Frames(1);
    EXPECT_TRUE(follower->enabled()) << "0 is still inactive";
    sequenceController->cameraBlend = 0.5f;
    // Called directly, without running a frame in which other components could move the camera
    // before it is checked.
    sequenceController->Update();
    EXPECT_FALSE(follower->enabled());
    const Vector3 at = gameCamera->transform()->position();
    // At 0.5 the camera is half way to the anchor, for x at (from.x + 4) / 2.
    EXPECT_NEAR(at.x, (from.x + 4.0f) / 2, 1e-4f);
    EXPECT_NEAR(at.y, (from.y + 2.0f) / 2, 1e-4f);
    // Both ends of the mapping move towards 1 by the same share: half way takes 0.6 to 0.8 and 1.4
    // to 1.2.
    EXPECT_NEAR(fov->mapping.To[0], 0.8f, 1e-5f);
    EXPECT_NEAR(fov->mapping.To[1], 1.2f, 1e-5f);
    sequenceController->cameraBlend = 0.0f;
    // At blend 0 the controller leaves the follower alone, so one that was turned off elsewhere
    // must not come back on.
    follower->set_enabled(false);
    Frames(2);
    EXPECT_FALSE(follower->enabled());
    // The camera came from the base fixture, so the parts added for this test are taken off again.
    Object::DestroyImmediate(fov);
    Object::DestroyImmediate(follower);
}

// A pause sets the animator's speed to 0 and a resume sets it to 1. After
// FinishSequenceKeepRunning a later pause has no effect, so the finish has to come before the
// pause here.
TEST_F(SceneSequenceTest, ThePauseHoldsTheAnimatorUnlessTheSequenceKeepsItRunning) {
    struct Case {
        const char* name;
        bool keepRunning;
        float speedAfterPause;
    } cases[] = {{"plain finish", false, 0.0f}, {"finish that keeps running", true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({});
        if (c.keepRunning)
            sequenceController->FinishSequenceKeepRunning();
        else
            sequenceController->FinishSequence();
        sequenceController->PauseSequence();
        EXPECT_FLOAT_EQ(sequenceAnimator->speed, c.speedAfterPause);
        sequenceController->ResumeSequence();
        EXPECT_FLOAT_EQ(sequenceAnimator->speed, 1.0f);
    }
}

// The request may come before the pause. It stays pending while the animator runs, here for three
// frames, and is carried out on the first frame after the pause.
TEST_F(SceneSequenceTest, ResumingWhenPausedWaitsForThePauseThenResumes) {
    Build({});
    sequenceController->ResumeSequenceWhenPaused();
    Frames(3);
    EXPECT_FLOAT_EQ(sequenceAnimator->speed, 1.0f);
    sequenceController->PauseSequence();
    EXPECT_TRUE(sequenceController->IsSequencePaused());
    Frames(1);
    EXPECT_FALSE(sequenceController->IsSequencePaused());
}

TEST_F(SceneSequenceTest, ResumingTheWalkGivesControlBackAndSendsThePlayerOn) {
    Build({0.3f, 0.6f});
    auto* finder = player->routeFinder.get();
    // Set beforehand, so that the false further down shows it was turned off along the way and not
    // merely left at its default.
    finder->keepOnScreen = true;
    sequenceController->StartWalkSequence();
    WalkToEnd(player);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(controller->controlEnabled);
    // Goes on from 0.3 to the next place at 0.6 with the controls given back, and raises no
    // finished event on arrival.
    sequenceController->ResumeWalkSequence();
    EXPECT_TRUE(controller->controlEnabled);
    EXPECT_FALSE(finder->keepOnScreen);
    WalkToEnd(player);
    EXPECT_NEAR(player->Parameter(), 0.6f, 1e-4f);
    EXPECT_EQ(finished, 1) << "only the started sequence finishes";
}

TEST_F(SceneSequenceTest, ASequenceWhoseFirstMoveFailsTakesNoControl) {
    Build({0.3f});
    Object::DestroyImmediate(player->gameObject());
    // The controller took its player during Build, so it has to look again to notice that there is
    // none.
    sequenceController->RefindPlayer();
    sequenceController->StartWalkSequence();
    // Control is taken, and the started event raised, only once the first move has worked. An
    // empty list is different: it has no move that could fail.
    EXPECT_TRUE(controller->controlEnabled);
    EXPECT_EQ(started, 0);
}

TEST_F(SceneSequenceTest, TheLightingMoodSwitchesObjectsAndTheAmbientLight) {
    Build({});
    GameObject* day = GameObject::Create("Day");
    GameObject* night = GameObject::Create("Night");
    night->SetActive(false);
    // The empty reference stands for an unfilled slot in the list, which must be passed over.
    sequenceController->moodObjectsOff = {Ref(day), Ref<GameObject>()};
    sequenceController->moodObjectsOn = {Ref(night)};
    sequenceController->moodAmbientColor = Color(0.1f, 0.2f, 0.4f, 1.0f);
    sequenceController->moodAmbientIntensity = 0.3f;
    // The ambient light is global and not part of this scene, so it is kept here and put back at
    // the end for later tests.
    const Color ambient = RenderSettings::ambientLight();
    const float intensity = RenderSettings::ambientIntensity();
    sequenceController->ApplyLightingMood();
    EXPECT_FALSE(day->activeSelf());
    EXPECT_TRUE(night->activeSelf());
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight().b, 0.4f);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), 0.3f);
    RenderSettings::set_ambientLight(ambient);
    RenderSettings::set_ambientIntensity(intensity);
    Object::DestroyImmediate(day);
    Object::DestroyImmediate(night);
}

TEST_F(SceneSequenceTest, AStateEnterRelaysTheCreaturesThirdEvent) {
    Build({});
    auto* states = engine::World::current().Create<AnimatorController>();
    states->AddState("Idle");
    // The behaviour sits on the layer, so entering the layer's state is what sets it off.
    states->layers[0].behaviours.push_back(std::make_shared<game::StateEnterEventRelay>());
    auto* creature = GameObject::Create("Creature");
    auto* relay = creature->AddComponent<game::CreatureAnimator>();
    int relayed = 0;
    relay->relayEvent3.AddListener(Action<>([&] { ++relayed; }));
    creature->AddComponent<Animator>()->runtimeAnimatorController = Ref(states);
    Frames(2);
    // Two frames have run and the count is 1: the relay follows the entry into the state, not each
    // frame spent in it.
    EXPECT_EQ(relayed, 1);
    Object::DestroyImmediate(creature);
}

// A capital becomes an underscore and its small letter, also at the start, so "Run" gives "_run".
// A digit gets an underscore in front, so "jump2" gives "jump_2", and an empty name stays empty.
TEST(SceneSequenceNames, CharacterAnimationMembersNameAnimatorParameters) {
    struct Case {
        const char* member;
        const char* parameter;
    } cases[] = {{"idle", "idle"}, {"walkFast", "walk_fast"}, {"Run", "_run"}, {"jump2", "jump_2"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SceneSequenceController::AnimatorParameterName(c.member), c.parameter) << c.member;
}

TEST_F(SceneSequenceTest, CharacterAnimationSetsOneBoolOrFiresATrigger) {
    Build({0.8f});
    auto* states = engine::World::current().Create<AnimatorController>();
    states->AddState("Idle");
    for (const char* name : {"jump", "wave"}) states->AddParameter(name, AnimatorControllerParameterType::Trigger);
    for (const char* name : {"walk_fast", "sit", "look_up"})
        states->AddParameter(name, AnimatorControllerParameterType::Bool);
    auto* animator = player->gameObject()->AddComponent<Animator>();
    animator->runtimeAnimatorController = Ref(states);
    // The animator was added after the controller had taken the player's parts, so they have to be
    // taken again.
    sequenceController->RefindPlayer();
    Frames(1);

    // In these calls 3 reaches sit, 4 reaches look_up and 1 reaches wave. Setting one bool clears
    // the one set before, and firing a trigger clears it as well.
    sequenceController->SetCharacterAnimation(3);
    EXPECT_TRUE(animator->GetBool("sit"));
    sequenceController->SetCharacterAnimation(4);
    EXPECT_FALSE(animator->GetBool("sit"));
    EXPECT_TRUE(animator->GetBool("look_up"));
    sequenceController->SetCharacterAnimation(1);
    EXPECT_FALSE(animator->GetBool("look_up"));
    EXPECT_FALSE(animator->GetBool("walk_fast"));
    // No frame runs after the call, so no transition has had a chance to use up the trigger and it
    // still reads as true.
    EXPECT_TRUE(animator->GetBool("wave")) << "the trigger is set";
}

TEST_F(SceneSequenceTest, AVideoLoadsOnALaterFrameThenPlaysItsFramesIntoTheTexture) {
    Build({0.8f});
    // Turned on before the call, so that the handler's warning gets into the log that is searched
    // below.
    game::DebugLogger::set_Enabled(true);
    engine::Debug::ClearLogs();
    sequenceController->StartVideo();
    bool warned = false;
    for (const auto& entry : engine::Debug::RecentLogs())
        warned |= entry.message.find("no video player") != std::string::npos;
    EXPECT_TRUE(warned) << "without a player the handler warns and stops";

    auto* video = sequenceController->gameObject()->AddComponent<game::VideoPlayerStandIn>();
    // Four frames at 10 a second make a video of 0.4 seconds.
    for (int i = 0; i < 4; ++i) video->frames.emplace_back(Texture2D::Create(4, 4));
    video->framesPerSecond = 10.0f;
    video->targetTexture = Ref(RenderTexture::New(4, 4, 0));
    sequenceController->StartVideo();
    EXPECT_FALSE(video->IsPlaying()) << "loading takes a frame";
    // The first of these two frames lets the loading finish and the second lets playback begin,
    // still at frame 0.
    Frames(1, 0.01f);
    Frames(1, 0.01f);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_EQ(video->CurrentFrame(), 0);
    // 50 frames of 0.01 make 0.5 seconds, more than the 0.4 the video lasts, and the small steps
    // let each of its frames be shown.
    Frames(50, 0.01f);
    EXPECT_FALSE(video->IsPlaying()) << "a video that does not loop ends";
    EXPECT_EQ(video->FramesShown(), 4);
}

}  // namespace
}  // namespace app_test
