// Starts the headless renderer for a drawing benchmark at 1024x768; a machine
// without a GL driver skips the benchmark with the reason.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"

namespace bench_support {
inline bool StartHeadlessRendering(benchmark::State& state) {
    std::string error;
    if (!engine::RenderDevice::active() && !engine::RenderDevice::StartHeadless(error)) {
        state.SkipWithError(("no headless OpenGL: " + error).c_str());
        return false;
    }
    engine::Screen::SetResolution(1024, 768, false);
    return true;
}
}  // namespace bench_support
