// A hill being dragged: every frame one handle node moves, the ridge spline
// rebuilds and the hill mesh rebuilds from it (three layers: a ridge line,
// the outline and the body; 5 columns per ridge node), through the real frame
// loop with the hill in update mode 4. The argument is the number of ridge
// nodes; a second argument of 1 gives the hill a mesh collider, which cooks
// every rebuilt mesh. Heap allocations per frame are reported; the mesh
// rebuild itself must add none once the buffers have grown.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/splines/HillShader.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMeshHill.h"
#include "game/splines/SplineMeshHillSettings.h"
#include "game/splines/SplineNode.h"

using namespace engine;
using game::SplineMeshHill;

using bench_support::allocations;

namespace {

game::SplineMeshHillLayer Layer(float height, bool fill) {
    game::SplineMeshHillLayer layer;
    layer.shader = Ref(game::HillShader::Get());
    layer.relativeHeight = height;
    layer.fillRemaining = fill;
    return layer;
}

struct DraggedHill {
    game::Spline* spline = nullptr;
    SplineMeshHill* hill = nullptr;
    game::SplineNode* handle = nullptr;
};

DraggedHill MakeHill(World& world, int nodes, bool collider = false) {
    GameObject* holder = GameObject::Create("Hill settings");
    holder->set_tag(std::string(SplineMeshHill::kSettingsTag));
    auto* settings = holder->AddComponent<game::SplineMeshHillSettings>();
    settings->outlineHeight = 0.3f;
    settings->xTiling = 2.0f;

    world.BeginBatch();
    GameObject* go = GameObject::Create("Hill");
    auto* spline = go->AddComponent<game::Spline>();
    spline->updateMode = game::Spline::UpdateMode::WhenNodesChanged;
    for (int i = 0; i < nodes; ++i) {
        GameObject* node = GameObject::CreateIn(*go->scene(), "Node " + std::to_string(i), go->transform());
        node->transform()->set_localPosition({float(i) * 2.0f, std::sin(float(i) * 0.9f) * 1.5f, 0.0f});
        spline->nodes.emplace_back(node->AddComponent<game::SplineNode>());
    }
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    if (collider) go->AddComponent<MeshCollider>();
    auto* hill = go->AddComponent<SplineMeshHill>();
    hill->spline = Ref(spline);
    hill->updateMode = SplineMeshHill::kWhenSplineRebuilt;
    hill->segmentCount = 5 * nodes;
    hill->size = {1.0f, 6.0f};
    hill->layers = {Layer(0.02f, false), Layer(0.0f, false), Layer(1.0f, true)};
    world.EndBatch();
    return {spline, hill, spline->nodes[size_t(nodes / 2)].get()};
}

void BM_DraggedHillFrame(benchmark::State& state) {
    World world;
    DraggedHill h = MakeHill(world, int(state.range(0)), state.range(1) != 0);
    world.Run(2, 1.0f / 60.0f);
    float t = 0.0f;
    const size_t before = allocations;
    for (auto _ : state) {
        t += 0.05f;
        h.handle->transform()->set_localPosition({h.handle->transform()->localPosition().x, std::sin(t) * 2.0f, 0});
        world.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(h.hill->Mesh()->vertexCount());
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations - before) / double(state.iterations()));
    state.counters["vertices"] = double(h.hill->Mesh()->vertexCount());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("frames");
}

// A ridge rebuild and the hill mesh rebuild after it, called directly; the
// allocations counted are the mesh rebuild's alone.
void BM_HillMeshRebuild(benchmark::State& state) {
    World world;
    DraggedHill h = MakeHill(world, int(state.range(0)));
    world.Run(2, 1.0f / 60.0f);
    h.hill->updateMode = SplineMeshHill::kNever;
    float t = 0.0f;
    size_t meshAllocations = 0;
    for (auto _ : state) {
        t += 0.05f;
        h.handle->transform()->set_localPosition({h.handle->transform()->localPosition().x, std::sin(t) * 2.0f, 0});
        h.spline->UpdateSpline();
        const size_t mark = allocations;
        h.hill->UpdateMesh();
        meshAllocations += allocations - mark;
        benchmark::DoNotOptimize(h.hill->Mesh()->vertexCount());
    }
    state.counters["allocs_per_rebuild"] = benchmark::Counter(double(meshAllocations) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("ridge and mesh rebuilds");
}

// The mesh rebuild alone, the ridge left as it is: the same work as after a
// change, without the ridge's own rebuild.
void BM_HillMeshOnly(benchmark::State& state) {
    World world;
    DraggedHill h = MakeHill(world, int(state.range(0)));
    world.Run(2, 1.0f / 60.0f);
    const size_t before = allocations;
    for (auto _ : state) {
        h.hill->UpdateMesh();
        benchmark::DoNotOptimize(h.hill->Mesh()->vertexCount());
    }
    state.counters["allocs_per_rebuild"] =
        benchmark::Counter(double(allocations - before) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("mesh rebuilds");
}

}  // namespace

BENCHMARK(BM_DraggedHillFrame)->ArgsProduct({{10, 20, 40}, {0, 1}});
BENCHMARK(BM_HillMeshRebuild)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_HillMeshOnly)->Arg(10)->Arg(20)->Arg(40);
