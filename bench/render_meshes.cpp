// A headless frame drawing N meshes of 500 vertices each, one of them rebuilt
// in place every frame, through the real render phase (culling, sorting,
// uploads, draws) into the EGL context at 1024x768.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/support/HeadlessRendering.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"

using namespace engine;

namespace {

// Measures whole frames of a grid of sheets. BM_RenderMeshes starts a device, attaches it to the
// World, and builds n meshes that have their own vertices but the same triangle list and material.
// In the timed loop FillSheet writes new heights into a shared scratch vector, one mesh takes
// them, and the World steps. The device has to be attached before the first step, and that step
// comes before the loop so that first-time work is not timed.
constexpr int kColumns = 25, kRows = 20;  // 500 vertices

// A rippled sheet of kColumns x kRows vertices, one unit across.
void FillSheet(std::vector<Vector3>& vertices, float phase) {
    // Clearing keeps the capacity, so refilling the same vector each frame does not allocate
    // again.
    vertices.clear();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Dividing by the count less one puts the last column and row exactly at 1.
            float x = float(c) / (kColumns - 1), y = float(r) / (kRows - 1);
            vertices.push_back({x, y, 0.05f * std::sin(6.0f * x + phase)});
        }
}

std::vector<int> SheetTriangles() {
    std::vector<int> t;
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c) {
            int i = r * kColumns + c;
            // Two triangles per cell, sharing the edge from i + 1 to i + kColumns and wound the
            // same way: cell 0 gives 0, 25, 1 and 25, 26, 1.
            for (int k : {i, i + kColumns, i + 1, i + kColumns, i + kColumns + 1, i + 1}) t.push_back(k);
        }
    return t;
}

void BM_RenderMeshes(benchmark::State& state) {
    auto device = bench_support::StartHeadlessRendering(state);
    if (!device) return;
    World world;
    device->Attach(world);
    const int n = int(state.range(0));
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->set_position({0, 0, -60});
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    auto* material = world.Create<Material>(Shader::Find("Unlit/Vertex Color"));
    std::vector<Vector3> vertices;
    std::vector<int> triangles = SheetTriangles();
    std::vector<Mesh*> meshes;
    const int side = int(std::ceil(std::sqrt(double(n))));
    for (int i = 0; i < n; ++i) {
        auto* mesh = world.Create<Mesh>("Sheet");
        mesh->MarkDynamic();
        FillSheet(vertices, float(i));
        mesh->set_vertices(vertices);
        mesh->set_triangles(triangles);
        meshes.push_back(mesh);
        GameObject* go = GameObject::Create("Sheet");
        // A pitch of 1.1 leaves a gap of 0.1 between sheets one unit wide, and the shift by half
        // the grid centres it: n = 500 gives side = 23, so x starts at -12.65.
        go->transform()->set_position(
            {float(i % side) * 1.1f - side * 0.55f, float(i / side) * 1.1f - side * 0.55f, 0});
        go->AddComponent<MeshFilter>()->sharedMesh = Ref(mesh);
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(material);
    }
    world.Step(1.0f / 60.0f);
    // Baseline taken after the warm-up step, so that its draws are left out of draws_per_frame.
    const int64_t draws = RenderDevice::stats().drawCalls;
    int frame = 0;
    for (auto _ : state) {
        // Goes round the meshes in turn, so successive frames rebuild different ones and frame n
        // returns to the first.
        Mesh* rebuilt = meshes[size_t(frame % n)];
        FillSheet(vertices, float(frame) * 0.1f);
        rebuilt->SetVertices(vertices);
        world.Step(1.0f / 60.0f);
        // Reading a pixel waits for the driver, so the time is the whole
        // frame's, drawing included.
        benchmark::DoNotOptimize(RenderDevice::ReadPixel(0, 0));
        ++frame;
    }
    state.counters["draws_per_frame"] = double(RenderDevice::stats().drawCalls - draws) / double(frame);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_RenderMeshes)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
