/*
 * Checks how audio devices follow a world's clock, and what happens when they are attached, moved,
 * detached or missing. Most tests use the null device, which writes its mix to a WAV file; they
 * step the world by fixed frames and then compare the audio clock and the file with sample counts
 * worked out by hand. At 48000 Hz a frame of 1/60 s is 800 samples, and the file holds two values
 * for each of them. The clock belongs to the world, so it runs on when no device is attached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;

namespace {

// Rounds the total time, not each step. At 0.0123 s a step is 590.4 samples; rounding each of 77
// steps would give 45430, whereas the total of 45460.8 rounds to 45461.
double NullClock() { return std::round(Time::unscaledTimeAsDouble() * 48000.0) / 48000.0; }

TEST(AudioDeviceTest, TheNullDeviceClockFollowsUnscaledTimeToTheSample) {
    struct Case {
        const char* name;
        float dt;
        int frames;
        float timeScale;
    };
    // The last two cases change the time scale, which must not affect audio. With time stopped, 30
    // frames of 1/30 s still move the clock by one second.
    const Case cases[] = {
        {"60 fps", 1.0f / 60.0f, 120, 1.0f},
        {"an odd step", 0.0123f, 77, 1.0f},
        {"time stopped", 1.0f / 30.0f, 30, 0.0f},
        {"slow motion", 1.0f / 60.0f, 45, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        EXPECT_EQ(AudioSettings::dspTime(), 0.0);
        Time::set_timeScale(c.timeScale);
        rig.Frames(c.frames, c.dt);
        EXPECT_EQ(AudioSettings::dspTime(), NullClock());
        EXPECT_EQ(rig.Mix().size(), size_t(std::llround(NullClock() * 48000.0)) * 2)
            << "the file holds every mixed frame";
    }
    EXPECT_EQ(AudioSettings::outputSampleRate(), 48000);
}

TEST(AudioDeviceTest, AFileThatCannotBeWrittenMakesNoDevice) {
    MixRig rig;
    std::string error;
    // The folder does not exist, so the file cannot be opened.
    EXPECT_EQ(AudioDevice::StartNull(rig.content.root() / "no/such/folder/mix.wav", error), nullptr);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    rig.Frames(3);
    // Three frames are 3 × 800 = 2400 samples, or 0.05 s. The failed start leaves the rig's own
    // device attached and playing.
    EXPECT_EQ(AudioSettings::dspTime(), 0.05);
    EXPECT_EQ(rig.Mix().size(), 2400u * 2) << "the device the world had plays on";
}

TEST(AudioDeviceTest, TheFileStartsAtTheClockWhenTheDeviceIsAttached) {
    MixRig rig;
    // The clip is a single loud sample followed by silence, so its place in the output marks the
    // exact sample where playback began.
    auto* source = rig.Source(audio_test::MakeClip({1, 0}));
    rig.Frames(3);
    std::string error;
    auto later = AudioDevice::StartNull(rig.content.root() / "later.wav", error);
    ASSERT_NE(later, nullptr) << error;
    rig.Frames(1);
    EXPECT_EQ(rig.Mix("later.wav").size(), 0u) << "a device hears nothing before it is attached";
    later->Attach(rig.world);
    // The time is on the world's clock: 0.1 s is sample 4800. The new device was attached after 4
    // frames, at sample 3200, so the sound lies 1600 samples into its file.
    source->PlayScheduled(0.1);
    rig.Frames(6);
    EXPECT_EQ(rig.Mix("mix.wav").size(), 3200u * 2) << "the device the world had stops at the change";
    EXPECT_EQ(MixRig::Sounding(rig.Left("later.wav")), std::vector<size_t>{4800 - 3200});
}

// SDL's dummy driver stands in for a sound card, with its own audio thread.
TEST(AudioDeviceTest, TheDeviceOutputOpensAndCloses) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    // Set only around the start of the output, so that the choice of driver does not leak into
    // later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto output = AudioDevice::StartOutput(error);
    unsetenv("SDL_AUDIODRIVER");
    if (!output) GTEST_SKIP() << "SDL has no dummy audio driver here: " << error;
    EXPECT_EQ(output->mode(), AudioMode::Output);
    output->Attach(rig.world);
    EXPECT_EQ(AudioDevice::modeOf(rig.world), AudioMode::Output);
    source->Play();
    // Changes the source while the audio thread may be mixing it.
    source->set_volume(0.5f);
    rig.Frames(2);
    EXPECT_TRUE(source->isPlaying());
    Object::Destroy(source->gameObject());
    rig.Frames(1);
    // The device goes away before its world. The world falls back to having none and must still be
    // able to run a frame.
    output.reset();
    EXPECT_EQ(AudioDevice::modeOf(rig.world), AudioMode::None);
    rig.Frames(1);
}

TEST(AudioDeviceTest, AWorldWithoutADeviceMixesNothingAndKeepsTheClock) {
    MixRig rig;
    rig.device.reset();
    EXPECT_EQ(AudioDevice::modeOf(rig.world), AudioMode::None);
    const std::vector<float> ramp = audio_test::RampSamples(48000);
    auto* source = rig.Source(audio_test::MakeClip(ramp));
    source->Play();
    // Seven steps of 0.0123 s move the clock on, but nothing is mixed, so the voice stays at its
    // first sample.
    rig.Frames(7, 0.0123f);
    EXPECT_EQ(AudioSettings::dspTime(), NullClock());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 0) << "the voice holds";

    std::string error;
    auto device = AudioDevice::StartNull(rig.content.root() / "late.wav", error);
    ASSERT_NE(device, nullptr) << error;
    device->Attach(rig.world);
    EXPECT_EQ(AudioDevice::modeOf(rig.world), AudioMode::Null);
    rig.Frames(1, 0.01f);
    const std::vector<float> left = rig.Left("late.wav");
    ASSERT_EQ(left.size(), 480u);
    // The new file has to begin with the first sample of the ramp, as if the voice had just
    // started. Stopping at the first mismatch avoids hundreds of repeated failures.
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], ramp[i]) << "frame " << i;
}

TEST(AudioDeviceTest, ADevicePlaysOneWorldAtATime) {
    MixRig rig;
    {
        World other;
        // Attaching takes the device away from the world it had. The other world is then destroyed
        // with the device still attached to it.
        rig.device->Attach(other);
        EXPECT_EQ(AudioDevice::modeOf(other), AudioMode::Null);
        EXPECT_EQ(AudioDevice::modeOf(rig.world), AudioMode::None) << "moved, not shared";
        other.Run(3, 1.0f / 60.0f);
    }
    EXPECT_EQ(AudioDevice::modeOf(rig.world), AudioMode::None);
    rig.Frames(3);
    // The 2400 frames come from the three steps of the other world; the rig's own three steps add
    // nothing.
    EXPECT_EQ(rig.Mix().size(), 2400u * 2) << "only the other world was heard";
    // The device outlives the world it was playing and can be attached again.
    rig.device->Attach(rig.world);
    AudioDevice::Detach(rig.world);
    EXPECT_EQ(AudioDevice::modeOf(rig.world), AudioMode::None);
}

TEST(AudioDeviceTest, ANestedWorldKeepsItsAudioToItself) {
    MixRig rig;
    auto* outer = rig.Source(audio_test::Constant(48000, 0.5f));
    outer->Play();
    AudioListener::set_volume(0.5f);
    rig.Frames(2);
    {
        // While this world exists, the static audio, time and object calls act on it. The outer
        // world's state is back once the block ends.
        World inner;
        EXPECT_EQ(AudioSettings::dspTime(), 0.0) << "a clock of its own";
        EXPECT_EQ(AudioListener::volume(), 1.0f);
        AudioListener::set_volume(0.25f);
        // Pausing the listener does not hold the clock, which still matches the unscaled time
        // below.
        AudioListener::set_pause(true);
        auto* source = GameObject::Create("Inner")->AddComponent<AudioSource>();
        source->set_clip(audio_test::Constant(48000, 1.0f));
        source->Play();
        inner.Run(5, 1.0f / 60.0f);
        EXPECT_EQ(AudioSettings::dspTime(), NullClock());
    }
    EXPECT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(outer->isPlaying());
    // Two outer frames are 1600 samples. The five inner frames have not moved this voice.
    EXPECT_EQ(outer->timeSamples(), 1600);
    rig.Frames(2);
    EXPECT_EQ(AudioSettings::dspTime(), NullClock());
    const std::vector<float> left = rig.Left();
    ASSERT_EQ(left.size(), 3200u);
    // A clip of 0.5 at listener volume 0.5 gives 0.25. Checking each sample shows that the inner
    // world left neither a gap nor any sound of its own.
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], 0.25f) << "frame " << i;
}

}  // namespace
