#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;

namespace {

TEST(AudioEngineTest, TheNullDeviceClockFollowsUnscaledTimeToTheSample) {
    struct Case {
        const char* name;
        float dt;
        int frames;
        float timeScale;
    };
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
        const double samples = std::round(Time::unscaledTimeAsDouble() * 48000.0);
        EXPECT_EQ(AudioSettings::dspTime(), samples / 48000.0);
        EXPECT_EQ(rig.Mix().size(), size_t(samples) * 2) << "the file holds every mixed frame";
    }
    EXPECT_EQ(AudioSettings::outputSampleRate(), 48000);
}

TEST(AudioEngineTest, AFileThatCannotBeWrittenLeavesThePlainNullDevice) {
    MixRig rig;
    EXPECT_FALSE(AudioEngine::StartNullDevice(rig.content.root() / "no/such/folder/mix.wav"));
    EXPECT_EQ(MixRig::CountLogs(LogType::Error, "audio output file: cannot write"), 1);
    rig.Frames(3);
    EXPECT_EQ(AudioSettings::dspTime(), 0.05);
}

TEST(AudioEngineTest, TheFileStartsAtTheClockWhenItOpens) {
    MixRig rig;
    auto* source = rig.Source(audio_test::MakeClip({1, 0}));
    rig.Frames(3);
    ASSERT_TRUE(AudioEngine::StartNullDevice(rig.content.root() / "later.wav"));
    source->PlayScheduled(0.1);
    rig.Frames(6);
    EXPECT_EQ(rig.Mix("mix.wav").size(), 2400u * 2);
    EXPECT_EQ(MixRig::Sounding(rig.Left("later.wav")), std::vector<size_t>{4800 - 2400});
}

// SDL's dummy driver stands in for a sound card, with its own audio thread.
TEST(AudioEngineTest, TheDeviceOutputOpensAndCloses) {
    MixRig rig;
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool opened = AudioEngine::StartDeviceOutput();
    unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(AudioEngine::usingDeviceOutput());
    source->Play();
    source->set_volume(0.5f);
    rig.Frames(2);
    EXPECT_TRUE(source->isPlaying());
    Object::Destroy(source->gameObject());
    rig.Frames(1);
    AudioEngine::Shutdown();
    EXPECT_FALSE(AudioEngine::usingDeviceOutput());
}

}  // namespace
