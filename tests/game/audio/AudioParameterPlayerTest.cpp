/*
 * AudioParameterPlayer maps an input value to an AudioSource property and moves the property there
 * over time, and these tests check that motion step by step. A play or an update sets a target,
 * each fixed step moves towards it at the rise or fall rate, and following goes false on arrival.
 * A stop is a follow back to the resting value, after which the source itself stops. The fixture
 * gives one looping source and fixed steps of 0.02 s, so expected values can be worked out as rate
 * times time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/audio/AudioParameterPlayer.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using game::AudioParameterPlayer;

namespace {

// One fixed step per frame.
constexpr float kStep = 0.02f;

class AudioParameterPlayerTest : public ::testing::Test {
protected:
    // The defaults cross a volume range of 0 to 1 in 2 s upwards and 0.5 s downwards, so 0.5 and 2
    // per second. A negative replay timeout means no new start while the sound plays.
    AudioParameterPlayer* Make(float riseTime = 2.0f, float fallTime = 0.5f, float replayTimeout = -1.0f) {
        GameObject* go = GameObject::Create("Sound");
        // The object stays inactive until its fields are set, so the player starts up with the
        // final values.
        go->SetActive(false);
        source = go->AddComponent<AudioSource>();
        source->set_playOnAwake(false);
        // The clip lasts 1 s and several tests run longer, so without looping the source would end
        // by itself.
        source->set_loop(true);
        source->set_volume(0.0f);
        source->set_clip(audio_test::Constant(48000, 0.5f));
        auto* p = go->AddComponent<AudioParameterPlayer>();
        p->riseTime = riseTime;
        p->fallTime = fallTime;
        p->replayTimeout = replayTimeout;
        go->SetActive(true);
        // One step lets the component start before a test begins to measure.
        Seconds(kStep);
        return p;
    }
    // Rounds instead of truncating, since a quotient such as 0.24 / 0.02 may fall just under 12 in
    // float and lose a step.
    void Seconds(float s) { rig.Frames(int(std::lround(s / kStep)), kStep); }
    float Volume() const { return source->volume(); }

    MixRig rig;
    AudioSource* source = nullptr;
};

TEST_F(AudioParameterPlayerTest, RisesAndFallsAtTheirRatesEvenAfterAPause) {
    AudioParameterPlayer* p = Make();
    // A leftover volume that the start has to overwrite with the resting 0.
    source->set_volume(0.7f);
    p->PlayWithValue(20.0f);
    EXPECT_EQ(Volume(), 0.0f) << "a start from rest begins silent";
    EXPECT_TRUE(source->isPlaying());
    Seconds(1.0f);
    EXPECT_NEAR(Volume(), 0.5f, 1e-4f) << "rising at 0.5 per second";
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
    EXPECT_FALSE(p->following);

    // Three idle seconds with nothing to follow. If they counted as elapsed time, the first
    // falling step would reach zero; instead 0.24 s at 2 per second takes off 0.48.
    Seconds(3.0f);
    p->UpdateValue(1.0f);
    Seconds(0.24f);
    EXPECT_NEAR(Volume(), 0.52f, 1e-4f) << "falling at 2 per second, not in one step over the pause";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Volume(), 0.0f);
}

TEST_F(AudioParameterPlayerTest, ATimeOfZeroWritesTheTargetInOneStep) {
    AudioParameterPlayer* p = Make(0.0f, 0.0f);
    // The input range 1 to 20 maps onto 0 to 1, so 10.5 gives 9.5 / 19 = 0.5.
    p->PlayWithValue(10.5f);
    Seconds(kStep);
    EXPECT_FLOAT_EQ(Volume(), 0.5f);
    p->Stop();
    EXPECT_FALSE(source->isPlaying()) << "no fall time: stopped at once";
}

// A rate taken as range width over time would be 0 / 1, which never arrives, or 0 / 0, which is
// NaN. Both times must therefore reach the target directly and end the follow.
TEST_F(AudioParameterPlayerTest, AnEmptyOutputRangeJumpsAndNeverWritesNaN) {
    for (float time : {0.0f, 1.0f}) {
        SCOPED_TRACE(time);
        GameObject* go = GameObject::Create("Flat");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->set_clip(audio_test::Constant(4800, 0.5f));
        s->set_playOnAwake(false);
        s->set_volume(0.0f);
        auto* p = go->AddComponent<AudioParameterPlayer>();
        p->mapping.To = {0.5f, 0.5f};
        p->riseTime = time;
        p->fallTime = time;
        go->SetActive(true);
        Seconds(kStep);
        p->PlayWithValue(3.0f);
        Seconds(kStep * 2);
        EXPECT_FLOAT_EQ(s->volume(), 0.5f);
        EXPECT_FALSE(p->following) << "the follow ended";
        // A raw value skips the mapping: 0.2 lies outside the flat range of 0.5 and is still
        // reached.
        p->SetRawValue(0.2f);
        Seconds(kStep * 2);
        EXPECT_FLOAT_EQ(s->volume(), 0.2f);
    }
}

// The timeout is changed while the sound plays and takes effect on the next CanPlay call. The fall
// time of 1 s matters at the end, because with a fall time of zero the stop would be immediate and
// leave no fade to take up.
TEST_F(AudioParameterPlayerTest, WhenAStartIsAccepted) {
    AudioParameterPlayer* p = Make(0.0f, 1.0f, 0.3f);
    EXPECT_TRUE(p->CanPlay()) << "not playing";
    p->Play();
    Seconds(0.2f);
    EXPECT_FALSE(p->CanPlay()) << "0.2 s into a timeout of 0.3";
    Seconds(0.12f);
    EXPECT_TRUE(p->CanPlay()) << "past a timeout of 0.3";
    p->replayTimeout = -1.0f;
    EXPECT_FALSE(p->CanPlay()) << "no replays while it plays";
    p->Stop();
    EXPECT_TRUE(p->IsFadingOut());
    EXPECT_TRUE(p->CanPlay()) << "a fading sound may be taken up again";
}

TEST_F(AudioParameterPlayerTest, AStopFadesOutAndAPlayTakesItUpAgain) {
    AudioParameterPlayer* p = Make(0.0f, 1.0f);
    // 16.2 maps to 15.2 / 19 = 0.8, and the fade then falls at 1 per second, leaving 0.4 after 0.4
    // s.
    p->PlayWithValue(16.2f);
    Seconds(kStep);
    ASSERT_NEAR(Volume(), 0.8f, 1e-6f);
    p->Stop();
    p->UpdateValue(20.0f);
    Seconds(0.4f);
    EXPECT_NEAR(Volume(), 0.4f, 1e-4f) << "an update during the fade-out changes nothing";
    // The volume goes to 1.0, which is what 20 maps to, and not back to the 0.8 of the first
    // value. With a rise time of zero one step is enough.
    p->Play();
    EXPECT_FALSE(p->IsFadingOut());
    Seconds(kStep);
    EXPECT_FLOAT_EQ(Volume(), 1.0f) << "rising again from the present volume";
    p->Stop();
    Seconds(0.9f);
    EXPECT_TRUE(source->isPlaying()) << "still fading";
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Volume(), 0.0f);
    EXPECT_FALSE(source->isPlaying()) << "stopped once silent";
    EXPECT_FALSE(p->IsFadingOut());
}

// An update during a fade-out is ignored, so a fade state left behind by disabling would block
// later updates. Disabling has to clear both flags; the update then adds 0.5 s * 0.5 = 0.25 to
// whatever volume was left.
TEST_F(AudioParameterPlayerTest, DisablingMidFollowLeavesItFreeToMoveLater) {
    AudioParameterPlayer* p = Make();
    p->PlayWithValue(20.0f);
    Seconds(0.5f);
    p->Stop();
    ASSERT_TRUE(p->following);
    p->set_enabled(false);
    EXPECT_FALSE(p->following);
    EXPECT_FALSE(p->IsFadingOut());
    p->set_enabled(true);
    const float before = Volume();
    p->UpdateValue(20.0f);
    Seconds(0.5f);
    EXPECT_NEAR(Volume(), before + 0.25f, 1e-4f);
}

TEST_F(AudioParameterPlayerTest, PlayOnlyRestartsWithoutTouchingTheProperty) {
    AudioParameterPlayer* p = Make();
    p->playOnly = true;
    source->set_volume(0.3f);
    p->Play();
    Seconds(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(Volume(), 0.3f);
}

// Pitch rests at the low end of its range, 1, and not at zero. It moves 1 per second, so half a
// second after the stop it is at 1.5; the last wait is three steps longer than the half second
// still needed.
TEST_F(AudioParameterPlayerTest, PitchGlidesBackToItsRestBeforeStopping) {
    AudioParameterPlayer* p = Make(1.0f, 1.0f);
    p->set_Parameter(game::AudioSourceParameter::Pitch);
    p->mapping.To = {1.0f, 2.0f};
    p->set_RiseTime(1.0f);
    p->set_FallTime(1.0f);
    p->PlayWithValue(20.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    Seconds(1.0f);
    EXPECT_NEAR(source->pitch(), 2.0f, 1e-4f);
    p->Stop();
    Seconds(0.5f);
    EXPECT_NEAR(source->pitch(), 1.5f, 1e-4f);
    Seconds(0.56f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
}

}  // namespace
