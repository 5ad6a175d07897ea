#include "engine/player/PlayerOptions.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<float> PlayerOptions::FrameStep() const {
    if (fixedDt) return fixedDt;
    if (headless) return 1.0f / 60.0f;
    return std::nullopt;
}

std::string PlayerOptions::Usage() {
    return "usage: ridgeway [--headless] [--no-render] [--frames N | --seconds S] [--fixed-dt S]\n"
           "                [--log-level N] [--seed N] [--scene NAME|PATH] [--dump-scene FILE]\n"
           "                [--data-dir DIR] [--input FILE] [--resolution WxH] [--dpi N]\n"
           "                [--screenshot FILE] [--audio-out FILE]\n";
}

std::optional<std::string> PlayerOptions::Parse(const std::vector<std::string>& args, PlayerOptions& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        auto missing = [&] { return a + " needs a value"; };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--no-render") {
            out.noRender = true;
        } else if (a == "--frames") {
            auto v = value();
            int n = 0;
            if (!v) return missing();
            if (!ParseNumber(*v, n) || n < 0) return "--frames takes a whole number of frames, not '" + *v + "'";
            out.frames = n;
        } else if (a == "--seconds") {
            auto v = value();
            double s = 0;
            if (!v) return missing();
            if (!ParseNumber(*v, s) || !(s >= 0) || !std::isfinite(s))
                return "--seconds takes a number of seconds, not '" + *v + "'";
            out.seconds = s;
        } else if (a == "--fixed-dt") {
            auto v = value();
            float s = 0;
            if (!v) return missing();
            if (!ParseNumber(*v, s) || !(s > 0) || !std::isfinite(s))
                return "--fixed-dt takes a positive number of seconds, not '" + *v + "'";
            out.fixedDt = s;
        } else if (a == "--log-level") {
            auto v = value();
            int n = 0;
            if (!v) return missing();
            if (!ParseNumber(*v, n) || n < 0) return "--log-level takes a level from 0, not '" + *v + "'";
            out.logLevel = n;
        } else if (a == "--seed") {
            auto v = value();
            int n = 0;
            if (!v) return missing();
            if (!ParseNumber(*v, n)) return "--seed takes a whole number, not '" + *v + "'";
            out.seed = n;
        } else if (a == "--scene" || a == "--dump-scene" || a == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return missing();
            (a == "--scene" ? out.scene : a == "--dump-scene" ? out.dumpScene : out.dataDir) = *v;
        } else if (a == "--input") {
            auto v = value();
            if (!v || v->empty()) return missing();
            out.input = *v;
        } else if (a == "--resolution") {
            auto v = value();
            if (!v) return missing();
            size_t x = v->find_first_of("xX");
            Size size;
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), size.width) ||
                !ParseNumber(v->substr(x + 1), size.height) || size.width <= 0 || size.height <= 0)
                return "--resolution takes WIDTHxHEIGHT in pixels, not '" + *v + "'";
            out.resolution = size;
        } else if (a == "--dpi") {
            auto v = value();
            float n = 0;
            if (!v) return missing();
            if (!ParseNumber(*v, n) || !(n > 0) || !std::isfinite(n))
                return "--dpi takes a positive number of pixels per inch, not '" + *v + "'";
            out.dpi = n;
        } else if (a == "--audio-out") {
            auto v = value();
            if (!v || v->empty()) return missing();
            out.audioOut = *v;
        } else if (a == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return missing();
            out.screenshot = *v;
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    if (out.frames && out.seconds) return "--frames and --seconds cannot be combined";
    if (out.audioOut && !out.headless) return "--audio-out needs --headless (it records the null audio device)";
    return std::nullopt;
}

}  // namespace engine
