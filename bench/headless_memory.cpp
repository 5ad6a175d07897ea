// Resident memory of a headless run of level 02 left idle, after 100 and
// after 10,000 frames (drawn offscreen through EGL at 1024x768). Each run is
// the real player binary in a child process, so the figure is the whole
// program's peak resident set; a run whose memory stays flat shows the same
// peak at both lengths.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The child's peak resident set in MiB; negative when it could not run or
// did not end normally.
double PeakResidentMiB(int frames) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ridgeway-bench-memory-" + std::to_string(getpid()));
    std::vector<std::string> args = {RIDGEWAY_PLAYER,        "--headless", "--scene",     "02-first-hill", "--frames",
                                     std::to_string(frames), "--data-dir", data.string(), "--log-level",   "1"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, RIDGEWAY_PLAYER, nullptr, nullptr, argv.data(), environ) != 0) return -1.0;
    int status = 0;
    rusage usage{};
    const pid_t ended = wait4(child, &status, 0, &usage);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_HeadlessIdleMemory(benchmark::State& state) {
    const int frames = int(state.range(0));
    double mib = 0.0;
    for (auto _ : state) {
        mib = PeakResidentMiB(frames);
        if (mib < 0.0) {
            state.SkipWithError("the headless player did not run to its end");
            return;
        }
    }
    state.counters["frames"] = double(frames);
    state.counters["peak_rss_MiB"] = mib;
}

BENCHMARK(BM_HeadlessIdleMemory)->Arg(100)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
