// One frame of the water at its largest field, 256 x 256 texels (a 100 x 100
// water): the simulation step drawn into the next state texture with two
// fingers held on it, the water's materials and the background's block
// pointed at the new state. Each measured frame ends by reading one texel
// back, so that the drawing itself is inside the time. No camera draws the
// scene: what is measured is the water's own work.
#include <benchmark/benchmark.h>

#include "bench/support/HeadlessRendering.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/math/Rect.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/world/environment/WaterShaders.h"
#include "game/world/environment/WaterSurface.h"

using namespace engine;
using game::WaterSurface;

namespace {

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

WaterSurface* MakeWater() {
    GameObject* pool = GameObject::Create("Pool");
    GameObject* go = Child(pool, "Water");
    go->SetActive(false);
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>()->sharedMaterials = {
        Ref(World::current().Create<Material>(game::WaterShaders::Surface())),
        Ref(World::current().Create<Material>(game::WaterShaders::Back()))};
    go->AddComponent<MeshCollider>();
    auto* water = go->AddComponent<WaterSurface>();
    water->size = Vector2(100, 100);
    water->simulationShader = Ref(game::WaterShaders::Simulation());
    water->clearShader = Ref(game::WaterShaders::Clear());
    Child(go, WaterSurface::kMarkerContainer);
    Child(go, WaterSurface::kSplashContainer);
    Child(Child(go, "Background"), "Surface")
        ->AddComponent<MeshRenderer>()
        ->set_sharedMaterial(World::current().Create<Material>(game::WaterShaders::Background()));
    go->SetActive(true);
    return water;
}

void BM_WaterFrame256(benchmark::State& state) {
    auto device = bench_support::StartHeadlessRendering(state);
    if (!device) return;
    World world;
    device->Attach(world);
    WaterSurface* water = MakeWater();
    water->touchSlots[0] = Vector4(0.3f, 0.6f, 0.02f, 0.02f);
    water->touchSlots[1] = Vector4(0.7f, 0.4f, 0.02f, 0.02f);
    Texture2D probe(1, 1);
    auto frame = [&] {
        world.Step(1.0f / 60.0f);
        RenderTexture::set_active(water->currentTexture());
        probe.ReadPixels(Rect(128, 128, 1, 1), 0, 0, false);
        RenderTexture::set_active(nullptr);
    };
    frame();
    if (water->resolutionX != 256 || water->resolutionY != 256) state.SkipWithError("the field is not 256 x 256");
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(probe.GetPixels32());
}

}  // namespace

BENCHMARK(BM_WaterFrame256)->Unit(benchmark::kMicrosecond);
