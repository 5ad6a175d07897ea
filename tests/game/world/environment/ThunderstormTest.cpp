// The storm under the engine loop at 60 frames a second, heard through a null
// audio device whose mix is read back: an orthographic main camera at
// z = -10, the bolt's start point at (0, 5, 0) and its end at (0, -3, 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenCapture.h"
#include "game/world/environment/LightningBoltScript.h"
#include "game/world/environment/ThunderstormController.h"
#include "support/OffscreenRender.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using game::LightningBoltScript;
using game::ThunderstormController;

namespace {

// Builds the whole scene in its constructor, so a test starts with a storm that is wired up and
// one frame old. Members are initialised in the order they are declared and before the constructor
// body runs, so the rig exists when the two clips are made, and the clips exist when the body
// hands them to the storm.
struct StormRig {
    StormRig() {
        Screen::SetResolution(1024, 768, false);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;

        GameObject* go = GameObject::Create("Storm");
        storm = go->AddComponent<ThunderstormController>();
        bolt = go->AddComponent<LightningBoltScript>();
        storm->boltScript = Ref(bolt);
        // Keeps the timer from adding strikes of its own, so the strikes a test counts are the
        // ones it asked for. The timer test turns this off again.
        storm->manualOnly = true;
        GameObject* start = GameObject::Create("Start");
        start->transform()->set_position({0, 5, 0});
        GameObject* end = GameObject::Create("End");
        end->transform()->set_position({0, -3, 0});
        storm->startPoint = Ref(start->transform());
        storm->endPoint = Ref(end->transform());
        storm->normalThunder = {Ref(normalClip)};
        storm->intenseThunder = {Ref(intenseClip)};
        rig.Frames(1);
    }

    // The first sounding frame of the mix, in seconds, and its level.
    std::pair<float, float> FirstSound() {
        // Turns the first sounding sample into seconds at 48000 samples a second, so index 24000
        // reads as 0.5. A silent mix gives a time of -1, which lies outside the tolerance around
        // the delays expected here and so fails the check instead of passing as an early sound.
        const std::vector<float> left = rig.Left();
        const std::vector<size_t> at = MixRig::Sounding(left);
        if (at.empty()) return {-1.0f, 0.0f};
        return {float(at.front()) / 48000.0f, left[at.front()]};
    }

    MixRig rig;
    // A constant clip makes the level independent of which sample is read: it is the clip's value
    // times the volume. The two values differ, so a level also tells which clip set was chosen.
    AudioClip* normalClip = audio_test::Constant(48000, 0.5f);
    AudioClip* intenseClip = audio_test::Constant(48000, 0.25f);
    Camera* camera;
    ThunderstormController* storm;
    LightningBoltScript* bolt;
};

// Google Test makes a new fixture object for each test, and the rig is rebuilt with it, so ranges,
// flags and recorded strikes don't leak from one test to the next.
class ThunderstormTest : public ::testing::Test, public StormRig {};

TEST_F(ThunderstormTest, AStrikeDrawsABoltAndItsThunderPlaysAfterItsDelay) {
    // A probability of 1 and ranges whose two ends are equal leave chance no say in the kind of
    // strike, the delay or the volume, so exact values can be expected below.
    storm->intenseProbability = 1;
    storm->thunderDelayRange = {0.5f, 0.5f};
    storm->thunderVolumeRange = {1, 1};
    storm->Strike();
    ASSERT_EQ(bolt->strikes.size(), 1u);
    EXPECT_EQ(bolt->ActiveBolts(), 1);
    // The record and its mesh are read before another frame passes, because the bolt is gone by
    // the check after 29 frames.
    const LightningBoltScript::Strike& strike = bolt->strikes[0];
    EXPECT_EQ(strike.start, Vector3(0, 5, 0)) << "an intense strike hits at the start point";
    auto* filter = strike.bolt->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->mesh(), nullptr);
    // Four vertices for each of 2^5 = 32 segments make 128. This is a lower bound because forks
    // may add to the trunk.
    EXPECT_GE(filter->mesh()->vertexCount(), 4 * 32) << "a trunk of 2^5 jagged segments";
    EXPECT_FALSE(storm->audioSource->isPlaying());

    // 29 frames are 0.483 s, just short of the 0.5 s delay. The two frames after them bring it to
    // 0.517 s, just past it.
    rig.Frames(29);
    EXPECT_FALSE(storm->audioSource->isPlaying()) << "the thunder waits for its delay";
    EXPECT_EQ(bolt->ActiveBolts(), 0) << "the bolt is gone after its duration";
    rig.Frames(2);
    EXPECT_TRUE(storm->audioSource->isPlaying());
    // The source already counts as playing, but the mix needs one more frame before the clip can
    // be heard in it.
    rig.Frames(1);
    const auto [at, level] = FirstSound();
    EXPECT_NEAR(at, 0.5f, 1.5f / 60.0f);
    EXPECT_FLOAT_EQ(level, 0.25f) << "the intense clip at full volume";
}

// The expected values follow two straight lines over the intensity i: a delay of 0.8 - 0.6i and a
// volume of 0.2 + 0.8i. At 0.8 that gives 0.32 s and 0.84. The intense clip answers at 0.8 and the
// normal one at 0.5, so the switch between the sets falls between those two.
TEST(ThunderstormThunderTest, DelayVolumeAndClipSetFollowTheIntensity) {
    struct Case {
        float intensity;
        float delay;
        float level;
    };
    for (const Case c : {Case{1.0f, 0.2f, 0.25f}, Case{0.0f, 0.8f, 0.5f * 0.2f}, Case{0.8f, 0.32f, 0.25f * 0.84f},
                         Case{0.5f, 0.5f, 0.5f * 0.6f}}) {
        SCOPED_TRACE(c.intensity);
        // A new rig for each case starts with a silent mix, so FirstSound can't pick up the
        // thunder of the case before.
        StormRig t;
        // Running the coroutine directly passes in a chosen intensity, where Strike would draw one
        // at random.
        t.storm->StartCoroutine(t.storm->Thunder(c.intensity, ThunderstormController::kIntenseThreshold));
        // One second covers the longest delay, 0.8 s, with room for the frames of lag allowed
        // below.
        t.rig.Frames(60);
        const auto [at, level] = t.FirstSound();
        // The wait ends on the first frame past it, and a one-shot sounds from
        // the next mixed block.
        EXPECT_NEAR(at, c.delay, 2.5f / 60.0f);
        EXPECT_NEAR(level, c.level, 1e-5f);
    }
}

TEST_F(ThunderstormTest, ThunderNeverRepeatsAClipWhileAnotherIsThereAndEndsWhenAllAreTheSame) {
    AudioClip* other = audio_test::Constant(4800, 0.125f);
    storm->thunderDelayRange = {0, 0};
    // Plays the given number of thunders one after another and notes lastClip after each. With no
    // delay, two frames are enough for the coroutine to choose its clip before the next one
    // starts.
    auto play = [&](int times) {
        std::vector<AudioClip*> heard;
        for (int i = 0; i < times; ++i) {
            storm->StartCoroutine(storm->Thunder(0.5f, ThunderstormController::kIntenseThreshold));
            rig.Frames(2);
            heard.push_back(storm->lastClip.get());
        }
        return heard;
    };
    storm->normalThunder = {Ref(normalClip), Ref(other)};
    const std::vector<AudioClip*> alternating = play(6);
    // With two clips, avoiding the last one leaves a single choice, so the six plays must
    // alternate.
    for (size_t i = 1; i < alternating.size(); ++i) EXPECT_NE(alternating[i], alternating[i - 1]) << i;

    // Two entries that hold the same clip offer nothing different to switch to. The choice must
    // still end and repeat the clip, or the coroutine would never get past it.
    storm->normalThunder = {Ref(normalClip), Ref(normalClip)};
    for (AudioClip* clip : play(3)) EXPECT_EQ(clip, normalClip);

    storm->normalThunder.clear();
    // The plays above left normalClip here. Without clearing it, the check for null could not show
    // that the empty set chose nothing.
    storm->lastClip = {};
    play(1);
    EXPECT_EQ(storm->lastClip.get(), nullptr) << "an empty set makes no thunder";
}

TEST_F(ThunderstormTest, TheBoltIsShapedByTheIntensityAndItsRangesAreRestored) {
    bolt->trunkWidthRange = {0.2f, 0.4f};
    bolt->durationRange = {0.1f, 0.3f};
    // Even seeds make ordinary strikes and odd seeds intense ones, four of each, and fixed seeds
    // make a failure repeatable.
    for (int seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        storm->intenseProbability = seed % 2 == 0 ? 0.0f : 1.0f;
        storm->Strike();
        // The record keeps the ranges this strike was drawn with, while the script's own ranges
        // must already be back at their set values when Strike returns.
        const LightningBoltScript::Strike& s = bolt->strikes.back();
        EXPECT_EQ(bolt->trunkWidthRange, Vector2(0.2f, 0.4f));
        EXPECT_EQ(bolt->durationRange, Vector2(0.1f, 0.3f));
        // The start and end points lie 8 units apart, so this is the part of the full length the
        // bolt covers: 7.2 units give 0.9.
        const float share = (s.end - s.start).magnitude() / 8.0f;
        // Length share, forkedness and width factor all run 0.5..1 with the
        // intensity, so they agree.
        EXPECT_NEAR(s.forkedness, share, 1e-4f);
        EXPECT_EQ(bolt->forkedness, s.forkedness) << "the forkedness stays";
        if (seed % 2 == 0) {
            // The share is 0.5 + 0.5 times the intensity, so 0.9 stands for an intensity of 0.8.
            // Ordinary strikes stay at or below it and intense ones at or above it.
            EXPECT_LE(share, 0.9f + 1e-4f);
            EXPECT_FLOAT_EQ(s.start.z, 20.0f) << "ordinary strikes are far away";
            EXPECT_NEAR(s.start.y, 5.0f, 1e-3f);
            // An orthographic camera sees the same width at any depth, so the view's edges taken
            // at depth 10 also bound a strike at z = 20. At 1024 x 768 and size 5 they are at
            // about -6.67 and 6.67.
            EXPECT_GE(s.start.x, camera->ViewportToWorldPoint({0, 0, 10}).x - 1e-3f);
            EXPECT_LT(s.start.x, camera->ViewportToWorldPoint({1, 0, 10}).x);
            // A share of 0.7 narrows the width range to 0.14..0.28, while the duration range is
            // left as it was.
            EXPECT_NEAR(s.trunkWidthRange.x, 0.2f * share, 1e-4f);
            EXPECT_NEAR(s.trunkWidthRange.y, 0.4f * share, 1e-4f);
            EXPECT_EQ(s.durationRange, Vector2(0.1f, 0.3f));
        } else {
            EXPECT_GE(share, 0.9f - 1e-4f);
            EXPECT_EQ(s.start, Vector3(0, 5, 0));
            // An intense strike takes the upper end of both ranges whatever its length: a share of
            // 0.9 still gives a width of 0.4, not 0.36.
            EXPECT_EQ(s.trunkWidthRange, Vector2(0.4f, 0.4f));
            EXPECT_EQ(s.durationRange, Vector2(0.3f, 0.3f));
            EXPECT_FLOAT_EQ(s.trunkWidth, 0.4f);
        }
    }
}

// The script stays on the game object and just loses the storm's reference, so its empty record
// shows that nothing reached it. The delay of 0.1 s is six frames, and the clip is still sounding
// after eight.
TEST_F(ThunderstormTest, WithoutABoltScriptTheThunderStillPlays) {
    storm->boltScript = {};
    storm->thunderDelayRange = {0.1f, 0.1f};
    storm->Strike();
    rig.Frames(8);
    EXPECT_TRUE(storm->audioSource->isPlaying());
    EXPECT_TRUE(bolt->strikes.empty());
}

TEST_F(ThunderstormTest, TheTimerStrikesAtItsIntervalUnlessManualOnly) {
    storm->strikeInterval = {1, 1};
    storm->RearmTimer();
    // Two full intervals go by, so a timer that ignored the flag would have struck.
    rig.Frames(120);
    EXPECT_EQ(bolt->strikes.size(), 0u) << "manual only";
    storm->manualOnly = false;
    // The interval counts from this call, so strikes fall due about 60 and 120 frames later. The
    // checks at 55, 65 and 125 frames leave a margin of five on either side. The record keeps old
    // strikes, so its size is a running total.
    storm->RearmTimer();
    rig.Frames(55);
    EXPECT_EQ(bolt->strikes.size(), 0u);
    rig.Frames(10);
    EXPECT_EQ(bolt->strikes.size(), 1u);
    rig.Frames(60);
    EXPECT_EQ(bolt->strikes.size(), 2u);
}

TEST(LightningBoltTest, ForksGrowWithTheForkedness) {
    MixRig rig;
    auto* bolt = GameObject::Create("Bolt")->AddComponent<LightningBoltScript>();
    int forks[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        bolt->forkedness = float(i);
        // The number of forks is random, so ten bolts are summed. At forkedness 1 the total must
        // pass 50, more than five a bolt on average.
        for (int n = 0; n < 10; ++n) bolt->Trigger({0, 0, 0}, {0, -8, 0});
        for (const auto& s : bolt->strikes) forks[i] += s.forks;
        // Emptied so the second round doesn't count the first round's forks, and so the bounded
        // record below fills from nothing.
        bolt->strikes.clear();
    }
    EXPECT_EQ(forks[0], 0) << "forkedness 0 is a bare trunk";
    EXPECT_GT(forks[1], 10 * 5);

    // Each strike carries its number in start.x. Five more than the record holds are made, and the
    // last number must be at the back, so the oldest are the ones dropped.
    for (size_t n = 0; n < LightningBoltScript::kKeptStrikes + 5; ++n) bolt->Trigger({float(n), 0, 0}, {0, -8, 0});
    ASSERT_EQ(bolt->strikes.size(), LightningBoltScript::kKeptStrikes) << "a long storm keeps a bounded record";
    EXPECT_EQ(bolt->strikes.back().start.x, float(LightningBoltScript::kKeptStrikes + 4));
}

}  // namespace

namespace render_test {

using game::LightningBoltScript;
using game::ThunderstormController;

class LightningRenderTest : public testing_support::OffscreenRenderTest {};

// The brightest pixel of row `y`, by its red channel.
int BrightestInRow(int y, int width) {
    int best = 0;
    for (int x = 0; x < width; ++x) best = std::max(best, int(engine::RenderDevice::ReadPixel(x, y).r));
    return best;
}

TEST_F(LightningRenderTest, AStrikeIsDrawnUntilItsDurationEnds) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, true);
    camera->orthographicSize = 5;
    camera->gameObject()->set_tag("MainCamera");
    GameObject* go = GameObject::Create("Storm");
    auto* storm = go->AddComponent<ThunderstormController>();
    auto* bolt = go->AddComponent<LightningBoltScript>();
    bolt->trunkWidthRange = {0.5f, 0.5f};
    bolt->durationRange = {0.5f, 0.5f};
    storm->boltScript = Ref(bolt);
    storm->manualOnly = true;
    storm->intenseProbability = 1;
    storm->shortenFactor = 1;
    GameObject* start = GameObject::Create("Start");
    start->transform()->set_position({0, 4.5f, 0});
    GameObject* end = GameObject::Create("End");
    end->transform()->set_position({0, -4.5f, 0});
    storm->startPoint = Ref(start->transform());
    storm->endPoint = Ref(end->transform());
    Frames(1);
    // The row is black before the strike, so brightness found there afterwards comes from the
    // bolt.
    EXPECT_EQ(BrightestInRow(kHeight / 2, kWidth), 0);
    storm->Strike();
    Frames(1);
    // These rows lie at 2.5, 0 and -2.5 units in a view 10 units high. Even an intense bolt cut to
    // 0.9 of the 9 units reaches from 4.5 down to -3.6 and crosses all three.
    for (int y : {kHeight / 4, kHeight / 2, 3 * kHeight / 4}) EXPECT_GT(BrightestInRow(y, kWidth), 150) << y;
    std::string error;
    EXPECT_TRUE(
        engine::ScreenCapture::WriteFrame(std::filesystem::path(testing::TempDir()) / "lightning-strike.png", error))
        << error;
    // Together with the frame already drawn this is 41 frames, well past the 30 that 0.5 s takes.
    Frames(40);
    EXPECT_EQ(BrightestInRow(kHeight / 2, kWidth), 0) << "the bolt is gone";
}

}  // namespace render_test
