// Per-frame cost of the tween manager: N running tweens, each moving its own
// transform back and forth (position and scale channels, an ease that does
// some work), advanced by the real frame loop.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

using namespace engine;
using namespace game;

namespace {

void BM_TweenFrame(benchmark::State& state) {
    {
        // The manager's state belongs to the world, so each run starts empty.
        World world;
        const int n = int(state.range(0));
        for (int i = 0; i < n; ++i) {
            Transform* t = GameObject::Create("Tweened " + std::to_string(i))->transform();
            TweenSettings settings;
            settings.SetIterations(-1, LoopMode::PingPong)
                .SetEaseKind(EaseKind::SineInOut)
                .AddPosition(false, Vector3(float(i % 40), 1.0f, 0.0f))
                .AddScale(false, Vector3(2.0f, 2.0f, 2.0f));
            TweenManager::To(t, 1.0f + float(i % 7) * 0.25f, settings);
        }
        world.Step(1.0f / 60.0f);
        for (auto _ : state) world.Step(1.0f / 60.0f);
        state.SetItemsProcessed(state.iterations() * n);
        state.counters["ns_per_tween"] =
            benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

// Tweens that end and are replaced: each runs once (a quarter of a second to
// a second) and its finished callback starts the next on the same transform,
// so every frame about a thirtieth of the list leaves it and as many join its
// end, from inside the manager's walk.
void BM_TweenTurnover(benchmark::State& state) {
    {
        World world;
        const int n = int(state.range(0));
        std::function<void(Transform*, int)> start = [&start](Transform* t, int i) {
            TweenSettings settings;
            settings.SetEaseKind(EaseKind::SineInOut)
                .AddPosition(false, Vector3(float(i % 40), 1.0f, 0.0f))
                .SetOnFinished([&start, t, i](TweenBase&) { start(t, i + 1); });
            TweenManager::To(t, 0.25f + float(i % 4) * 0.25f, settings);
        };
        for (int i = 0; i < n; ++i) start(GameObject::Create("Tweened " + std::to_string(i))->transform(), i);
        world.Step(1.0f / 60.0f);
        for (auto _ : state) world.Step(1.0f / 60.0f);
        state.counters["ns_per_tween"] =
            benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

}  // namespace

// The 1,500 of a busy level, and a tenth and ten times as many to show growth.
BENCHMARK(BM_TweenFrame)->Arg(150)->Arg(1500)->Arg(15000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenTurnover)->Arg(150)->Arg(1500)->Arg(15000)->Unit(benchmark::kMicrosecond);
