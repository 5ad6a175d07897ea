// Path walkers in the frame loop: 50 walkers on a network of N crossing paths
// (half of them rows along x, half upright columns, each at its own depth),
// each walking routes to random targets and planning the next one as soon as
// it stops. Leaps are on (built at once, as the walkers have no animation).
// The cost is per frame: the walkers' steps, their switches and leaps, and
// the route planning of the walkers that arrived in that frame; a second
// benchmark times the steps alone.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/support/StraightPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/camera/GameCamera.h"
#include "game/framework/GameController.h"
#include "game/pathnet/RouteFinder.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"
#include "game/splines/SplinePosition.h"
#include "game/walkers/MoveOnSpline.h"

using namespace engine;
using game::MoveOnSpline;
using game::Spline;

namespace {

constexpr int kWalkers = 50;
constexpr float kFrame = 1.0f / 60.0f;

using bench_support::MakePath;

struct Network {
    std::vector<Spline*> paths;
    std::vector<MoveOnSpline*> walkers;
};

Network Build(World& world, int pathCount) {
    GameObject::Create("Game Controller")->AddComponent<game::GameController>();
    GameObject* cameraObject = GameObject::Create("Game Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->transform()->set_position({0.0f, 0.0f, -12.0f});
    cameraObject->AddComponent<game::GameCamera>();

    Network net;
    const int rows = pathCount / 2;
    const int columns = pathCount - rows;
    for (int i = 0; i < rows; ++i) {
        const float y = -3.5f + 7.0f * float(i) / float(std::max(1, rows - 1));
        net.paths.push_back(MakePath(world, "Row " + std::to_string(i), {-6, y}, {6, y}, 0.6f * float(i)));
    }
    for (int j = 0; j < columns; ++j) {
        const float x = -5.0f + 10.0f * float(j) / float(std::max(1, columns - 1));
        net.paths.push_back(
            MakePath(world, "Column " + std::to_string(j), {x, -4.5f}, {x + 0.5f, 4.5f}, 0.3f + 0.6f * float(j)));
    }
    world.Run(1, kFrame);

    for (int k = 0; k < kWalkers; ++k) {
        GameObject* go = GameObject::Create("Walker " + std::to_string(k));
        auto* walker = go->AddComponent<MoveOnSpline>();
        auto* finder = go->AddComponent<game::RouteFinder>();
        finder->raycastVisibility = false;
        finder->SetWalker(walker);
        walker->routeFinder = Ref(finder);
        walker->halfHeightOffset = false;
        walker->speed = 3.0f;
        walker->switchSpeedRange = {0.3f, 0.5f};
        walker->SetSplineAndParameter(net.paths[size_t(k % rows)], 0.1f + 0.8f * float(k % 7) / 7.0f);
        net.walkers.push_back(walker);
    }
    world.Run(1, kFrame);
    return net;
}

void BM_WalkersPerFrame(benchmark::State& state) {
    World world;
    Network net = Build(world, int(state.range(0)));
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pickPath(0, net.paths.size() - 1);
    std::uniform_real_distribution<float> pickParameter(0.05f, 0.95f);
    auto replan = [&](MoveOnSpline* walker) {
        for (int tries = 0; tries < 4; ++tries)
            if (walker->MoveTo(game::SplinePosition(net.paths[pickPath(random)], pickParameter(random)), false))
                return true;
        return false;
    };
    // Everyone under way before the measured frames.
    for (MoveOnSpline* walker : net.walkers) replan(walker);

    long long plans = 0, leaps = 0;
    for (auto _ : state) {
        world.Run(1, kFrame);
        for (MoveOnSpline* walker : net.walkers) {
            if (walker->IsSwitching()) ++leaps;
            if (!walker->IsWalking() && !walker->IsSwitching()) {
                replan(walker);
                ++plans;
            }
        }
    }
    state.counters["plans_per_frame"] = benchmark::Counter(double(plans) / double(state.iterations()));
    state.counters["leaping_per_frame"] = benchmark::Counter(double(leaps) / double(state.iterations()));
    state.counters["walkers"] = kWalkers;
    // Leaving the level is a scene unload: nothing takes crossings apart.
    game::GameController::set_SceneActive(false);
}

// The step alone: the same walkers walk to and fro along their own paths,
// without the route finder.
void BM_WalkerStepsPerFrame(benchmark::State& state) {
    World world;
    Network net = Build(world, int(state.range(0)));
    for (MoveOnSpline* walker : net.walkers) walker->MoveToParameter(0.95f, false);
    for (auto _ : state) {
        world.Run(1, kFrame);
        for (MoveOnSpline* walker : net.walkers)
            if (!walker->IsWalking()) walker->MoveToParameter(walker->Parameter() > 0.5f ? 0.05f : 0.95f, false);
    }
    state.counters["walkers"] = kWalkers;
    game::GameController::set_SceneActive(false);
}

}  // namespace

BENCHMARK(BM_WalkersPerFrame)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkerStepsPerFrame)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);
