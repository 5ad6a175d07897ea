// Spline hot paths over a hill ridge of N nodes: the rebuild that every drag
// step runs, position queries (every walker and mesh vertex row) and the
// closest-point search behind every tap and grab (3 passes over 0..1 by 0.01).
// Each also reports its heap allocations per operation, which the queries
// must keep at zero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

using namespace engine;
using game::Spline;
using game::SplineNode;

using bench_support::allocations;
using bench_support::ReportAllocations;

namespace {

// A wavy ridge, built as a scene file builds it: the spline awakes with its
// nodes in place.
Spline* MakeRidge(World& world, int nodes, Spline::InterpolationMode mode) {
    world.BeginBatch();
    GameObject* go = GameObject::Create("Ridge");
    auto* spline = go->AddComponent<Spline>();
    spline->interpolationMode = mode;
    for (int i = 0; i < nodes; ++i) {
        GameObject* node = GameObject::CreateIn(*go->scene(), "Node " + std::to_string(i), go->transform());
        node->transform()->set_localPosition({float(i) * 2.0f, std::sin(float(i) * 0.9f) * 1.5f, 0.0f});
        spline->nodes.emplace_back(node->AddComponent<SplineNode>());
    }
    world.EndBatch();
    return spline;
}

void BM_Rebuild(benchmark::State& state) {
    World world;
    Spline* spline = MakeRidge(world, int(state.range(0)), Spline::InterpolationMode::Hermite);
    const size_t before = allocations;
    for (auto _ : state) {
        spline->UpdateSpline();
        benchmark::DoNotOptimize(spline->Length());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("rebuilds");
}

void BM_PositionQuery(benchmark::State& state) {
    World world;
    Spline* spline = MakeRidge(world, int(state.range(0)), Spline::InterpolationMode::Hermite);
    float p = 0.0f;
    const size_t before = allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline->GetPositionOnSpline(p));
        p += 0.0137f;
        if (p > 1.0f) p -= 1.0f;
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("positions");
}

void BM_ClosestPoint(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    Spline* spline = MakeRidge(world, n, Spline::InterpolationMode::Hermite);
    float x = 0.0f;
    const float width = float(n - 1) * 2.0f;
    const size_t before = allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline->GetClosestPointParam({x, 3.0f, 0.0f}, 3, 0.0f, 1.0f, 0.01f));
        x += 0.37f;
        if (x > width) x -= width;
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("searches");
}

BENCHMARK(BM_Rebuild)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PositionQuery)->Arg(12)->Arg(24)->Arg(48);
BENCHMARK(BM_ClosestPoint)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
