// 10,000 ray casts, from random points in random directions, through a
// field of N static boxes, spheres and capsules.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Measures ray queries against a fixed field of colliders. BM_Raycast fills a World, steps it
// once, prepares the rays and then times just the casts, so placement and random number generation
// stay out of the result. One generator supplies the collider placement first and the rays second,
// so changing the number of draws in the collider loop changes the rays too.
constexpr int kRays = 10000;
// Edge of the cube that holds the colliders and ray origins, -25 to 25 on each axis; the same
// value is passed to Raycast.
constexpr float kField = 50;

void BM_Raycast(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    // The constant seed gives a build the same field and rays on each run, so its timings can be
    // compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-kField / 2, kField / 2);
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Collider");
        go->transform()->set_position({place(random), place(random), place(random)});
        go->transform()->set_eulerAngles({place(random) * 7, place(random) * 7, 0});
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->set_size({2, 1, 3});
                break;
            case 1:
                go->AddComponent<SphereCollider>()->set_radius(1);
                break;
            default:
                go->AddComponent<CapsuleCollider>();
                break;
        }
    }
    // A step settles the broadphase as a running game has it.
    world.Step(Time::fixedDeltaTime());
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i)
        rays.emplace_back(Vector3(place(random), place(random), place(random)),
                          Vector3(place(random), place(random), place(random)));
    RaycastHit hit;
    // Adds up over all iterations, which is why hit_ratio divides by iterations times kRays.
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : rays) hits += Physics::Raycast(ray, hit, kField) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hit_ratio"] = double(hits) / double(state.iterations() * kRays);
}

BENCHMARK(BM_Raycast)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
