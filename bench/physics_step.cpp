// One physics step while N boxes, dropped in layers of four, settle on a
// floor: each iteration drops a fresh pile and steps it 120 times (2.4 s).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Times a settling pile without its set-up. BM_PhysicsStep builds a World, has DropPile fill it,
// times the Run of kSteps fixed steps and then destroys the World, with the clock paused around
// everything but the Run. DropPile names no world when it creates objects, so the World has to
// exist before it is called.
constexpr int kSteps = 120;

void DropPile(int n) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->set_size({200, 1, 200});
    // Rounding up keeps the pile within four layers: n = 250 gives sqrt(62.5) = 7.9, so side is 8,
    // a layer takes 64 boxes and the fourth gets the last 58.
    int side = int(std::ceil(std::sqrt(float(n) / 4)));
    for (int i = 0; i < n; ++i) {
        int layer = i / (side * side), cell = i % (side * side);
        GameObject* box = GameObject::Create("Box");
        box->transform()->set_position(
            {1.5f * float(cell % side), 0.6f + 1.2f * float(layer), 1.5f * float(cell / side)});
        box->transform()->set_eulerAngles({0, float(i % 7) * 10, 0});
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        DropPile(n);
        state.ResumeTiming();
        world->Run(kSteps, Time::fixedDeltaTime());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // An inverted rate: elapsed time divided by iterations times kSteps, which reads as seconds
    // per step.
    state.counters["per_step"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PhysicsStep)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
