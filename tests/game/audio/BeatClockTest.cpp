/*
 * Musical time is tested in two layers. BeatClock turns tempo and beats per bar into seconds,
 * samples and grid boundaries on the audio clock, and BeatQuantizedSource uses the scene's clock
 * to hold a requested sound until the next boundary. A Play request is only noted; the following
 * Update schedules the source. The mix is then searched for the exact frame on which the sound
 * began. Without a clock in the scene, scheduling throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSettings.h"
#include "game/audio/BeatClock.h"
#include "game/audio/BeatQuantizedSource.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using game::BeatClock;
using game::BeatQuantizedSource;

namespace {

size_t FrameOf(double seconds) { return size_t(std::llround(seconds * 48000.0)); }

// Callers may drop the result: BeatQuantizedSource finds the clock in the scene without being
// handed it.
BeatClock* MakeClock(float bpm = 120.0f) {
    auto* clock = GameObject::Create("Beat Clock")->AddComponent<BeatClock>();
    clock->set_Bpm(bpm);
    return clock;
}

// A boundary is (floor(dsp / unit) + n) * unit. For 10.3 with a 2 s bar that is (5 + 1) * 2 = 12,
// and n = 0 gives the start of the current bar, 10. A time already on a boundary moves on to the
// next one when n is 1.
TEST(BeatClockTest, GridBoundariesAt120Bpm) {
    MixRig rig;
    BeatClock* clock = MakeClock();
    EXPECT_DOUBLE_EQ(clock->SecondsPerBeat(), 0.5);
    EXPECT_DOUBLE_EQ(clock->SecondsPerBar(), 2.0);
    struct Case {
        const char* name;
        double dsp;
        int n;
        double unit;
        double expected;
    };
    const Case cases[] = {
        {"next beat", 10.3, 1, 0.5, 10.5},
        {"next bar", 10.3, 1, 2.0, 12.0},
        {"quarter-bar fraction", 10.3, 1, 0.5, 10.5},
        {"current bar", 10.3, 0, 2.0, 10.0},
        {"on a boundary: the next one", 10.0, 1, 2.0, 12.0},
        {"skipping a bar", 10.3, 2, 2.0, 14.0},
        {"thirds of a bar", 1.0, 1, 2.0 / 3.0, 4.0 / 3.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(BeatClock::GridTimeAt(c.dsp, c.n, c.unit), c.expected, 1e-12) << c.name;
    // Here floor(0.5 / 2) is 0 and adding -1 goes below zero. A sound scheduled at such a time
    // would never start.
    EXPECT_GT(BeatClock::GridTimeAt(0.5, -1, 2.0), 1e18) << "a sum below zero wraps to a time never reached";
}

// Two bars at 120 bpm last 4 s, so 4 * 48000 = 192000 samples, and three beats last 1.5 s. After
// the changes, three beats of 60 / 90 s make a bar of 2 s again.
TEST(BeatClockTest, SamplesAndTempoChanges) {
    MixRig rig;
    BeatClock* clock = MakeClock();
    EXPECT_EQ(clock->BarsToSamples(48000, 2), 192000);
    EXPECT_EQ(clock->BarsToSamples(44100, 2), 176400);
    EXPECT_EQ(clock->BeatsToSamples(44100, 3), 66150);
    clock->set_Bpm(90.0f);
    EXPECT_NEAR(clock->SecondsPerBeat(), 60.0 / 90.0, 1e-12);
    clock->set_BeatsPerBar(3);
    EXPECT_NEAR(clock->SecondsPerBar(), 2.0, 1e-12);
}

TEST(BeatClockTest, AnUnusableTempoIsRefusedAndTheLastOneKept) {
    MixRig rig;
    BeatClock* clock = MakeClock(90.0f);
    // NaN is listed because it fails every ordered comparison, so a test for bpm <= 0 alone would
    // let it through.
    for (float bad : {0.0f, -30.0f, std::numeric_limits<float>::quiet_NaN()}) {
        clock->set_Bpm(bad);
        EXPECT_FLOAT_EQ(clock->Bpm(), 90.0f);
    }
    EXPECT_NEAR(clock->SecondsPerBeat(), 60.0 / 90.0, 1e-12);
    auto* fromScene = GameObject::Create("Scene Clock")->AddComponent<BeatClock>();
    fromScene->set_enabled(false);
    // Writing the field passes by set_Bpm and its refusal, so the bad value has to be caught when
    // the beat length is worked out.
    fromScene->bpm = -5.0f;
    EXPECT_DOUBLE_EQ(fromScene->SecondsPerBeat(), 0.5) << "a scene's bad tempo falls back to 120 bpm";
    // At least one message for each of the three refused calls and one for the fallback.
    EXPECT_GE(MixRig::CountLogs(LogType::Error, "bpm"), 4);
}

// A bar lasts 2 s and the unit is the bar divided by barDivision, so 4 gives 0.5 s and 3 gives 2/3
// s. Zero means no grid, and the sound starts with the Update after the request.
TEST(BeatQuantizedSourceTest, StartsOnTheNextGridBoundaryOfTheMix) {
    struct Case {
        const char* name;
        int barDivision;
        double expectedStart;
    };
    // The request comes at 0.3 s; the start waits for the next Update.
    const Case cases[] = {
        {"whole bars", 1, 2.0},
        {"quarter bars", 4, 0.5},
        {"thirds of a bar", 3, 2.0 / 3.0},
        {"at once", 0, 0.3 + 1.0 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        MakeClock();
        // Only the first sample is non-zero, so the one sounding frame in the mix marks the start.
        auto* source = rig.Source(audio_test::MakeClip({1, 0, 0, 0}));
        auto* quantised = source->gameObject()->AddComponent<BeatQuantizedSource>();
        quantised->barDivision = c.barDivision;
        rig.Frames(18);
        quantised->Play();
        EXPECT_FALSE(source->isPlaying()) << "the start waits for the next Update";
        rig.Frames(1);
        EXPECT_TRUE(quantised->IsPlaying());
        // Two and a half seconds reach past the latest expected start, 2.0 s.
        rig.Frames(150);
        const auto sounding = MixRig::Sounding(rig.Left());
        ASSERT_EQ(sounding.size(), 1u);
        EXPECT_NEAR(double(sounding[0]), double(FrameOf(c.expectedStart)), 1.0);
    }
}

TEST(BeatQuantizedSourceTest, PlayOnAwakeIsTakenOverAndASecondPlayRestartsTheWait) {
    MixRig rig;
    MakeClock();
    auto* go = GameObject::Create("Loop");
    // Activation must find both components in place, so that the source's own play on awake is
    // taken over before it sounds.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->set_clip(audio_test::MakeClip({1, 0, 0, 0}));
    auto* quantised = go->AddComponent<BeatQuantizedSource>();
    go->SetActive(true);
    EXPECT_TRUE(quantised->playOnAwake);
    EXPECT_FALSE(source->playOnAwake());
    rig.Frames(1);
    EXPECT_DOUBLE_EQ(quantised->scheduledTime, 2.0);
    // The time left includes the wait: one frame of the 2 s has passed, and the four samples of
    // the clip follow the boundary.
    EXPECT_NEAR(quantised->RemainingTime(), 2.0f - 1.0f / 60.0f + 4.0f / 48000.0f, 1e-4f);

    quantised->continuePlaying = true;
    quantised->StartOnGrid();
    EXPECT_DOUBLE_EQ(quantised->scheduledTime, 2.0) << "continuePlaying keeps the waiting start";
    quantised->continuePlaying = false;
    // 131 frames make about 2.18 s, just past the boundary at 2.0, so a new start lands on 4.0.
    rig.Frames(130);
    quantised->StartOnGrid();
    EXPECT_DOUBLE_EQ(quantised->scheduledTime, 4.0);

    quantised->set_enabled(false);
    EXPECT_FALSE(source->isPlaying()) << "disabling stops a sound that played on awake";
}

TEST(BeatQuantizedSourceTest, WithoutABeatClockNothingIsScheduled) {
    MixRig rig;
    auto* source = rig.Source(audio_test::MakeClip({1, 0}));
    auto* quantised = source->gameObject()->AddComponent<BeatQuantizedSource>();
    EXPECT_THROW(quantised->StartOnGrid(), std::logic_error);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
