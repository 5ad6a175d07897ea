// Recorded input for headless runs and tests (`*.input.json`), played into
// the input injector so that it takes the same path as live input:
//
//     {"events": [
//       {"t": 0.50, "pointer": 0, "phase": "down", "x": 400, "y": 300},
//       {"frame": 40, "pointer": 0, "phase": "up"},
//       {"t": 1.20, "key": "R", "phase": "down"},
//       {"t": 1.30, "scroll": [0, -1]}
//     ]}
//
// `t` is seconds of unscaled world time, `frame` a frame number
// (Time::frameCount, 1 for the first frame). Events play in the order of the
// file, each in the first frame's input phase at or after its time and not
// before the event ahead of it. Pointer phases are down, move, up and cancel;
// x and y (screen pixels, origin at the lower left) may be left out after the
// first event of a pointer, which keeps its last position. Key phases are down
// and up; keys are named as KeyCodeFromName accepts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputScript {
public:
    struct Event {
        enum class Kind { Pointer, Key, Scroll };
        Kind kind = Kind::Pointer;
        // When: seconds of unscaled time, or a frame number.
        std::optional<double> t;
        std::optional<int> frame;
        int pointer = 0;
        PointerAction action = PointerAction::Down;
        Vector2 position;
        KeyCode key = KeyCode::None;
        bool keyDown = true;
        Vector2 scroll;
    };

    std::vector<Event> events;

    // Null, with `error` naming the file, when it cannot be read or is not an
    // input script. A bad event is logged with the file and its index, and
    // left out.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    // As Load, from text; `fileName` names the source in messages.
    static std::optional<InputScript> Parse(std::string_view text, const std::string& fileName, std::string& error);

    // Plays the script in the current world, replacing one that is playing.
    void Play() const;
    // The hook order among the input phase hooks: before the input update.
    static constexpr int kPlayOrder = -100;
};

}  // namespace engine
