// Times a hot path against its peer (a plain loop or another library doing
// the same work) in one run, so the ratio holds even on a loaded machine:
// each side runs alternately for a few short rounds and keeps its best round.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace bench_support {

// The best time of one call of `work`, in nanoseconds, over `rounds` rounds of
// `calls` calls each.
inline double BestNanosPerCall(const std::function<void()>& work, int calls, int rounds) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count() / double(calls));
    }
    return best;
}

// Sets the counters "<name>_ns" (the peer's time per call) and "ratio" (ours
// over the peer's, below 1 when ours is faster).
inline void ReportPeerRatio(benchmark::State& state, const std::function<void()>& ours,
                            const std::function<void()>& peer, const std::string& name, int calls, int rounds = 7) {
    double own = 1e300, other = 1e300;
    for (int r = 0; r < rounds; ++r) {
        own = std::min(own, BestNanosPerCall(ours, calls, 1));
        other = std::min(other, BestNanosPerCall(peer, calls, 1));
    }
    state.counters[name + "_ns"] = other;
    state.counters["ours_ns"] = own;
    state.counters["ratio"] = own / other;
}

}  // namespace bench_support
