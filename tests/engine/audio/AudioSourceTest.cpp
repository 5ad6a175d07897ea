/*
 * Checks playback by a source down to the single sample: scheduling, looping, pitch, gain,
 * one-shots, pausing and the events that stop a sound. The tests drive a MixRig for a number of
 * frames, then compare the recorded mix with sample positions worked out by hand. At 48000 Hz a
 * default frame of 1/60 s is 800 samples, and most positions below follow from that. Clips are
 * chosen to be easy to trace: a lone 1 marks a start, a constant shows the gain and a ramp tells
 * which sample was played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;

namespace {

// Times become positions in the mix by rounding to the nearest sample: 0.123456 s is 5925.888,
// hence 5926.
size_t FrameOf(double seconds) { return size_t(std::llround(seconds * 48000.0)); }

TEST(AudioSourceTest, ScheduledStartsLandOnTheirSample) {
    struct Case {
        const char* name;
        float dt;
        std::vector<double> times;
    };
    // The frame steps differ on purpose, as a start must not depend on where frames begin. With a
    // step of 0.4 s, the starts at 0.01 and 0.02 s, samples 480 and 960, fall within one frame.
    const Case cases[] = {
        {"beats at 120 bpm, 60 fps", 1.0f / 60.0f, {0.5, 1.0, 1.5}},
        {"odd frame step", 1.0f / 61.0f, {0.25, 0.75, 1.25}},
        {"times between samples round to the nearest", 0.05f, {0.123456, 0.3000104, 1.0000001}},
        {"a frame longer than the wait", 0.4f, {0.01, 0.02, 0.41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        // Only the first sample is non-zero, so each start leaves exactly one sounding position in
        // the mix.
        auto* click = audio_test::MakeClip({1, 0, 0, 0});
        std::vector<size_t> expected;
        for (double t : c.times) {
            rig.Source(click)->PlayScheduled(t);
            expected.push_back(FrameOf(t));
        }
        // The cast rounds down, so the run can fall short of 1.6 s. For 0.4f it gives 3 frames, or
        // 1.2 s, still well past that case's last start at 0.41 s.
        rig.Frames(int(1.6 / c.dt), c.dt);
        EXPECT_EQ(MixRig::Sounding(rig.Left()), expected);
    }
}

TEST(AudioSourceTest, AScheduleMadeDuringTheRunLandsOnItsSample) {
    MixRig rig;
    auto* source = rig.Source(audio_test::MakeClip({1, 0}));
    // Seven steps of 1/61 s do not add up to a whole number of 1/60 s frames, so the schedule is
    // made from an uneven clock time.
    rig.Frames(7, 1.0f / 61.0f);
    const double at = AudioSettings::dspTime() + 0.3;
    source->PlayScheduled(at);
    EXPECT_TRUE(source->isPlaying()) << "a waiting start counts as playing";
    rig.Frames(30, 1.0f / 61.0f);
    // The clock time doubles as a position in the file, since the clock and the mix both start at
    // zero.
    EXPECT_EQ(MixRig::Sounding(rig.Left()), std::vector<size_t>{FrameOf(at)});
}

TEST(AudioSourceTest, AScheduledEndCutsAtItsSampleAndTheNextStartsThere) {
    MixRig rig;
    auto* first = rig.Source(audio_test::Constant(480, 0.5f));
    auto* second = rig.Source(audio_test::Constant(480, 0.25f));
    // Each clip is only 480 samples, 0.01 s, long. Looping keeps both sounding long enough to
    // reach and pass the handover.
    first->set_loop(true);
    second->set_loop(true);
    first->Play();
    rig.Frames(5, 1.0f / 61.0f);
    first->SetScheduledEndTime(0.5);
    second->PlayScheduled(0.5);
    rig.Frames(60, 1.0f / 61.0f);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    std::vector<float> left = rig.Left();
    ASSERT_GT(left.size(), 30000u);
    // 0.5 s is sample 24000. The two levels differ so that any slip shows: an overlap would read
    // 0.75 and a gap 0.
    for (size_t i = 0; i < 30000; ++i) ASSERT_EQ(left[i], i < 24000 ? 0.5f : 0.25f) << "frame " << i;
}

TEST(AudioSourceTest, SetScheduledStartTimeMovesAWaitingStartOnly) {
    MixRig rig;
    auto* source = rig.Source(audio_test::MakeClip({1, 0}));
    source->PlayScheduled(0.5);
    rig.Frames(3);
    // Called at 0.05 s, while the start is still waiting, so it moves from sample 24000 to 12000.
    source->SetScheduledStartTime(0.25);
    rig.Frames(60);
    // By 1.05 s the source has started and its two-sample clip has ended. The call must not start
    // it again, so 12000 stays the only sounding position.
    source->SetScheduledStartTime(0.75);
    rig.Frames(10);
    EXPECT_EQ(MixRig::Sounding(rig.Left()), std::vector<size_t>{12000});
}

TEST(AudioSourceTest, StopCancelsAWaitingStart) {
    MixRig rig;
    auto* source = rig.Source(audio_test::MakeClip({1, 0}));
    source->PlayScheduled(0.2);
    rig.Frames(3);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Runs on to 0.55 s, well past the cancelled start at 0.2 s.
    rig.Frames(30);
    EXPECT_TRUE(MixRig::Sounding(rig.Left()).empty());
}

TEST(AudioSourceTest, ATimeTooFarAheadNeverComes) {
    MixRig rig;
    auto* source = rig.Source(audio_test::MakeClip({1, 0}));
    // At 48000 samples a second this is about 8.6e23 samples, more than a 64-bit integer can hold.
    // The start must stay in the future instead of wrapping round to a time that comes.
    source->PlayScheduled(1.8e19);
    rig.Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(MixRig::Sounding(rig.Left()).empty());
}

TEST(AudioSourceTest, ALoopRepeatsSeamlessly) {
    MixRig rig;
    const std::vector<float> ramp = audio_test::RampSamples(100);
    auto* source = rig.Source(audio_test::MakeClip(ramp));
    source->set_loop(true);
    source->Play();
    // 61 steps of 1/61 s make one second, though a single step is about 786.9 samples. The size
    // check shows that the fractions carry over from frame to frame.
    rig.Frames(61, 1.0f / 61.0f);
    std::vector<float> left = rig.Left();
    ASSERT_EQ(left.size(), 48000u);
    // The 100-sample loop wraps in the middle of frames, 480 times in all, and each sample must
    // match with nothing dropped or repeated at the seam.
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], ramp[i % 100]) << "frame " << i;
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSourceTest, AStartPositionAppliesOnceAndTheLoopGoesBackToTheStart) {
    MixRig rig;
    const std::vector<float> ramp = audio_test::RampSamples(1000);
    auto* source = rig.Source(audio_test::MakeClip(ramp));
    source->set_loop(true);
    source->set_timeSamples(600);
    EXPECT_EQ(source->timeSamples(), 600);
    source->PlayScheduled(0.01);
    rig.Frames(3);
    std::vector<float> left = rig.Left();
    // 0.01 s at 48000 Hz.
    const size_t start = 480;
    // The first pass plays samples 600 to 999, so at i = 400 the loop wraps to sample 0 and not
    // back to 600. 1400 frames cover that tail and one full pass.
    for (size_t i = 0; i < 1400; ++i) ASSERT_EQ(left[start + i], ramp[(600 + i) % 1000]) << "frame " << i;
}

TEST(AudioSourceTest, PitchAndClipFrequencySetTheDuration) {
    struct Case {
        const char* name;
        float pitch;
        int frequency;
        size_t frames;  // output frames of a 4800-frame clip
    };
    // The length is 4800 * 48000 / (frequency * pitch). For the 24 kHz clip at pitch 2 the two
    // factors cancel out and 4800 remain.
    const Case cases[] = {
        {"pitch 1", 1.0f, 48000, 4800},
        {"pitch 2 halves the duration", 2.0f, 48000, 2400},
        {"pitch 0.5 doubles it", 0.5f, 48000, 9600},
        {"a 24 kHz clip plays at its own speed", 1.0f, 24000, 9600},
        {"pitch 2 on a 24 kHz clip", 2.0f, 24000, 4800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        auto* source = rig.Source(audio_test::Constant(4800, 1.0f, c.frequency));
        source->set_pitch(c.pitch);
        source->Play();
        rig.Frames(40);
        EXPECT_FALSE(source->isPlaying());
        std::vector<size_t> sounding = MixRig::Sounding(rig.Left());
        ASSERT_FALSE(sounding.empty());
        EXPECT_EQ(sounding.front(), 0u);
        EXPECT_EQ(sounding.size(), c.frames);
        // First position, count and last position together show one unbroken stretch of sound with
        // no silent sample inside.
        EXPECT_EQ(sounding.back(), c.frames - 1);
    }
}

TEST(AudioSourceTest, PitchInterpolatesBetweenFrames) {
    MixRig rig;
    auto* source = rig.Source(audio_test::MakeClip({0.0f, 1.0f, 0.0f, -1.0f}));
    source->set_pitch(0.5f);
    source->Play();
    rig.Frames(1);
    std::vector<float> left = rig.Left();
    // Half pitch reads the clip at 0, 0.5, 1 and so on, averaging neighbours at the half steps. At
    // 3.5 the last sample, -1, is blended with 0 and gives -0.5.
    const std::vector<float> expected = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f, 0.0f};
    EXPECT_EQ(std::vector<float>(left.begin(), left.begin() + 9), expected);
}

TEST(AudioSourceTest, PitchZeroHoldsTheClipSilent) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(4800, 1.0f));
    source->set_pitch(0.0f);
    source->Play();
    rig.Frames(3);
    // A held clip still counts as playing: it waits at sample 0 and does not end.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 0);
    EXPECT_TRUE(MixRig::Sounding(rig.Left()).empty());
}

TEST(AudioSourceTest, TwoSourcesAddUp) {
    MixRig rig;
    rig.Source(audio_test::Constant(2400, 0.25f))->Play();
    rig.Source(audio_test::Constant(4800, 0.5f))->Play();
    rig.Frames(10);
    std::vector<float> left = rig.Left();
    EXPECT_EQ(left[0], 0.75f);
    // The shorter clip's last sample; from 2400 on, the longer one is heard alone.
    EXPECT_EQ(left[2399], 0.75f);
    EXPECT_EQ(left[2400], 0.5f);
    EXPECT_EQ(left[4799], 0.5f);
    EXPECT_EQ(left[4800], 0.0f);
}

TEST(AudioSourceTest, VolumePanAndMuteShapeTheOutput) {
    struct Case {
        const char* name;
        std::function<void(AudioSource*)> set;
        float left, right;
    };
    // Panning lowers the far side and leaves the near side at full level, so half right gives 1 -
    // 0.5 = 0.5 on the left and 1 on the right.
    const Case cases[] = {
        {"defaults pass unchanged", [](AudioSource*) {}, 1.0f, 1.0f},
        {"volume", [](AudioSource* s) { s->set_volume(0.5f); }, 0.5f, 0.5f},
        {"volume is clamped to 1", [](AudioSource* s) { s->set_volume(4.0f); }, 1.0f, 1.0f},
        {"hard left", [](AudioSource* s) { s->set_panStereo(-1.0f); }, 1.0f, 0.0f},
        {"half right lowers the left", [](AudioSource* s) { s->set_panStereo(0.5f); }, 0.5f, 1.0f},
        {"mute", [](AudioSource* s) { s->set_mute(true); }, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
        c.set(source);
        source->Play();
        rig.Frames(2);
        std::vector<float> mix = rig.Mix();
        // The mix is interleaved, so these two values are the left and right of the very first
        // frame.
        EXPECT_EQ(mix[0], c.left);
        EXPECT_EQ(mix[1], c.right);
    }
}

TEST(AudioSourceTest, StereoClipsKeepTheirSides) {
    MixRig rig;
    rig.Source(audio_test::MakeClip({0.25f, -0.5f, 0.75f, 1.0f}, 2))->Play();
    rig.Frames(1);
    std::vector<float> mix = rig.Mix();
    // Two stereo frames come through in order, left before right, and the clip is followed by
    // silence.
    EXPECT_EQ(std::vector<float>(mix.begin(), mix.begin() + 6), (std::vector<float>{0.25f, -0.5f, 0.75f, 1.0f, 0, 0}));
}

TEST(AudioSourceTest, ChangesReachTheMixFromTheNextFrame) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    source->Play();
    // A step of 0.01 s is 480 samples, so the change of volume falls between samples 479 and 480.
    // It applies at once, without a fade.
    rig.Frames(1, 0.01f);
    source->set_volume(0.5f);
    rig.Frames(1, 0.01f);
    std::vector<float> left = rig.Left();
    EXPECT_EQ(left[479], 1.0f);
    EXPECT_EQ(left[480], 0.5f);
}

TEST(AudioSourceTest, AMutedSourceKeepsItsPlace) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    source->set_mute(true);
    source->Play();
    rig.Frames(30);
    // Muting removes the sound but not the progress: 30 frames of 800 samples.
    EXPECT_EQ(source->timeSamples(), 24000);
}

TEST(AudioSourceTest, IsPlayingEndsWithTheClip) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(24000, 1.0f));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The clip lasts exactly 30 frames, so after 29 it is still playing and the next one ends it.
    rig.Frames(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 29 * 800);
    rig.Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f) << "an ended clip is back at its start";
}

TEST(AudioSourceTest, OneShotsOverlapWithoutTouchingTheClip) {
    MixRig rig;
    auto* clip = audio_test::Constant(48000, 0.5f);
    // 1600 samples, or two frames. The second shot starts one frame after the first and so
    // overlaps it by 800 samples.
    auto* shot = audio_test::Constant(1600, 0.125f);
    auto* source = rig.Source(clip);
    source->PlayOneShot(shot);
    EXPECT_TRUE(source->isPlaying());
    rig.Frames(1);
    // A scale above 1 is not clamped: 0.125 * 2 = 0.25, and over the first shot 0.375.
    source->PlayOneShot(shot, 2.0f);
    rig.Frames(3);
    EXPECT_FALSE(source->isPlaying());
    // Playing one-shots leaves the source's own clip in place and unplayed; its 0.5 would show in
    // the levels below.
    EXPECT_EQ(source->clip(), clip);
    std::vector<float> left = rig.Left();
    EXPECT_EQ(left[0], 0.125f);
    EXPECT_EQ(left[800], 0.375f) << "the second one-shot sounds over the first";
    EXPECT_EQ(left[1600], 0.25f);
    EXPECT_EQ(left[2399], 0.25f);
    EXPECT_EQ(left[2400], 0.0f);
}

TEST(AudioSourceTest, AOneShotWithoutAClipIsRefused) {
    MixRig rig;
    auto* source = rig.Source(nullptr);
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    // The call is ignored with a warning, and the source stays idle.
    EXPECT_EQ(MixRig::CountLogs(LogType::Warning, "PlayOneShot was called with no clip"), 1);
}

TEST(AudioSourceTest, PauseHoldsThePlaceAndStopGoesBackToTheStart) {
    MixRig rig;
    const std::vector<float> ramp = audio_test::RampSamples(48000);
    auto* source = rig.Source(audio_test::MakeClip(ramp));
    source->Play();
    rig.Frames(1);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 800);
    rig.Frames(2);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    rig.Frames(1);
    // Started and stopped with no frame in between, so this shot must not be heard in the mix.
    source->PlayOneShot(audio_test::Constant(48000, 1.0f));
    source->Stop();
    EXPECT_FALSE(source->isPlaying()) << "Stop ends the one-shots too";
    EXPECT_EQ(source->timeSamples(), 0);
    rig.Frames(1);
    source->Play();
    rig.Frames(1);
    std::vector<float> left = rig.Left();
    // Six frames: one played, two paused, one resumed, one stopped, one played again.
    ASSERT_EQ(left.size(), 4800u);
    for (size_t i = 0; i < 800; ++i) ASSERT_EQ(left[i], ramp[i]);
    for (size_t i = 800; i < 2400; ++i) ASSERT_EQ(left[i], 0.0f) << "paused";
    // The pause lasted 1600 samples, so output 2400 continues at clip sample 800.
    for (size_t i = 2400; i < 3200; ++i) ASSERT_EQ(left[i], ramp[i - 1600]) << "resumed where it paused";
    for (size_t i = 3200; i < 4000; ++i) ASSERT_EQ(left[i], 0.0f) << "stopped";
    EXPECT_EQ(left[4000], ramp[0]) << "played again from the start";
}

TEST(AudioSourceTest, PlayRestartsAPlayingClip) {
    MixRig rig;
    const std::vector<float> ramp = audio_test::RampSamples(4800);
    auto* source = rig.Source(audio_test::MakeClip(ramp));
    source->Play();
    rig.Frames(1);
    source->Play();
    rig.Frames(1);
    // Without a restart, output sample 800 would carry on with ramp[800].
    EXPECT_EQ(rig.Left()[800], ramp[0]);
}

TEST(AudioSourceTest, PlayDelayedWaitsOnTheAudioClock) {
    MixRig rig;
    auto* source = rig.Source(audio_test::MakeClip({1, 0}));
    rig.Frames(3);
    source->PlayDelayed(0.25f);
    rig.Frames(30);
    // The delay counts from the moment of the call: three frames are 2400 samples, and 0.25 s adds
    // 12000.
    EXPECT_EQ(MixRig::Sounding(rig.Left()), std::vector<size_t>{2400 + 12000});
}

TEST(AudioSourceTest, ADestroyedSourceFallsSilent) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    source->Play();
    // The same clip plays a second time as a one-shot, so the level is 1 + 1 = 2 and both sounds
    // must end with the object.
    source->PlayOneShot(source->clip());
    rig.Frames(2);
    Object::Destroy(source->gameObject());
    rig.Frames(2);
    std::vector<float> left = rig.Left();
    ASSERT_EQ(left.size(), 3200u);
    // The third frame's audio was mixed at its start, before the destroy at its end.
    EXPECT_EQ(left[2399], 2.0f);
    EXPECT_EQ(left[2400], 0.0f);
    EXPECT_EQ(left[3199], 0.0f);
}

TEST(AudioSourceTest, DisabledSourcesDoNotPlay) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    source->set_enabled(false);
    // Play on a disabled source does nothing but log a warning.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(MixRig::CountLogs(LogType::Warning, "cannot play a disabled audio source"), 1);

    source->set_enabled(true);
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "deactivating stops the sound";

    // Set while the object is inactive. The following activation starts the clip with no call to
    // Play.
    source->set_playOnAwake(true);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "enabling plays on awake";
}

TEST(AudioSourceTest, SettingAnotherClipStopsThePlayingOne) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    source->Play();
    // Assigning a clip does not go on to play it; the source needs a new Play.
    source->set_clip(audio_test::Constant(48000, 0.5f));
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSourceTest, ScenesAuthorSources) {
    MixRig rig;
    rig.content.Write("sounds/tone.wav", audio_test::WavBytes(1, 1, 48000, 16, audio_test::Pcm16({8192, 8192})));
    // Enums are written by name, and the curve's keys begin with time and value, so the second key
    // puts 0.5 at time 1.
    auto scene = rig.content.Write("s.scene.json", R"({"format": 1, "objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "fields": {
            "clip": {"asset": "sounds/tone.wav"}, "volume": 0.25, "pitch": 1.5, "loop": true,
            "playOnAwake": true, "spatialBlend": 1, "rolloffMode": "Linear", "maxDistance": 40,
            "rolloffCustomCurve": {"keys": [[0, 1, 0, 0], [1, 0.5, 0, 0]]}}}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(scene, rig.world.activeScene(), report, fatal)) << fatal;
    EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());
    auto* source = GameObject::Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    // The clip is named after its file, without folder or extension.
    EXPECT_EQ(source->clip()->name(), "tone");
    EXPECT_EQ(source->volume(), 0.25f);
    EXPECT_EQ(source->pitch(), 1.5f);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_EQ(source->rolloffMode(), AudioRolloffMode::Linear);
    EXPECT_EQ(source->maxDistance(), 40.0f);
    EXPECT_EQ(source->GetCustomCurve(AudioSourceCurveType::CustomRolloff).Evaluate(1), 0.5f);
    // No frame has been run, so loading the scene alone is enough to start the source.
    EXPECT_TRUE(source->isPlaying()) << "played on awake";
}

}  // namespace
