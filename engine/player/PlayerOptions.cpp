/*
 * Reads the arguments in one pass from left to right, then checks the rules that join two options.
 * The helpers inside the loop share its index and move it past each value they take. Fields are
 * filled along the way, so after a failure the output holds whatever was read before it. When an
 * option is repeated, the last value stays.
 */
#include "engine/player/PlayerOptions.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace engine {

namespace {

// Accepts text that is a number from end to end: "12x" stops at the x and fails, as do "", " 5"
// and "+5". Values too large for T fail too. The output may already be changed on failure (12 for
// "12x"), so callers test the result first.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<float> PlayerOptions::FrameStep() const {
    // Tests whether a step was given, not its value, and comes first so that a window can run on
    // fixed steps too.
    if (fixedDt) return fixedDt;
    if (headless) return 1.0f / 60.0f;
    return std::nullopt;
}

std::string PlayerOptions::Usage() {
    return "usage: ridgeway [--headless] [--no-render] [--frames N | --seconds S] [--fixed-dt S]\n"
           "                [--log-level N] [--seed N] [--scene NAME|PATH] [--dump-scene FILE]\n"
           "                [--data-dir DIR] [--input FILE] [--resolution WxH] [--dpi N]\n"
           "                [--screenshot FILE] [--audio-out FILE] [--inspector]\n";
}

std::optional<std::string> PlayerOptions::Parse(const std::vector<std::string>& args, PlayerOptions& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option's own name after the index moves on, so messages name the
        // option and not its value.
        const std::string& a = args[i];
        auto missing = [&] { return a + " needs a value"; };
        // The value after the option, into `field` when `accept` takes it.
        auto number = [&](auto& field, auto accept, const char* what) -> std::optional<std::string> {
            // The next word is the value whatever it looks like: "--frames --headless" fails with
            // a message that quotes '--headless'.
            if (i + 1 >= args.size()) return missing();
            const std::string& text = args[++i];
            // The type comes from the field's optional, so one helper reads int, float and double.
            // Parsing into a local leaves the field untouched when the value is refused.
            typename std::decay_t<decltype(field)>::value_type n{};
            if (!ParseNumber(text, n) || !accept(n)) return a + " takes " + what + ", not '" + text + "'";
            field = n;
            return std::nullopt;
        };
        auto text = [&](std::optional<std::string>& field) -> std::optional<std::string> {
            // An empty word counts as missing, so a text field that is set is never empty.
            if (i + 1 >= args.size() || args[i + 1].empty()) return missing();
            field = args[++i];
            return std::nullopt;
        };
        // The number parser also reads "inf" and "nan". The comparison refuses nan, and the finite
        // test refuses infinity.
        auto positive = [](auto x) { return x > 0 && std::isfinite(double(x)); };
        std::optional<std::string> error;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--inspector") {
            out.inspector = true;
        } else if (a == "--no-render") {
            out.noRender = true;
        } else if (a == "--frames") {
            // Zero is allowed: the run then loads its scene and ends before the first step.
            error = number(
                out.frames, [](int n) { return n >= 0; }, "a whole number of frames");
        } else if (a == "--seconds") {
            error = number(
                out.seconds, [](double s) { return s >= 0 && std::isfinite(s); }, "a number of seconds");
        } else if (a == "--fixed-dt") {
            // A step far longer than a frame runs the fixed-time work for ever
            // within one frame, and one far shorter never reaches the end.
            error = number(
                out.fixedDt, [](float s) { return s >= kMinFixedDt && s <= kMaxFixedDt; },
                "a positive number of seconds, from 0.0001 to 1");
        } else if (a == "--log-level") {
            error = number(
                out.logLevel, [](int n) { return n >= 0; }, "a level from 0");
        } else if (a == "--seed") {
            error = number(
                out.seed, [](int) { return true; }, "a whole number");
        } else if (a == "--dpi") {
            error = number(out.dpi, positive, "a positive number of pixels per inch");
        } else if (a == "--scene") {
            error = text(out.scene);
        } else if (a == "--dump-scene") {
            error = text(out.dumpScene);
        } else if (a == "--data-dir") {
            error = text(out.dataDir);
        } else if (a == "--input") {
            error = text(out.input);
        } else if (a == "--audio-out") {
            error = text(out.audioOut);
        } else if (a == "--screenshot") {
            error = text(out.screenshot);
        } else if (a == "--resolution") {
            if (i + 1 >= args.size()) return missing();
            const std::string& r = args[++i];
            size_t x = r.find_first_of("xX");
            Size size;
            // The split is at the first x: "1920x1080" gives 1920 and 1080. "1920x" leaves an
            // empty height and "1x2x3" leaves "2x3", and both fail to parse. The test for a
            // missing x must come first, as the later ones rely on its position.
            if (x == std::string::npos || !ParseNumber(r.substr(0, x), size.width) ||
                !ParseNumber(r.substr(x + 1), size.height) || size.width <= 0 || size.height <= 0 ||
                size.width > kMaxResolution || size.height > kMaxResolution)
                return "--resolution takes WIDTHxHEIGHT in pixels, each at most " + std::to_string(kMaxResolution) +
                       ", not '" + r + "'";
            out.resolution = size;
        } else {
            return "unknown argument '" + a + "'";
        }
        if (error) return error;
    }
    // Checked after the loop so that the order of the options does not matter.
    if (out.frames && out.seconds) return "--frames and --seconds cannot be combined";
    if (out.audioOut && !out.headless) return "--audio-out needs --headless (it records the null audio device)";
    return std::nullopt;
}

}  // namespace engine
