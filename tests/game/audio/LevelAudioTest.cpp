// The levels' music and sounds, heard through the real player headless: the
// loading screen's music carries into the level until the level's own music
// takes over on its first bar, and a scripted drag sounds the hill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/MusicPlayer.h"
#include "support/ShippedScenes.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

constexpr size_t kRate = 48000;

// Runs the whole player on the shipped scenes and measures the mix it writes. Both the scene list
// and the log are global, so the fixture sets them up before each test.
class LevelAudioTest : public ::testing::Test {
protected:
    LevelAudioTest() {
        Debug::ClearLogs();
        testing_support::UseShippedScenes();
    }
    // Empties the global scene list so that later tests do not inherit it.
    ~LevelAudioTest() override { BuildList::set_scenes({}); }

    // Adds the common options to the caller's and runs for a fixed number of frames. Each run
    // writes to the same mix file, so read it with Left() before calling Run again.
    std::unique_ptr<Player> Run(std::vector<std::string> args, int frames) {
        args.insert(args.end(), {"--headless", "--no-render", "--frames", std::to_string(frames), "--data-dir",
                                 data.root().string(), "--audio-out", mix().string()});
        PlayerOptions options;
        // EXPECT is used since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        auto player = std::make_unique<Player>(options);
        EXPECT_EQ(player->Run(), 0);
        return player;
    }

    std::filesystem::path mix() const { return data.Path("mix.wav"); }

    // The left side of the written mix (32-bit float stereo).
    std::vector<float> Left() const {
        const std::string bytes = data.Read("mix.wav");
        const size_t at = bytes.find("data");
        EXPECT_NE(at, std::string::npos);
        std::vector<float> left;
        // Sample data begins 8 bytes after the chunk name: 4 for the name and 4 for the size. Each
        // step of 8 bytes is one stereo frame with the left float first, and an incomplete last
        // frame is left out.
        for (size_t i = at + 8; i + 8 <= bytes.size(); i += 8) {
            float v;
            // Copied byte by byte, since the string's data need not be aligned for a float.
            std::memcpy(&v, bytes.data() + i, sizeof v);
            left.push_back(v);
        }
        return left;
    }

    // Root mean square of the samples from one second mark up to the other. The end is cut to the
    // length of the mix, and a window with nothing in it counts as 0, which avoids dividing by
    // zero.
    static float Loudness(const std::vector<float>& left, double from, double to) {
        double sum = 0;
        const size_t a = size_t(from * kRate), b = std::min(left.size(), size_t(to * kRate));
        for (size_t i = a; i < b; ++i) sum += double(left[i]) * left[i];
        return b > a ? float(std::sqrt(sum / double(b - a))) : 0.0f;
    }

    testing_support::TempDataFolder data;
};

TEST_F(LevelAudioTest, TheLoadingMusicCarriesIntoTheLevelUntilItsMusicTakesOverOnTheBar) {
    // The player is held in a variable because scene objects are looked up after the run.
    auto player = Run({}, 5 * 60);
    const auto left = Left();
    // A short mix would shrink the last window without notice, so the length is checked first.
    ASSERT_GT(left.size(), 4 * kRate);
    EXPECT_GT(Loudness(left, 0.1, 0.9), 0.01f) << "the loading screen has music";
    EXPECT_GT(Loudness(left, 1.2, 1.9), 0.01f) << "it plays on in the level before the first bar";
    EXPECT_GT(Loudness(left, 2.0, 4.0), 0.02f) << "the level's music";
    EXPECT_EQ(GameObject::Find("Loading Music"), nullptr) << "the carried player faded out and went";
    EXPECT_TRUE(game::MusicPlayer::GetInstances().empty());
    for (const auto& e : Debug::RecentLogs()) EXPECT_NE(e.type, LogType::Error) << e.message;
}

// Both runs share scene and length and differ only in the input script, so a difference in sound
// comes from the drag. 115 frames last about 1.92 s and end before the level's music enters at 2
// s.
TEST_F(LevelAudioTest, AScriptedDragSoundsTheHillBeforeTheMusicStarts) {
    const std::string script = (Assets::contentRoot() / "input" / "02-first-hill.input.json").string();
    Run({"--scene", "02-first-hill", "--input", script}, 115);
    auto shaped = Left();
    Run({"--scene", "02-first-hill"}, 115);
    auto still = Left();
    EXPECT_EQ(Loudness(still, 0.0, 1.9), 0.0f) << "no music before the first bar, no drag, no sound";
    EXPECT_GT(Loudness(shaped, 1.0, 1.5), 0.01f) << "the shaping sound follows the drag";
    EXPECT_EQ(Loudness(shaped, 0.0, 0.9), 0.0f);
}

}  // namespace
