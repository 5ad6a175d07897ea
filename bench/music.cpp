// A level's music through its conductor (the real Ogg loop of level 02) with
// 32 one-shots sounding over it, mixed on the null device: the cost of one
// second of 48 kHz stereo audio. The same second with the music alone is
// timed in each iteration, and the ratio of the two is reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "game/audio/BeatClock.h"
#include "game/audio/RandomOneShotPlayer.h"

using namespace engine;

namespace {

constexpr int kShots = 32;
constexpr float kFrame = 1.0f / 60.0f;

// The repository's content, whatever folder the program runs in.
void UseRepositoryContent() {
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
    if (std::filesystem::exists(root / "build.json")) Assets::set_contentRoot(root);
}

struct Level {
    Level() {
        device = AudioDevice::StartNull();
        device->Attach(world);
        GameObject::Create("Beat Clock")->AddComponent<game::BeatClock>();
        auto* music = GameObject::Create("Music")->AddComponent<Animator>();
        music->runtimeAnimatorController =
            Ref(Assets::Load<RuntimeAnimatorController>("audio/music-02.controller.json"));
        for (const char* name : {"shape-click-1", "shape-click-2", "shape-click-3", "shape-click-4", "shape-start",
                                 "shape-release", "shape-snap"})
            clips.push_back(Ref(Assets::Load<AudioClip>(std::string("audio/") + name + ".ogg")));
        for (int i = 0; i < kShots; ++i) {
            GameObject* go = GameObject::Create("Shots");
            go->AddComponent<AudioSource>()->set_playOnAwake(false);
            auto* player = go->AddComponent<game::RandomOneShotPlayer>();
            player->clips = clips;
            players.push_back(player);
        }
        // Past the first bar, so the music plays throughout.
        world.Run(130, kFrame);
    }

    // One second; the one-shots are started afresh every tenth of it, so
    // that all of them sound over the whole second.
    void Second(bool withShots) {
        for (int frame = 0; frame < 60; ++frame) {
            if (withShots && frame % 6 == 0)
                for (game::RandomOneShotPlayer* p : players) p->PlayRandom();
            world.Step(kFrame);
        }
    }

    World world;
    std::unique_ptr<AudioDevice> device;
    std::vector<Ref<AudioClip>> clips;
    std::vector<game::RandomOneShotPlayer*> players;
};

void BM_LevelMusicWithOneShots(benchmark::State& state) {
    UseRepositoryContent();
    Level level;
    double alone = 0, together = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        level.Second(false);
        const auto b = std::chrono::steady_clock::now();
        level.Second(true);
        const auto c = std::chrono::steady_clock::now();
        alone += std::chrono::duration<double>(b - a).count();
        together += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
    }
    state.counters["one_shots"] = kShots;
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["vs_music_alone"] = alone > 0 ? together / alone : 0;
}

}  // namespace

BENCHMARK(BM_LevelMusicWithOneShots)->UseManualTime()->Unit(benchmark::kMicrosecond);
