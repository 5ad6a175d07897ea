// Starts a headless device for a drawing benchmark at 1024x768, which the
// benchmark attaches to its world; a machine without a GL driver skips the
// benchmark with the reason.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"

namespace bench_support {
inline std::unique_ptr<engine::RenderDevice> StartHeadlessRendering(benchmark::State& state) {
    std::string error;
    auto device = engine::RenderDevice::StartHeadless(error);
    if (!device) {
        state.SkipWithError(("no headless OpenGL: " + error).c_str());
        return nullptr;
    }
    engine::Screen::SetResolution(1024, 768, false);
    return device;
}
}  // namespace bench_support
