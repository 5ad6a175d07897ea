/*
 * A cue plays an intro, then a loop, then an ending once it is stopped, and the tests read the mix
 * to find the sample where each part gives way to the next. Play schedules the start a short delay
 * ahead on the audio clock. Stop lets the current part finish before the ending, or cuts straight
 * to it when stopImmediately is set. Each part is a constant level, so one sample tells which part
 * is sounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSettings.h"
#include "game/audio/MusicCuePlayer.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using game::MusicCuePlayer;

namespace {

constexpr size_t kRate = 48000;
constexpr float kIntro = 0.2f, kLoop = 0.4f, kEnd = 0.8f;

size_t FrameOf(double seconds) { return size_t(std::llround(seconds * double(kRate))); }

// Intro, loop and ending at levels the mix tells apart.
MusicCuePlayer* MakeCue(bool stopImmediately = false) {
    // Kept inactive while the clips and the stop mode are set. The parts last 0.1 s, 0.25 s and
    // 0.2 s.
    GameObject* go = GameObject::Create("Cue");
    go->SetActive(false);
    go->AddComponent<AudioSource>()->set_playOnAwake(false);
    auto* cue = go->AddComponent<MusicCuePlayer>();
    cue->introClip = Ref(audio_test::Constant(int(kRate) / 10, kIntro));
    cue->loopClip = Ref(audio_test::Constant(int(kRate) / 4, kLoop));
    cue->endClip = Ref(audio_test::Constant(int(kRate) / 5, kEnd));
    cue->stopImmediately = stopImmediately;
    go->SetActive(true);
    return cue;
}

TEST(MusicCuePlayerTest, TheLoopFollowsTheIntroAndTheEndingTheLoopsLastPass) {
    MixRig rig;
    MusicCuePlayer* cue = MakeCue();
    rig.Frames(6);
    // Taken before Play with no frame in between, so it names the same start that Play schedules.
    const double start = AudioSettings::dspTime() + MusicCuePlayer::kStartDelay;
    cue->Play();
    EXPECT_TRUE(cue->IsPlaying());
    rig.Frames(30);
    cue->Stop();
    // IsPlaying turns false at the stop although sound continues: about 0.15 s of the loop and 0.2
    // s of ending are still to come.
    EXPECT_FALSE(cue->IsPlaying());
    EXPECT_GT(cue->RemainingTime(), 0.2f);
    rig.Frames(40);
    const auto left = rig.Left();
    const size_t intro = FrameOf(start), loop = intro + kRate / 10;
    EXPECT_EQ(left[intro - 1], 0.0f);
    EXPECT_EQ(left[intro], kIntro);
    EXPECT_EQ(left[loop - 1], kIntro);
    EXPECT_EQ(left[loop], kLoop) << "the loop starts on the sample after the intro's last";
    // Stopped at 0.6 s, in the second pass of the loop, which ends at 0.75 s.
    const size_t end = loop + kRate / 2;
    EXPECT_EQ(left[end - 1], kLoop);
    EXPECT_EQ(left[end], kEnd) << "the ending follows the loop's last pass";
    EXPECT_EQ(left[end + kRate / 5], 0.0f);
    EXPECT_EQ(cue->RemainingTime(), 0.0f);
}

// The intro runs from 0.05 s to 0.15 s and the stop comes at 0.1 s. The loop that would have
// followed must be withdrawn, so its level may not appear even for one sample.
TEST(MusicCuePlayerTest, AStopDuringTheIntroSkipsTheLoop) {
    MixRig rig;
    MusicCuePlayer* cue = MakeCue();
    const double start = AudioSettings::dspTime() + MusicCuePlayer::kStartDelay;
    cue->Play();
    rig.Frames(6);
    cue->Stop();
    rig.Frames(30);
    const auto left = rig.Left();
    const size_t afterIntro = FrameOf(start) + kRate / 10;
    EXPECT_EQ(left[afterIntro - 1], kIntro);
    EXPECT_EQ(left[afterIntro], kEnd) << "no loop: the ending follows the intro";
    for (size_t i = afterIntro; i < left.size(); ++i) ASSERT_NE(left[i], kLoop);
}

// At 0.2 s the loop has been sounding for 0.05 s. The cut does not wait for the pass to end, so
// just the ending's 0.2 s remain.
TEST(MusicCuePlayerTest, StopImmediatelyCutsToTheEnding) {
    MixRig rig;
    MusicCuePlayer* cue = MakeCue(true);
    cue->Play();
    rig.Frames(12);
    const size_t now = FrameOf(AudioSettings::dspTime());
    cue->Stop();
    EXPECT_NEAR(cue->RemainingTime(), 0.2f, 1e-3f);
    rig.Frames(20);
    const auto left = rig.Left();
    EXPECT_EQ(left[now - 1], kLoop);
    // Checked one sample late, which leaves a sample of room for where the cut falls.
    EXPECT_EQ(left[now + 1], kEnd);
    EXPECT_EQ(left[now + kRate / 5 + 1], 0.0f);
    // The ending is over by now, so a source found playing could only have been started by this
    // second stop.
    cue->Stop();
    EXPECT_FALSE(cue->endSource->isPlaying()) << "a stop while not playing starts no ending";
}

}  // namespace
