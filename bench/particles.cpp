// Per-frame cost of particles: N systems of about 200 live particles each
// (a cone emitting 100 a second, two-second lifetimes, gravity). The CPU
// frame simulates them; the drawn frame also builds their camera-facing
// quads and draws them into the EGL context at 1024x768.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessRendering.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"

using namespace engine;

namespace {

void MakeSystems(int n) {
    for (int i = 0; i < n; ++i) {
        auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        ps->transform()->set_position({float(i % 10) * 3.0f - 15.0f, float(i / 10) * 3.0f - 6.0f, 0});
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->useAutoRandomSeed = false;
        ps->randomSeed = uint32_t(i);
        ps->main.startLifetime = MinMaxCurve(2.0f);
        ps->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
        ps->main.startSize = MinMaxCurve(0.2f);
        ps->main.gravityModifier = 0.1f;
        ps->emission.rateOverTime = MinMaxCurve(100.0f);
        ps->Play();
    }
}

void BM_ParticlesSimulate(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    MakeSystems(n);
    // Two seconds: the systems reach their steady count.
    world.Run(120, 1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["ns_per_system"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParticlesDraw(benchmark::State& state) {
    auto device = bench_support::StartHeadlessRendering(state);
    if (!device) return;
    World world;
    device->Attach(world);
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->set_position({0, 0, -30});
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    const int n = int(state.range(0));
    MakeSystems(n);
    world.Run(120, 1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["ns_per_system"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ParticlesSimulate)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesDraw)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
