/*
 * Checks music that is locked to a beat grid, down to the single sample, and the player that
 * carries music over a scene change. Clips whose sound is measured hold one constant level, so a
 * sample of the recorded mix tells which of them sound at that moment and how loud. MakeMusic
 * builds a two-state controller whose layer conductor times the clips against the beat clock; the
 * tests step the rig in frames of 1/60 s, then read the mix, the conductor or the sources. With
 * the clock's settings left alone, a bar lasts 2 s and a beat 0.5 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/BeatClock.h"
#include "game/audio/MixerParameter.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/MusicState.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using game::BeatClock;
using game::MusicConductor;
using game::MusicPlayer;
using game::MusicQuantization;
using game::MusicState;

namespace {

constexpr size_t kRate = 48000;

// Rounds rather than truncates: a product such as 6.4 * 48000 may come out a hair below 307200,
// and a cut would then name the sample before.
size_t FrameOf(double seconds) { return size_t(std::llround(seconds * double(kRate))); }

BeatClock* MakeClock() { return GameObject::Create("Beat Clock")->AddComponent<BeatClock>(); }

std::shared_ptr<MusicState> State(AudioClip* clip) {
    auto state = std::make_shared<MusicState>();
    state->clip = Ref(clip);
    return state;
}

// A music controller: states A and B with their clips, "next" moves A to B.
Animator* MakeMusic(AudioClip* a, AudioClip* b, const std::string& name = "Music") {
    auto* controller = World::current().Create<AnimatorController>();
    controller->AddParameter("next", AnimatorControllerParameterType::Trigger);
    // No transition has a condition on "other", so nothing consumes it. If it is found cleared
    // later, the end of a state did that.
    controller->AddParameter("other", AnimatorControllerParameterType::Trigger);
    controller->AddState("A").behaviours.push_back(State(a));
    controller->AddState("B").behaviours.push_back(State(b));
    auto& t = controller->AddTransition("A", "B");
    t.conditions.push_back({AnimatorConditionMode::If, "next", 0});
    // The conductor sits on the layer and not on a state, so one instance spans the change from A
    // to B and its switchTime can be read before and after.
    controller->layers[0].behaviours.push_back(std::make_shared<MusicConductor>());
    auto* animator = GameObject::Create(name)->AddComponent<Animator>();
    animator->runtimeAnimatorController = Ref(controller);
    return animator;
}

// A has to start at 2.0 s and give way to B at 6.0 s without a gap or an overlap. A gap would show
// as 0 at the seam, an overlap as 0.75.
TEST(MusicStateTest, AStateChangeLandsOnTheNextBarsSample) {
    MixRig rig;
    MakeClock();
    Animator* music = MakeMusic(audio_test::Constant(kRate * 8, 0.25f), audio_test::Constant(kRate * 8, 0.5f));
    rig.Frames(1);
    auto* conductor = music->GetBehaviour<MusicConductor>();
    ASSERT_NE(conductor, nullptr);
    EXPECT_DOUBLE_EQ(conductor->switchTime(), 2.0) << "the first state waits for the next bar";
    // Together with the first frame this makes 312 frames, or 5.2 s. That lies inside the bar from
    // 4 s to 6 s, so the change asked for here is due at 6.0.
    rig.Frames(311);
    music->SetTrigger("next");
    music->SetTrigger("other");
    rig.Frames(1);
    EXPECT_DOUBLE_EQ(conductor->switchTime(), 6.0);
    EXPECT_FALSE(music->GetBool("other")) << "a state that ends clears the triggers";
    // Two more seconds bring the recording to 433 frames, about 7.2 s, enough to read samples on
    // both sides of the switch.
    rig.Frames(60 * 2);
    const auto left = rig.Left();
    ASSERT_GT(left.size(), FrameOf(6.5));
    EXPECT_EQ(left[FrameOf(2.0) - 1], 0.0f);
    EXPECT_EQ(left[FrameOf(2.0)], 0.25f);
    EXPECT_EQ(left[FrameOf(6.0) - 1], 0.25f);
    EXPECT_EQ(left[FrameOf(6.0)], 0.5f) << "the next state starts on the sample the last one ends";
    EXPECT_EQ(left[FrameOf(6.4)], 0.5f);
}

// Calls NextTransitionTime directly, with no animator running, for each unit and count. The
// expected times come from the same clock, and no frame is stepped inside the loop, so they stay
// valid for all cases.
TEST(MusicStateTest, TransitionTimesOnTheGrid) {
    MixRig rig;
    BeatClock* clock = MakeClock();
    rig.Frames(600);  // the audio clock is past its first bars
    auto* source = rig.Source(AudioClip::Create("thirty seconds", int(kRate) * 30, 1, int(kRate)));
    auto state = State(source->clip());
    // No animator runs this state, so the test hands it the source whose play position it
    // measures.
    state->source = Ref(source);
    struct Case {
        const char* name;
        MusicQuantization quantization;
        int transitionCount;
        bool playing;
        float clipTime;
        double expected;
    };
    const double now = AudioSettings::dspTime();
    // At clip time 5.2 s the music is in bar 2 (5.2 / 2 = 2.6) and beat 10 (5.2 / 0.5 = 10.4),
    // both counted from 0. Every fourth bar thus leaves 4 - 2 = 2 bars to go, and every second
    // beat leaves 2 - 0 = 2 beats. A count of 0 gives 0 - 2 = -2 without a division by zero. For
    // the clip's end, 30 - 12 = 18 s remain.
    const Case cases[] = {
        {"a bar", MusicQuantization::Bar, 1, true, 5.2f, clock->NextBarTime(1)},
        {"every fourth bar, in bar 2", MusicQuantization::Bar, 4, true, 5.2f, clock->NextBarTime(2)},
        {"not playing: the next bar", MusicQuantization::Bar, 4, false, 5.2f, clock->NextBarTime(1)},
        {"every second beat, in beat 10", MusicQuantization::Beat, 2, true, 5.2f, clock->NextBeatTime(2)},
        {"a count of 0 lies in the past", MusicQuantization::Bar, 0, true, 5.2f, clock->NextBarTime(-2)},
        {"a count of -1 lies in the past", MusicQuantization::Bar, -1, true, 5.2f, clock->NextBarTime(-1)},
        {"the clip's end", MusicQuantization::ClipEnd, 1, true, 12.0f, now + 18.0},
        {"an unknown unit: at once", MusicQuantization(7), 1, true, 5.2f, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->quantization = c.quantization;
        state->transitionCount = c.transitionCount;
        // The cases share one source, so each puts it into its own playing state instead of
        // relying on the case before.
        if (c.playing) {
            source->Play();
            source->set_time(c.clipTime);
        } else {
            source->Stop();
        }
        EXPECT_NEAR(state->NextTransitionTime(), c.expected, 1e-6);
        if (c.transitionCount <= 0) {
            EXPECT_LT(state->NextTransitionTime(), now);
        }
    }
    // The unknown unit has a positive count and so is asked for its time once in the loop, which
    // is why exactly one error is expected.
    EXPECT_EQ(MixRig::CountLogs(LogType::Error, "quantization"), 1);
}

TEST(MusicStateTest, SkippedBarsStartInsideTheClipAndPlayOnEnterStartsAtOnce) {
    MixRig rig;
    MakeClock();
    auto* clip = AudioClip::Create("long", 441000, 1, 44100);
    Animator* music = MakeMusic(clip, clip);
    // The settings are made on the controller's own state before the first frame, because that
    // frame already enters the state and starts the clip.
    auto& states = static_cast<AnimatorController*>(music->runtimeAnimatorController.get())->layers[0].states;
    auto* first = static_cast<MusicState*>(states[0].behaviours[0].get());
    first->skipBars = 2;
    first->playOnEnter = true;
    rig.Frames(1);
    auto* playing = music->GetBehaviours<MusicState>().front();
    ASSERT_TRUE(playing->source->isPlaying());
    // Two bars are 4 s, and 4 * 44100 = 176400 samples: the skip counts in the clip's own rate,
    // not the mixer's 48000. The upper bound allows 1470 samples, the length of two frames, for
    // what has played since.
    EXPECT_GE(playing->source->timeSamples(), 176400) << "two bars at 44.1 kHz skipped";
    EXPECT_LT(playing->source->timeSamples(), 176400 + 44100 / 30);
}

// The old level's player carries its music over the scene change; the new
// level's music takes over at its first bar.
class MusicPlayerTest : public ::testing::Test {
protected:
    MusicPlayerTest() {
        const auto file = rig.content.Write("test.mixer.json", R"({"groups": [{"name": "Master"},
            {"name": "Music", "parent": "Master"}],
            "exposedParameters": {"MusicVolume": {"group": "Music", "property": "volume"}}})");
        std::string error;
        mixer = AudioMixer::Load(file, error);
        // A constructor cannot use ASSERT, which returns from the function, so a failed load is
        // reported here and the body goes on.
        EXPECT_NE(mixer, nullptr) << error;
        next = rig.content.Write("next.scene.json", R"({"format": 1, "objects": []})");
    }

    MusicPlayer* MakePlayer(float value, bool withFader, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("Carried");
        if (parent) go->transform()->SetParent(parent->transform());
        // Kept inactive while it is put together, so that the components wake with clip, group and
        // fader settings in place.
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        source->set_playOnAwake(false);
        source->set_loop(true);
        // Half a second of a constant level, looped: the loop sounds as one steady value, and a
        // pass is short enough to wait for.
        source->set_clip(audio_test::Constant(int(kRate) / 2, value));
        if (withFader) {
            source->set_outputAudioMixerGroup(mixer->FindMatchingGroups("Music").front());
            auto* fader = go->AddComponent<game::MixerParameterFader>();
            fader->mixer = Ref(mixer);
            fader->parameterName = "MusicVolume";
            fader->inDecibels = true;
        }
        auto* player = go->AddComponent<MusicPlayer>();
        go->SetActive(true);
        return player;
    }

    MixRig rig;
    AudioMixer* mixer = nullptr;
    std::filesystem::path next;
};

// The carried player sounds from 0.25 down to nothing, the level's music adds 0.5 at the bar, and
// the new player adds 0.125. The levels differ so that their sum shows who is playing.
TEST_F(MusicPlayerTest, MusicSurvivesALevelChangeAndTheOldPlayersFadeOutAndGo) {
    GameObject* holder = GameObject::Create("Holder");
    MusicPlayer* carried = MakePlayer(0.25f, true, holder);
    rig.Frames(1);
    carried->Play();
    // The second call must leave a player that already plays as it is.
    carried->Play();
    EXPECT_EQ(carried->transform()->parent(), nullptr) << "only root objects survive a load";
    rig.Frames(80);
    // The Ref turns false once the player is destroyed, while the raw pointer could not be tested
    // after that.
    Ref<MusicPlayer> old(carried);
    std::string error;
    ASSERT_NE(SceneManager::LoadNow(next.string(), LoadSceneMode::Single, error), nullptr) << error;
    ASSERT_TRUE(old) << "the player survived the load";

    MakeClock();
    MakeMusic(audio_test::Constant(int(kRate) * 8, 0.5f), audio_test::Constant(int(kRate), 0.1f));
    // The load came after 81 frames, at 1.35 s, so the new level's first bar line is the one at
    // 2.0 s.
    rig.Frames(1);
    MusicPlayer* started = MakePlayer(0.125f, false);
    started->Play();
    // Now at 142 frames, about 2.37 s: the bar has passed and the carried player is in the middle
    // of its fade.
    rig.Frames(60);
    EXPECT_TRUE(old) << "fading out";
    EXPECT_FALSE(old->adapter);
    // Now at 192 frames, or 3.2 s: one second of fade from the bar at 2.0 plus 0.1 s is over.
    rig.Frames(50);
    EXPECT_FALSE(old) << "gone after its fade";
    ASSERT_TRUE(started->source->isPlaying()) << "a player the new level started before the bar plays on";
    float musicVolume = 1;
    mixer->GetFloat("MusicVolume", musicVolume);
    EXPECT_FLOAT_EQ(musicVolume, 0.0f) << "the fader's parameter is back where it started";

    rig.Frames(30);
    const auto left = rig.Left();
    ASSERT_GT(left.size(), FrameOf(3.5));
    EXPECT_GT(left[FrameOf(1.0)], 0.0f) << "the carried music sounds while the level loads";
    // The step is a little under 0.5 at most, as the carried music may begin to fade on the same
    // sample.
    EXPECT_GT(left[FrameOf(2.0)] - left[FrameOf(2.0) - 1], 0.45f) << "the level's music enters on the bar";
    EXPECT_LT(left[FrameOf(2.9)], left[FrameOf(2.1)]) << "the carried music fades out";
    EXPECT_FLOAT_EQ(left[FrameOf(3.5)], 0.625f) << "the level's music and the new player only";
}

// A pass lasts 0.5 s, or 30 frames. The stop comes at frame 12 and takes away the loop flag, so
// the source runs out at frame 30 and the object goes 6 frames later; the checks fall on frames 30
// and 37.
TEST_F(MusicPlayerTest, ALoopWithoutAFaderPlaysItsPassToTheEndAndThenGoes) {
    MusicPlayer* player = MakePlayer(0.25f, false);
    player->Stop();
    EXPECT_TRUE(player->gameObject()->activeSelf()) << "a stop before any play does nothing";
    player->Play();
    rig.Frames(12);
    Ref<MusicPlayer> handle(player);
    player->Stop();
    EXPECT_FALSE(player->source->loop());
    EXPECT_TRUE(player->source->isPlaying());
    rig.Frames(18);
    EXPECT_FALSE(player->source->isPlaying()) << "the pass ended at 0.5 s";
    EXPECT_TRUE(handle);
    rig.Frames(7);
    EXPECT_FALSE(handle) << "destroyed 0.1 s after the pass ended";
}

// The end is timed from the Stop call: 1 s of fade plus 0.1 s is 66 frames. The checks after 64
// and 68 frames enclose that moment.
TEST_F(MusicPlayerTest, AStopDuringItsOwnFadeInEndsAtFullLevelAfterTheFadesLength) {
    MusicPlayer* player = MakePlayer(0.25f, true);
    rig.Frames(1);
    player->Play();
    rig.Frames(15);
    Ref<MusicPlayer> handle(player);
    player->Stop();
    EXPECT_TRUE(player->fader->IsFading()) << "the fade-in goes on; the fade-out was dropped";
    rig.Frames(50);
    float volume = -1;
    mixer->GetFloat("MusicVolume", volume);
    EXPECT_FLOAT_EQ(volume, 0.0f) << "faded in to full";
    EXPECT_TRUE(player->source->isPlaying());
    rig.Frames(14);
    EXPECT_TRUE(handle);
    rig.Frames(4);
    EXPECT_FALSE(handle) << "cut and gone 0.1 s after the fade's length";
}

}  // namespace
