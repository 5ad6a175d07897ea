// A rope bent along a curved spline: every rebuild places one copy of an
// 8-vertex base mesh per segment, 5 segments per spline node, with a scale
// modifier on the rope. The argument is the number of spline nodes; a second
// argument of 1 evaluates the spline at every vertex (highAccuracy) instead
// of interpolating between segment ends. Its peer is the hill mesh rebuilt
// over the same ridge with as many columns, run in the same program: the
// ratio_to_hill counter is the rope's time over the hill's. Allocations per
// rebuild are reported: the modifier list is the only one once the buffers
// have grown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/splines/HillShader.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMesh.h"
#include "game/splines/SplineMeshHill.h"
#include "game/splines/SplineMeshHillSettings.h"
#include "game/splines/SplineMeshModifier.h"
#include "game/splines/SplineNode.h"

using namespace engine;

using bench_support::allocations;

namespace {

game::Spline* MakeRidge(World& world, int nodes) {
    world.BeginBatch();
    GameObject* go = GameObject::Create("Ridge");
    auto* spline = go->AddComponent<game::Spline>();
    for (int i = 0; i < nodes; ++i) {
        GameObject* node = GameObject::CreateIn(*go->scene(), "Node " + std::to_string(i), go->transform());
        node->transform()->set_localPosition({float(i) * 2.0f, std::sin(float(i) * 0.9f) * 1.5f, 0.0f});
        spline->nodes.emplace_back(node->AddComponent<game::SplineNode>());
    }
    world.EndBatch();
    return spline;
}

// A square tube segment: 8 vertices, 24 indices.
Mesh* TubeSegment() {
    auto* mesh = World::current().Create<Mesh>("Tube");
    mesh->set_vertices({{-0.1f, -0.1f, -0.5f},
                        {0.1f, -0.1f, -0.5f},
                        {0.1f, 0.1f, -0.5f},
                        {-0.1f, 0.1f, -0.5f},
                        {-0.1f, -0.1f, 0.5f},
                        {0.1f, -0.1f, 0.5f},
                        {0.1f, 0.1f, 0.5f},
                        {-0.1f, 0.1f, 0.5f}});
    mesh->set_triangles({0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7});
    return mesh;
}

game::SplineMesh* MakeRope(game::Spline* spline, int segments, bool highAccuracy) {
    GameObject* go = GameObject::Create("Rope");
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    go->AddComponent<game::MappedScaleModifier>();
    auto* rope = go->AddComponent<game::SplineMesh>();
    rope->spline = Ref(spline);
    rope->baseMesh = Ref(TubeSegment());
    rope->segmentCount = segments;
    rope->highAccuracy = highAccuracy;
    return rope;
}

game::SplineMeshHill* MakeHill(game::Spline* spline, int columns) {
    GameObject* holder = GameObject::Create("Hill settings");
    holder->set_tag(std::string(game::SplineMeshHill::kSettingsTag));
    holder->AddComponent<game::SplineMeshHillSettings>();
    GameObject* go = GameObject::Create("Hill");
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    auto* hill = go->AddComponent<game::SplineMeshHill>();
    hill->spline = Ref(spline);
    hill->segmentCount = columns;
    hill->autoOutlineHeight = false;
    game::SplineMeshHillLayer layer;
    layer.shader = Ref(game::HillShader::Get());
    layer.fillRemaining = true;
    hill->layers = {layer};
    return hill;
}

template <class F>
double SecondsPerCall(F&& call, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(calls);
}

void BM_SplineMeshRebuild(benchmark::State& state) {
    World world;
    const int nodes = int(state.range(0));
    game::Spline* spline = MakeRidge(world, nodes);
    game::SplineMesh* rope = MakeRope(spline, 5 * nodes, state.range(1) != 0);
    game::SplineMeshHill* hill = MakeHill(spline, 5 * nodes);
    world.Run(2, 1.0f / 60.0f);
    rope->UpdateMesh();
    const size_t before = allocations;
    for (auto _ : state) {
        rope->UpdateMesh();
        benchmark::DoNotOptimize(rope->Mesh()->vertexCount());
    }
    state.counters["allocs_per_rebuild"] =
        benchmark::Counter(double(allocations - before) / double(state.iterations()));
    state.counters["vertices"] = double(rope->Mesh()->vertexCount());
    const int calls = 200;
    const double ropeTime = SecondsPerCall([&] { rope->UpdateMesh(); }, calls);
    const double hillTime = SecondsPerCall([&] { hill->UpdateMesh(); }, calls);
    state.counters["ratio_to_hill"] = benchmark::Counter(hillTime > 0.0 ? ropeTime / hillTime : 0.0);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("rope rebuilds");
}

}  // namespace

BENCHMARK(BM_SplineMeshRebuild)->ArgsProduct({{10, 20, 40}, {0, 1}})->Unit(benchmark::kMicrosecond);
