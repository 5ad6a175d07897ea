/*
 * Checks how a player picks one clip from a set, how long it counts as busy, and how named sets
 * replace the clips it picks from. The tests write lastIndex to choose the state a pick starts
 * from, call PlayRandom, and read lastIndex back to learn what was picked. A value of -1 means
 * that nothing has been picked yet. Random is seeded where the spread of picks matters, so those
 * runs repeat.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Time.h"
#include "engine/core/math/Random.h"
#include "game/audio/RandomOneShotPlayer.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using game::NamedClipSetPlayer;
using game::RandomOneShotPlayer;

namespace {

// The template parameter lets a subclass be built the same way. The clips are set after the
// component is added, so this does not suit a player that reads them on waking.
template <class T = RandomOneShotPlayer>
T* MakePlayer(MixRig& rig, std::vector<Ref<AudioClip>> clips) {
    auto* source = rig.Source(nullptr, "Shots");
    auto* player = source->gameObject()->AddComponent<T>();
    player->clips = std::move(clips);
    return player;
}

std::vector<Ref<AudioClip>> Clips(std::initializer_list<int> frames) {
    std::vector<Ref<AudioClip>> clips;
    for (int n : frames) clips.push_back(Ref(audio_test::Constant(n, 0.25f)));
    return clips;
}

TEST(RandomOneShotPlayerTest, NoRepeatPicksEveryOtherClipEquallyOften) {
    MixRig rig;
    Random::InitState(7);
    auto* player = MakePlayer(rig, Clips({480, 480, 480}));
    std::map<int, int> picks;
    for (int i = 0; i < 3000; ++i) {
        // Put back before each pick, so all 3000 picks exclude the same clip and the other two
        // should get about 1500 each. The tolerance of 150 is more than five standard deviations
        // (about 27).
        player->lastIndex = 1;
        player->PlayRandom();
        ++picks[player->lastIndex];
    }
    EXPECT_EQ(picks.count(1), 0u);
    EXPECT_NEAR(picks[0], 1500, 150);
    EXPECT_NEAR(picks[2], 1500, 150);
}

TEST(RandomOneShotPlayerTest, FirstPicksAndRepeatedFirstPicks) {
    MixRig rig;
    Random::InitState(3);
    auto* player = MakePlayer(rig, Clips({480, 480, 480}));
    std::map<int, int> firstPicks;
    for (int i = 0; i < 300; ++i) {
        player->lastIndex = -1;
        player->PlayRandom();
        ++firstPicks[player->lastIndex];
    }
    EXPECT_EQ(firstPicks.size(), 3u) << "a first pick may be any clip, index 0 included";

    player->repeatFirstPick = true;
    // With no earlier pick the next one is free; from then on it has to be repeated.
    player->lastIndex = -1;
    player->PlayRandom();
    const int first = player->lastIndex;
    for (int i = 0; i < 10; ++i) {
        player->PlayRandom();
        EXPECT_EQ(player->lastIndex, first);
    }
}

// The shots last 2 s and 0.5 s. The long one starts at 0 and the short one at 0.1 s, so the short
// one ends at 0.6 s and must not shorten the busy time, although it started last.
TEST(RandomOneShotPlayerTest, OverlappingShotsKeepItBusyUntilTheLongestEnds) {
    MixRig rig;
    auto* player = MakePlayer(rig, Clips({96000, 24000}));
    player->noRepeat = false;
    // Repeating the pick makes lastIndex choose the clip, which takes chance out of the test.
    player->repeatFirstPick = true;
    player->lastIndex = 0;
    const float start = Time::time();
    player->PlayRandom();
    rig.Frames(6);
    player->lastIndex = 1;
    player->PlayRandom();
    rig.Frames(84);
    EXPECT_TRUE(player->IsPlaying());
    // After 90 frames, 1.5 s have passed and 0.5 s of the long shot remain. The formula comes down
    // to 2 s minus the time elapsed, which absorbs rounding in the clock.
    EXPECT_NEAR(player->RemainingTime(), 0.5f - (Time::time() - start - 1.5f), 1e-4f);
    rig.Frames(31);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->RemainingTime(), 0.0f);

    player->PlayRandom();
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->RemainingTime(), 0.0f);
}

TEST(RandomOneShotPlayerTest, AnEmptySetOrADisabledSourcePlaysNothing) {
    MixRig rig;
    auto* player = MakePlayer(rig, {});
    player->PlayRandom();
    EXPECT_EQ(player->lastIndex, -1);
    player->clips = Clips({480});
    player->source->set_enabled(false);
    player->PlayRandom();
    EXPECT_EQ(player->lastIndex, -1);
    player->source->set_enabled(true);
    player->clips.push_back(nullptr);
    player->repeatFirstPick = true;
    // Index 1 is the null entry just added, and the repeated pick leads straight to it.
    player->lastIndex = 1;
    player->PlayRandom();
    EXPECT_FALSE(player->IsPlaying()) << "a missing clip is picked but not played";
}

TEST(NamedClipSetPlayerTest, SelectsNamedSetsAndTheDefault) {
    MixRig rig;
    auto* source = rig.Source(nullptr, "Steps");
    GameObject* go = source->gameObject();
    // Inactive until clips and clipSets are filled, because the clips held on waking become the
    // default set that is selected again further down.
    go->SetActive(false);
    auto* player = go->AddComponent<NamedClipSetPlayer>();
    const auto defaults = Clips({480});
    const auto gravel = Clips({960, 960});
    player->clips = defaults;
    player->clipSets = {{"gravel", gravel}, {"", Clips({10})}};
    go->SetActive(true);

    player->lastIndex = 0;
    EXPECT_TRUE(player->SelectClipSet("gravel"));
    EXPECT_EQ(player->clips, gravel);
    // The old index belongs to the previous set, so a change of set forgets it. A failed selection
    // leaves both the clips and the index alone.
    EXPECT_EQ(player->lastIndex, -1);
    player->lastIndex = 1;
    EXPECT_FALSE(player->SelectClipSet("snow"));
    EXPECT_EQ(player->clips, gravel);
    EXPECT_EQ(player->lastIndex, 1);
    EXPECT_FALSE(player->SelectClipSet("")) << "a set without a name is left out";
    EXPECT_TRUE(player->SelectDefaultClipSet());
    EXPECT_EQ(player->clips, defaults);

    // A second set of the same name would make a selection by name ambiguous, so validation
    // throws.
    player->clipSets.push_back({"gravel", Clips({10})});
    EXPECT_THROW(player->OnValidate(), std::invalid_argument);
}

}  // namespace
