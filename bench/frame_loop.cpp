// Per-frame overhead of the loop: N behaviours that override Update (and N
// that override nothing, which must cost nothing); and tearing down a world
// of N objects whose behaviours never started, which must grow linearly.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

using namespace engine;

namespace {

class Ticker : public MonoBehaviour {
    ENGINE_OBJECT(Ticker, MonoBehaviour)
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

class Idle : public MonoBehaviour {
    ENGINE_OBJECT(Idle, MonoBehaviour)
};

ENGINE_REGISTER(Ticker) {}
ENGINE_REGISTER(Idle) {}

void BM_FrameWithUpdates(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("T");
        go->AddComponent<Ticker>();
        go->AddComponent<Idle>();
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TeardownUnstarted(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        for (int i = 0; i < n; ++i) GameObject::Create("T")->AddComponent<Ticker>();
        state.ResumeTiming();
        world.reset();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FrameWithUpdates)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeardownUnstarted)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
