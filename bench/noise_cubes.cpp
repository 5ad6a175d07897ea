// The noise benchmark's scene as the real frame loop runs it: 1,500 cubes
// whose paused position tweens are all restarted once a second towards
// gradient-noise targets. The frames of a second are measured together, so
// the restarting frame counts once in every sixty, as it does in play.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/world/environment/NoiseCubeBenchmark.h"
#include "game/world/environment/PerlinNoiseGenerator.h"

using namespace engine;

namespace {

void BM_NoiseCubeSecond(benchmark::State& state) {
    World world;
    GameObject::Create("Benchmark")->AddComponent<game::NoiseCubeBenchmark>();
    world.Run(60, 1.0f / 60.0f);
    for (auto _ : state) world.Run(60, 1.0f / 60.0f);
}

void BM_Noise3(benchmark::State& state) {
    const game::PerlinNoiseGenerator noise(7);
    float x = 0, sum = 0;
    for (auto _ : state) {
        sum += noise.Noise3(x, x * 0.7f, x * 1.3f);
        x += 0.013f;
    }
    benchmark::DoNotOptimize(sum);
}

}  // namespace

BENCHMARK(BM_NoiseCubeSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Noise3);
