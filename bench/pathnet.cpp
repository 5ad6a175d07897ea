// The path network's hot paths on a level of N paths: half of them curved
// rows running left to right at rising heights and depths, half of them
// climbs crossing every row. Rebuilding every intersector is what a level
// does after a camera move; planning a route is what every tap does. The
// planning runs beside Boost Graph Library's Dijkstra on the graph the route
// finder built, and reports the ratio.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "bench/support/PeerRatio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/camera/GameCamera.h"
#include "game/framework/GameController.h"
#include "game/pathnet/RouteFinder.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineNode.h"

using namespace engine;

namespace {

game::SplineIntersector* MakePath(World& world, const std::string& name, const std::vector<Vector3>& points) {
    world.BeginBatch();
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position({0.0f, 0.0f, points.front().z});
    auto* spline = go->AddComponent<game::Spline>();
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* node = GameObject::CreateIn(*go->scene(), "Node", go->transform());
        node->transform()->set_localPosition({points[i].x, points[i].y, 0.0f});
        spline->nodes.emplace_back(node->AddComponent<game::SplineNode>());
    }
    auto* intersector = go->AddComponent<game::SplineIntersector>();
    world.EndBatch();
    return intersector;
}

struct Level {
    std::vector<game::SplineIntersector*> rows;
    std::vector<game::SplineIntersector*> climbs;
    game::RouteFinder* finder = nullptr;
};

// N paths over a screen-sized area: N/2 wavy rows and N/2 climbs.
Level MakeLevel(World& world, int n) {
    GameObject::Create("Game Controller")->AddComponent<game::GameController>();
    GameObject* cameraObject = GameObject::Create("Game Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->transform()->set_position({0.0f, 0.0f, -30.0f});
    cameraObject->AddComponent<game::GameCamera>();
    Level level;
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {
        const float y = -10.0f + 20.0f * float(i) / float(half);
        const float z = float(i % 3);
        std::vector<Vector3> points;
        for (int k = 0; k <= 6; ++k)
            points.push_back({-20.0f + 40.0f * float(k) / 6.0f, y + 0.4f * std::sin(float(k + i)), z});
        level.rows.push_back(MakePath(world, "Row " + std::to_string(i), points));
    }
    for (int j = 0; j < n - half; ++j) {
        const float x = -18.0f + 36.0f * float(j) / float(n - half);
        const float z = float(j % 2) * 0.5f;
        level.climbs.push_back(MakePath(world, "Climb " + std::to_string(j), {{x, -11.0f, z}, {x + 1.5f, 11.0f, z}}));
    }
    GameObject* walker = GameObject::Create("Walker");
    walker->AddComponent<game::SplineAttachedObject>();
    level.finder = walker->AddComponent<game::RouteFinder>();
    world.Step(1.0f / 60.0f);
    walker->GetComponent<game::SplineAttachedObject>()->SetSplineAndParameter(level.rows.front()->spline.get(), 0.05f);
    return level;
}

void BM_RebuildAllIntersectors(benchmark::State& state) {
    World world;
    Level level = MakeLevel(world, int(state.range(0)));
    size_t crossings = 0;
    for (auto _ : state) {
        for (auto* i : level.rows) i->Rebuild();
        for (auto* i : level.climbs) i->Rebuild();
    }
    for (auto* i : level.rows) crossings += i->intersections.Count();
    state.counters["crossing_nodes"] = double(crossings);
    // Seconds per crossing of a rebuild of all: flat while the cost grows
    // with the crossings rather than with the pairs of paths.
    state.counters["per_crossing"] = benchmark::Counter(
        double(crossings), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    game::GameController::set_SceneActive(false);
}

void BM_PlanRoute(benchmark::State& state) {
    World world;
    Level level = MakeLevel(world, int(state.range(0)));
    const game::SplinePosition target(level.rows.back()->spline.get(), 0.95f);
    size_t waypoints = 0;
    for (auto _ : state) {
        if (!level.finder->FindRouteTo(target)) state.SkipWithError("no route across the network");
        waypoints = level.finder->GetRoute()->size();
    }
    state.counters["waypoints"] = double(waypoints);
    state.counters["graph_nodes"] = double(level.finder->LastGraph().size());

    // The peer searches the very graph of the last plan, with its edge costs.
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, float>>;
    const auto& nodes = level.finder->LastGraph();
    Graph graph(nodes.size());
    size_t edges = 0;
    for (const game::RouteFinder::GraphEdge& e : level.finder->LastGraphEdges()) {
        boost::add_edge(e.from, e.to, nodes[e.from]->GetCost(nodes[e.to]), graph);
        ++edges;
    }
    std::vector<float> distances(nodes.size());
    std::vector<Graph::vertex_descriptor> predecessors(nodes.size());
    state.counters["graph_edges"] = double(edges);
    bench_support::ReportPeerRatio(
        state, [&] { benchmark::DoNotOptimize(level.finder->FindRouteTo(target)); },
        [&] {
            boost::dijkstra_shortest_paths(graph, Graph::vertex_descriptor(0),
                                           boost::predecessor_map(predecessors.data()).distance_map(distances.data()));
            benchmark::DoNotOptimize(distances.back());
        },
        "boost_dijkstra", 20);
    game::GameController::set_SceneActive(false);
}

BENCHMARK(BM_RebuildAllIntersectors)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanRoute)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
