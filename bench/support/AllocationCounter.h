// Counts every heap allocation of the program, so a benchmark can report
// allocations per operation. It replaces the global operator new, so include
// it from exactly one file of a benchmark program.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {
inline size_t allocations = 0;

// Sets `counter` to the allocations made since `before`, per iteration.
inline void ReportAllocations(benchmark::State& state, size_t before, const char* counter = "allocs_per_op") {
    state.counters[counter] = benchmark::Counter(double(allocations - before) / double(state.iterations()));
}
}  // namespace bench_support

// Kept out of line, so the compiler pairs the calls by their declarations
// rather than by malloc and free.
[[gnu::noinline]] void* operator new(size_t size) {
    ++bench_support::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
