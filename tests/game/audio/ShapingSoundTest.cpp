/*
 * Checks the sound of a hill being shaped by a finger: a loop that follows the movement, clicks
 * for height bands and a snap. The fixture records the world's mix to a WAV file through a null
 * device and binds the sound to the hill's spline events, so a simulated drag drives it as in
 * play. The tests read the component's fields and source volumes at once, and compare the
 * recording afterwards by mapping frame numbers to stretches of samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "game/audio/ShapingSound.h"
#include "game/shaping/ShapingScene.h"
#include "tests/engine/audio/MixRig.h"

namespace shaping_test {
namespace {

using game::ShapingSound;

constexpr int kRate = 48000;

class ShapingSoundTest : public ShapingTest {
protected:
    ShapingSoundTest() {
        std::string error;
        device = AudioDevice::StartNull(content.root() / "mix.wav", error);
        EXPECT_NE(device, nullptr) << error;
        // The failed check above does not end the constructor, so the pointer is tested before
        // use.
        if (device) device->Attach(world);
    }

    // The hill's sound, made while the hill is inactive so that it wakes with
    // its clips, and bound to the hill's events.
    ShapingSound* AddSound(const std::string& hill) {
        GameObject* go = Find(hill);
        go->SetActive(false);
        auto* sound = go->AddComponent<ShapingSound>();
        sound->loopClip = Ref(audio_test::Constant(kRate, 0.5f));
        // Four empty slots stand for the four height bands. lastClickIndex still follows the
        // bands, while the recording holds nothing but the loop.
        sound->clickClips = {nullptr, nullptr, nullptr, nullptr};
        go->SetActive(true);
        auto* events = go->GetComponent<game::SplineEvents>();
        events->AddShapingStartedListener(Action<>(sound, &ShapingSound::StartShaping));
        events->AddShapingFinishedListener(Action<>(sound, &ShapingSound::EndShaping));
        events->AddHardSnappedListener(Action<>(sound, &ShapingSound::SnapShaping));
        return sound;
    }

    // The left side of the mix so far, as the WAV loader reads it back.
    std::vector<float> Left() {
        // The counter gives each read its own file name, since copy_file fails when the target
        // exists.
        auto copy = content.root() / ("read" + std::to_string(++reads) + ".wav");
        std::filesystem::copy_file(content.root() / "mix.wav", copy);
        std::string error;
        auto* clip = static_cast<AudioClip*>(Assets::Load(copy.string(), AudioClip::StaticType(), {}, error));
        EXPECT_NE(clip, nullptr) << error;
        if (!clip) return {};
        // The data is interleaved stereo, two values per sample frame, and the even entries are
        // the left side.
        std::vector<float> data(size_t(clip->samples()) * 2), left;
        clip->GetData(data, 0);
        for (size_t i = 0; i < data.size(); i += 2) left.push_back(data[i]);
        return left;
    }

    // The mean level of the left side over the frames of one game frame.
    static float FrameLevel(const std::vector<float>& left, int frame) {
        // One game frame is 48000 / 60 = 800 samples, so frame 10 covers 8000 to 8799. The frame
        // counts from the start of the recording and must not be negative. Samples past the end
        // add nothing but still count in the divisor, so they pass for silence.
        const size_t from = size_t(frame) * kRate / 60, to = size_t(frame + 1) * kRate / 60;
        float sum = 0;
        for (size_t i = from; i < to && i < left.size(); ++i) sum += std::abs(left[i]);
        return sum / float(to - from);
    }

    std::unique_ptr<AudioDevice> device;
    int reads = 0;
};

TEST_F(ShapingSoundTest, TheLoopFollowsADragAndFadesWhileTheHillStandsStill) {
    Load({Hill("Hill"), Road()});
    ShapingSound* sound = AddSound("Hill");
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(0, start);
    // The first 12 pixels turn the touch into a drag; the assertion below makes sure that shaping
    // began before anything is measured.
    input.MoveTo(0, start + Vector2(0, 12));
    ASSERT_TRUE(sound->shaping);
    const int dragStart = Time::frameCount();
    std::vector<float> volumes;
    for (int i = 1; i <= 20; ++i) {
        input.MoveTo(0, start + Vector2(0, 12 + 1.5f * float(i)));
        volumes.push_back(sound->loopSource->volume());
    }
    const int stillStart = Time::frameCount();
    // The finger stays down without moving. 30 frames are 0.5 s, well past the 12 frames of the
    // 0.2 s fade.
    input.Frames(30);
    EXPECT_NEAR(sound->loopSource->volume(), 0.0f, 1e-6f) << "the loop is silent 0.2 s after the hill stopped";
    input.Up(0, start + Vector2(0, 42));
    EXPECT_FALSE(sound->shaping);
    EXPECT_FALSE(sound->loopSource->isPlaying());
    for (float v : volumes) EXPECT_GT(v, 0.9f) << "a moving hill keeps the loop near full";
    EXPECT_GE(sound->lastClickIndex, 1) << "the raised hill left the lowest band";

    input.Frames(2);
    const auto left = Left();
    // The frame counter and the recording need not start together, so the length of the recording,
    // in game frames, is counted back from now to find the frame at its first sample.
    const int firstFrame = Time::frameCount() - int(left.size() * 60 / kRate);
    EXPECT_NEAR(FrameLevel(left, dragStart + 10 - firstFrame), 0.5f, 0.06f) << "loud while dragged";
    // Six frames are half of the fade, where about 0.25 of the loop's 0.5 is left. Twenty frames
    // are past its end.
    EXPECT_LT(FrameLevel(left, stillStart + 6 - firstFrame), 0.35f) << "fading while still";
    EXPECT_NEAR(FrameLevel(left, stillStart + 20 - firstFrame), 0.0f, 1e-6f) << "silent once faded";
}

TEST_F(ShapingSoundTest, FramesWithoutADraggedHandleNeitherClickNorJump) {
    Load({Hill("Hill"), Road()});
    ShapingSound* sound = AddSound("Hill");
    // A height and a band as if left by an earlier gesture, to show that a start without a dragged
    // handle keeps them instead of taking over the -1.
    sound->lastHeight = 0.6f;
    sound->lastClickIndex = 2;
    ASSERT_LT(sound->hill->GetAverageNormalizedHeight(), 0.0f) << "no finger moves a handle";
    sound->StartShaping();
    EXPECT_FLOAT_EQ(sound->lastHeight, 0.6f);
    input.Frames(1);
    EXPECT_EQ(sound->lastClickIndex, 2) << "a height of -1 is no band";
    EXPECT_LT(sound->level, 1.0f);
    // With the frame before, this makes 13 frames, one more than the fade needs.
    input.Frames(12);
    EXPECT_NEAR(sound->loopSource->volume(), 0.0f, 1e-6f);
    sound->EndShaping();
    // The second end finds no shaping in progress and must do no harm.
    sound->EndShaping();
    EXPECT_FALSE(sound->loopSource->isPlaying());
}

TEST_F(ShapingSoundTest, ClicksMarkEachBandCrossedAndSnapAlwaysSounds) {
    Load({Hill("Hill"), Road()});
    ShapingSound* sound = AddSound("Hill");
    sound->EndShaping();
    EXPECT_FALSE(sound->shaping) << "ending without a start does nothing";
    sound->snapClip = Ref(audio_test::Constant(480, 1.0f));
    sound->SnapShaping();
    EXPECT_TRUE(sound->oneShotSource->isPlaying()) << "a snap always plays its clip";

    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    std::vector<int> bands;
    // Notes a band when it differs from the last one noted, so the list shows the order of
    // crossings and a skipped band would be missing from it.
    auto note = [&] {
        if (bands.empty() || bands.back() != sound->lastClickIndex) bands.push_back(sound->lastClickIndex);
    };
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, 12));
    input.Frames(1);
    note();
    float y = 12;
    // Up from 12 to 60 pixels in steps of 4, then down to -36, below the start, so that the lowest
    // band is reached too. Each step is small enough to cross one boundary at most, as the
    // expected list of neighbouring bands shows.
    for (int i = 0; i < 12; ++i, note()) input.MoveTo(0, start + Vector2(0, y += 4.0f));
    for (int i = 0; i < 24; ++i, note()) input.MoveTo(0, start + Vector2(0, y -= 4.0f));
    input.Up(0, start + Vector2(0, y));
    EXPECT_EQ(bands, (std::vector<int>{1, 2, 3, 2, 1, 0})) << "each band boundary crossed clicks the new band";
}

}  // namespace
}  // namespace shaping_test

namespace {

TEST(ShapingSoundWithoutHillTest, AGestureWithoutAHillIsABrokenContract) {
    // Create takes no world as an argument, so one has to exist before the call.
    engine::World world;
    auto* sound = engine::GameObject::Create("Not a hill")->AddComponent<game::ShapingSound>();
    EXPECT_THROW(sound->StartShaping(), std::logic_error);
}

}  // namespace
