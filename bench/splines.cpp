// Spline hot paths over a hill ridge of N nodes: the rebuild that every drag
// step runs, position queries (every walker and mesh vertex row) and the
// closest-point search behind every tap and grab (3 passes over 0..1 by 0.01).
// Each also reports its heap allocations per operation, which the queries
// must keep at zero. The position query and the arc-length table run beside
// a plain hand-written Catmull-Rom loop over the same points and report the
// ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/PeerRatio.h"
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
        // Nodes are 2 units apart in x, so the ridge runs from 0 to 2 * (nodes - 1), a width
        // BM_ClosestPoint relies on. The height stays within 1.5 of zero.
        node->transform()->set_localPosition({float(i) * 2.0f, std::sin(float(i) * 0.9f) * 1.5f, 0.0f});
        spline->nodes.emplace_back(node->AddComponent<SplineNode>());
    }
    world.EndBatch();
    return spline;
}

// The peer: the same curve (Hermite at tension 0.5 is Catmull-Rom) and the
// same arc-length table (accuracy sub-steps per segment, five chords each),
// written plainly over an array of points.
struct PlainCatmullRom {
    std::vector<Vector3> points;
    int accuracy = 5;
    // Where each sub-step begins, as a fraction of the whole length. The values ascend from 0,
    // which the binary search in Position needs.
    std::vector<double> starts;
    // Length of each sub-step, in world units while BuildTable measures and as a fraction of the
    // total once it is done.
    std::vector<double> lengths;

    // Evaluates one segment at t from 0 to 1, running from points[segment] to the next point.
    // Neighbours past either end are clamped to the end point, so in the first segment p0 equals
    // p1 and the tangent there is half of p2 - p1.
    Vector3 At(int segment, double t) const {
        const int last = int(points.size()) - 1;
        const Vector3& p0 = points[size_t(std::max(segment - 1, 0))];
        const Vector3& p1 = points[size_t(segment)];
        const Vector3& p2 = points[size_t(std::min(segment + 1, last))];
        const Vector3& p3 = points[size_t(std::min(segment + 2, last))];
        const float tt = float(t), t2 = tt * tt, t3 = t2 * tt;
        // The four weights are 1, 0, 0, 0 at t = 0 and 0, 1, 0, 0 at t = 1, so the curve passes
        // through p1 and p2 whatever the tangents are.
        return p1 * (2 * t3 - 3 * t2 + 1) + p2 * (-2 * t3 + 3 * t2) + (p2 - p0) * (0.5f * (t3 - 2 * t2 + tt)) +
               (p3 - p1) * (0.5f * (t3 - t2));
    }

    // Measures all sub-steps first and normalises afterwards, because the total is not known until
    // the last one. It needs at least two points: with fewer there are no segments and the table
    // stays empty.
    void BuildTable() {
        const int segments = int(points.size()) - 1;
        starts.assign(size_t(segments * accuracy), 0.0);
        lengths.assign(size_t(segments * accuracy), 0.0);
        double total = 0.0;
        for (int s = 0, i = 0; s < segments; ++s) {
            for (int k = 0; k < accuracy; ++k, ++i) {
                // A sub-step spans 1 / accuracy of the segment and a chord a fifth of that. With
                // accuracy 5 and k = 2 it runs from t = 0.4 to 0.6 in steps of 0.04.
                const double from = double(k) / accuracy, step = 0.2 / accuracy;
                Vector3 previous = At(s, from);
                double length = 0.0;
                for (int c = 1; c <= 5; ++c) {
                    const Vector3 current = At(s, from + step * c);
                    length += double((current - previous).magnitude());
                    previous = current;
                }
                lengths[size_t(i)] = length;
                total += length;
            }
        }
        for (size_t i = 0; i < lengths.size(); ++i) {
            // Each length is normalised before it is added to the next start. Lengths of 1, 1 and
            // 2 become 0.25, 0.25 and 0.5, with starts at 0, 0.25 and 0.5.
            lengths[i] /= total;
            if (i + 1 < lengths.size()) starts[i + 1] = starts[i] + lengths[i];
        }
    }

    // Maps a fraction of the arc length to a point, so equal steps of p cover roughly equal
    // distances. BuildTable has to have run since the points or accuracy last changed.
    Vector3 Position(double p) const {
        // Picks the last sub-step that starts below p. With starts 0, 0.25 and 0.5, p = 0.3 finds
        // index 2 and steps back to 1. At p = 0 the result would be -1, hence the clamp to 0.
        const size_t i =
            size_t(std::max<std::ptrdiff_t>(std::lower_bound(starts.begin(), starts.end(), p) - starts.begin() - 1, 0));
        // Coinciding points give a sub-step of no length, and the test avoids dividing by it.
        const double within = lengths[i] > 0.0 ? (p - starts[i]) / lengths[i] : 0.0;
        // Splits the index back into segment and sub-step: with accuracy 5, index 7 is segment 1,
        // sub-step 2, and within = 0.5 gives t = 0.5.
        return At(int(i) / accuracy, (double(i % size_t(accuracy)) + within) / accuracy);
    }
};

PlainCatmullRom PeerOf(const Spline& spline) {
    PlainCatmullRom peer;
    for (const auto& node : spline.liveNodes) peer.points.push_back(node->Position());
    // Copied before BuildTable because it sets the table's size, and so that both sides do the
    // same number of sub-steps.
    peer.accuracy = spline.accuracy;
    peer.BuildTable();
    return peer;
}

void BM_Rebuild(benchmark::State& state) {
    World world;
    Spline* spline = MakeRidge(world, int(state.range(0)), Spline::InterpolationMode::Hermite);
    // Read after the ridge is built, so its set-up allocations are not counted.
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
        // Subtracting 1 instead of restarting at 0 keeps the remainder: 73 steps reach 1.0001,
        // which wraps to 0.0001, so the next lap queries slightly different positions.
        if (p > 1.0f) p -= 1.0f;
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("positions");
    // Built after ReportAllocations, so the peer's vectors do not count as the spline's.
    const PlainCatmullRom peer = PeerOf(*spline);
    float q = 0.0f;
    // Both callables draw from this one sequence, so spline and peer get the same kind of
    // spread-out positions at the same small extra cost.
    auto next = [&q] {
        q += 0.0137f;
        if (q > 1.0f) q -= 1.0f;
        return q;
    };
    bench_support::ReportPeerRatio(
        state, [&] { benchmark::DoNotOptimize(spline->GetPositionOnSpline(next())); },
        [&] { benchmark::DoNotOptimize(peer.Position(double(next()))); }, "plain_loop", 20000);
}

void BM_ArcLengthTable(benchmark::State& state) {
    World world;
    Spline* spline = MakeRidge(world, int(state.range(0)), Spline::InterpolationMode::Hermite);
    const size_t before = allocations;
    for (auto _ : state) {
        spline->lengthData.Calculate(*spline);
        benchmark::DoNotOptimize(spline->lengthData.total);
    }
    ReportAllocations(state, before);
    // Not const, unlike in BM_PositionQuery, because the comparison rebuilds its table on each
    // call.
    PlainCatmullRom peer = PeerOf(*spline);
    bench_support::ReportPeerRatio(
        state,
        [&] {
            spline->lengthData.Calculate(*spline);
            benchmark::DoNotOptimize(spline->lengthData.total);
        },
        [&] {
            peer.BuildTable();
            benchmark::DoNotOptimize(peer.starts.back());
        },
        "plain_loop", 200);
}

void BM_ClosestPoint(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    Spline* spline = MakeRidge(world, n, Spline::InterpolationMode::Hermite);
    float x = 0.0f;
    // The x of the last node, 22 for n = 12. Wrapping by it keeps the query point above the ridge.
    const float width = float(n - 1) * 2.0f;
    const size_t before = allocations;
    for (auto _ : state) {
        // The query height of 3 is above the nodes' highest possible 1.5, so the point does not
        // sit on a node.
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
BENCHMARK(BM_ArcLengthTable)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClosestPoint)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
