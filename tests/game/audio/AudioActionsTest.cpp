/*
 * The tests run the sound code against a MixRig, which advances audio frame by frame and counts
 * error logs. Decibel and clip-time arithmetic comes first, then the route from an animation event
 * to a sound: a target object is resolved, an AudioPlayerAdapter is found or added on it, and the
 * adapter drives either a sound component or the plain AudioSource. The SoundEventTest fixture
 * builds a small tree of sounding children for events that name their target by reference, path or
 * index. Order matters in several tests, because the adapter settles its choice on first use and a
 * clip's events depend on how far a cross-fade has gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Scene.h"
#include "game/audio/AnimationEventAudio.h"
#include "game/audio/AudioPlayerAdapter.h"
#include "game/audio/AudioUtil.h"
#include "game/audio/BeatQuantizedSource.h"
#include "game/audio/RandomOneShotPlayer.h"
#include "game/framework/SoundPlayback.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using game::AnimationEventAudio;
using game::AudioPlayerAdapter;
using game::AudioUtil;

namespace {

// Amplitude converts as 20 * log10(x), so 0.5 gives about -6.02 dB, and back as 10^(dB / 20), so
// -80 dB gives 0.0001. The two directions do not meet at zero: silence becomes -80 dB, but -80 dB
// becomes a small positive amplitude.
TEST(AudioUtilTest, DecibelConversions) {
    struct Case {
        float linear;
        float decibels;
    };
    // Exact zero has its own result of -80, since its logarithm has no finite value. That is not a
    // floor for small amplitudes: 1e-5 still comes out at -100, below the result for silence.
    const Case toDecibels[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.0f, -80.0f}, {1e-5f, -100.0f}};
    for (const Case& c : toDecibels)
        EXPECT_NEAR(AudioUtil::LinearToDecibel(c.linear), c.decibels, 1e-3f) << "amplitude " << c.linear;
    EXPECT_NEAR(AudioUtil::DecibelToLinear(-80.0f), 1e-4f, 1e-9f);
    EXPECT_NEAR(AudioUtil::DecibelToLinear(0.0f), 1.0f, 1e-6f);
    // A negative amplitude is neither clamped nor treated as silence; the NaN reaches the caller.
    EXPECT_TRUE(std::isnan(AudioUtil::LinearToDecibel(-1.0f)));
}

// The clip holds 441000 samples at 44100 Hz, so 10 s, and position 220500 is its middle, with 5 s
// to go.
TEST(AudioUtilTest, ClipTimesFollowThePlayPosition) {
    MixRig rig;
    auto* source = rig.Source(AudioClip::Create("ten seconds", 441000, 1, 44100));
    source->set_timeSamples(220500);
    EXPECT_DOUBLE_EQ(AudioUtil::ClipLength(*source->clip()), 10.0);
    EXPECT_NEAR(AudioUtil::ClipEndDspTime(*source), AudioSettings::dspTime() + 5.0, 1e-9);
    source->set_pitch(2.0f);
    // This is the whole clip at the given pitch, 10 / 2 = 5 s, and not the part left from the play
    // position, which would be 2.5 s.
    EXPECT_FLOAT_EQ(AudioUtil::LengthAtPitch(*source), 5.0f);
}

TEST(AnimationEventAudioTest, PlayOnAddsOneAdapterAndKeepsAPlayingSoundOnlyWhenAsked) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 0.5f));
    GameObject* go = source->gameObject();
    // The object starts with no adapter, so this call has to add one. The later calls must return
    // the same pointer, since a second adapter would make its own choice of what to play.
    AudioPlayerAdapter* adapter = AnimationEventAudio::PlayOn(go, true);
    ASSERT_NE(adapter, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(go->GetComponents<AudioPlayerAdapter>().size(), 1u);

    // Half a second moves the position off zero; without it, a restart and an untouched sound
    // would look the same below. The clip lasts 1 s, so it is still playing.
    rig.Frames(30);
    const int position = source->timeSamples();
    EXPECT_GT(position, 0);
    EXPECT_EQ(AnimationEventAudio::PlayOn(go, true), adapter);
    EXPECT_EQ(source->timeSamples(), position) << "keepPlaying leaves a playing sound alone";
    AnimationEventAudio::PlayOn(go, false);
    EXPECT_EQ(source->timeSamples(), 0) << "without keepPlaying the clip restarts";

    EXPECT_EQ(AnimationEventAudio::StopOn(go), adapter);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(go->GetComponents<AudioPlayerAdapter>().size(), 1u);
}

// The request goes through the shared SoundPlayback object, not through AnimationEventAudio
// directly. The adapter found on the object afterwards shows which route the request took.
TEST(AnimationEventAudioTest, TheFrameworksSoundRequestsPlayThroughTheAdapter) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(4800, 0.5f));
    game::SoundPlayback::Get().PlayOn(*source->gameObject(), false);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NE(source->gameObject()->GetComponent<AudioPlayerAdapter>(), nullptr);
}

// A null object is a caller's error and throws, unlike an event with no usable target, which is
// logged and plays nothing.
TEST(AnimationEventAudioTest, PlayOnWithoutAnObjectIsABrokenContract) {
    MixRig rig;
    EXPECT_THROW(AnimationEventAudio::PlayOn(nullptr, false), std::invalid_argument);
}

TEST(AudioPlayerAdapterTest, ChoosesTheEnabledSoundComponentOnceAndForAll) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(4800, 0.5f));
    GameObject* go = source->gameObject();
    auto* disabled = go->AddComponent<game::RandomOneShotPlayer>();
    disabled->set_enabled(false);
    auto* adapter = go->AddComponent<AudioPlayerAdapter>();
    // This first query fixes the choice. Enabling the component before this line instead of after
    // it would change the outcome.
    EXPECT_FALSE(adapter->HasPlayer()) << "a disabled sound component is passed over";
    EXPECT_EQ(adapter->Source(), source);
    disabled->set_enabled(true);
    EXPECT_FALSE(adapter->HasPlayer()) << "the choice is made on first use only";

    // A second object shows the opposite choice. With an enabled sound component the adapter
    // drives that and reports no plain source, so callers must expect Source() to be null.
    auto* other = rig.Source(audio_test::Constant(4800, 0.5f), "Other");
    auto* quantised = other->gameObject()->AddComponent<game::BeatQuantizedSource>();
    auto* otherAdapter = other->gameObject()->AddComponent<AudioPlayerAdapter>();
    // The cast makes both sides pointers to the interface, the type the adapter hands out.
    EXPECT_EQ(otherAdapter->AudioPlayer(), static_cast<game::IAudioPlayer*>(quantised));
    EXPECT_EQ(otherAdapter->Source(), nullptr);
}

// One second of clip at pitch 2 lasts 0.5 s. After a stop the remaining time is exactly zero,
// whatever part of the clip was unplayed.
TEST(AudioPlayerAdapterTest, RemainingTimeOfAPlainSourceIsThePartLeftAtItsPitch) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 0.5f));
    source->set_pitch(2.0f);
    auto* adapter = AnimationEventAudio::PlayOn(source->gameObject(), false);
    EXPECT_NEAR(adapter->RemainingTime(), 0.5f, 1e-4f);
    adapter->Stop();
    EXPECT_EQ(adapter->RemainingTime(), 0.0f);
}

// Builds Owner with the children Bell and 2_sound, and Deep below Bell. Each child has its own
// source, while the event receiver sits on Owner, so paths are relative to Owner.
class SoundEventTest : public ::testing::Test {
protected:
    SoundEventTest() {
        owner = GameObject::Create("Owner");
        audio = owner->AddComponent<AnimationEventAudio>();
        for (const char* name : {"Bell", "2_sound", "Deep"}) {
            GameObject* child = GameObject::Create(name);
            // Bell has to come before Deep in the list, because bell() looks it up in the tree
            // built so far. The std::string makes this a comparison of text and not of two char
            // pointers.
            child->transform()->SetParent(name == std::string("Deep") ? bell()->transform() : owner->transform());
            auto* s = child->AddComponent<AudioSource>();
            // With play on awake off, a playing source can only mean that a call or event started
            // it. The 5 s clip keeps it from ending before the checks.
            s->set_playOnAwake(false);
            s->set_clip(audio_test::Constant(48000 * 5, 0.5f));
        }
    }

    // The found transform is used without a check, so the path must name an existing descendant of
    // Owner.
    GameObject* child(const char* path) const { return owner->transform()->Find(path)->gameObject(); }
    GameObject* bell() const { return child("Bell"); }
    bool Playing(const char* path) const { return child(path)->GetComponent<AudioSource>()->isPlaying(); }

    // Declared first, so the rig is set up before the constructor body creates objects.
    MixRig rig;
    GameObject* owner;
    AnimationEventAudio* audio;
};

// Each case sets several fields at once to show which wins. The reference points at an AudioSource
// component, yet the result is the object that owns it. Index 2 gives 2_sound, which sits at
// position 1 counted from zero, so the number is not a zero-based child position.
TEST_F(SoundEventTest, TheTargetComesFromTheReferenceThenTheStringThenTheIndex) {
    struct Case {
        const char* name;
        bool reference;
        const char* text;
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {"all three set: the reference", true, "2_sound", 2, "Bell/Deep"},
        {"a string and an index: the string", false, "Bell", 2, "Bell"},
        {"a path of child names", false, "Bell/Deep", 0, "Bell/Deep"},
        {"an empty string and an index", false, "", 2, "2_sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationEvent event;
        if (c.reference) event.objectReferenceParameter = Ref<Object>(child("Bell/Deep")->GetComponent<AudioSource>());
        event.stringParameter = c.text;
        event.intParameter = c.index;
        EXPECT_EQ(audio->ResolveTarget(event), child(c.expected));
    }
}

TEST_F(SoundEventTest, EventsWithoutAUsableTargetLogAndPlayNothing) {
    // The error counts below must cover this test's calls alone.
    Debug::ClearLogs();
    // An event with default fields has no reference, no text and index 0, and index 0 does not
    // count as a target.
    audio->PlaySound(AnimationEvent{});
    audio->PlayChildSoundNamed("Missing");
    audio->PlayChildSound(0);
    EXPECT_FALSE(Playing("Bell"));
    EXPECT_FALSE(Playing("2_sound"));
    EXPECT_EQ(MixRig::CountLogs(LogType::Error, "target is missing"), 1);
    EXPECT_EQ(MixRig::CountLogs(LogType::Error, "\"Missing\""), 1);
}

// A fires at 1.5 s, B at 0.1 s and 1.5 s of their own time. The fade runs from 1 s to 2 s. By
// about 1.67 s, A has passed its event and plays 2_sound, while B has passed 0.1 s unheard. B
// reaches its second event near 2.5 s, after the fade, so Deep plays.
TEST_F(SoundEventTest, ClipEventsPlayTheirTargetsUnlessTheirClipIsFadingIn) {
    auto event = [](float time, const char* method, const char* text) {
        AnimationEvent e;
        e.time = time;
        e.functionName = method;
        e.stringParameter = text;
        return e;
    };
    auto* first = World::current().Create<AnimationClip>();
    first->set_length(2.0f);
    first->AddEvent(event(1.5f, "PlaySound", "2_sound"));
    auto* second = World::current().Create<AnimationClip>();
    second->set_length(2.0f);
    second->AddEvent(event(0.1f, "PlaySound", "Bell"));
    second->AddEvent(event(1.5f, "PlaySound", "Bell/Deep"));
    auto* controller = World::current().Create<AnimatorController>();
    controller->AddState("A", first);
    controller->AddState("B", second);
    // The animator goes on the same object as AnimationEventAudio, where the events' method name
    // PlaySound finds its receiver.
    auto* animator = owner->AddComponent<Animator>();
    animator->runtimeAnimatorController = Ref(controller);
    rig.Frames(60);
    animator->CrossFadeInFixedTime("B", 1.0f);
    rig.Frames(40);
    EXPECT_TRUE(Playing("2_sound")) << "the clip fading out is still the state's own";
    EXPECT_FALSE(Playing("Bell")) << "the clip fading in is not yet the current one";
    rig.Frames(60);
    EXPECT_TRUE(Playing("Bell/Deep")) << "once the fade is over its events play";
}

// No frame runs between the calls, so starts and stops must show in isPlaying at once. Stopping by
// index and stopping by object must reach the same sources that were started by index and by name.
TEST_F(SoundEventTest, ChildSoundsByIndexAndName) {
    audio->PlayChildSound(2);
    audio->PlayChildSoundNamed("Bell");
    EXPECT_TRUE(Playing("Bell"));
    EXPECT_TRUE(Playing("2_sound"));
    audio->StopChildSound(2);
    audio->StopSoundOn(bell());
    EXPECT_FALSE(Playing("Bell"));
    EXPECT_FALSE(Playing("2_sound"));
}

}  // namespace
