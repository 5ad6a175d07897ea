// The ridgeway command line. Parsing is separate from running, so the rules
// (and the exit status 2 for bad arguments) can be tested.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PlayerOptions {
    static constexpr float kMinFixedDt = 0.0001f;
    static constexpr float kMaxFixedDt = 1.0f;
    // No driver draws more on a side; the device may allow less.
    static constexpr int kMaxResolution = 16384;

    bool headless = false;
    bool noRender = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<float> fixedDt;  // headless default 1/60
    std::optional<int> logLevel;
    std::optional<int> seed;
    std::optional<std::string> scene;  // name in the build list, or a path
    std::optional<std::string> dumpScene;
    std::optional<std::string> dataDir;
    std::optional<std::string> input;  // an input script
    struct Size {
        int width = 0;
        int height = 0;
    };
    std::optional<Size> resolution;
    std::optional<float> dpi;
    std::optional<std::string> screenshot;  // the last frame, as PNG
    std::optional<std::string> audioOut;    // the mix of the null device, as WAV
    bool inspector = false;                 // open the development inspector at start

    // The frame step: the given one, or 1/60 headless; none in a window,
    // which follows the real clock.
    std::optional<float> FrameStep() const;

    // Fills `out` from argv; on failure returns the reason.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, PlayerOptions& out);
    static std::string Usage();
};

}  // namespace engine
