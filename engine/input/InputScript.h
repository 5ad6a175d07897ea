// Recorded input for headless runs and tests (`*.input.json`), played into
// the input injector so that it takes the same path as live input:
//
//     {"events": [
//       {"t": 0.50, "pointer": 0, "phase": "down", "x": 400, "y": 300},
//       {"frame": 40, "pointer": 0, "phase": "up"},
//       {"t": 1.20, "key": "R", "phase": "down"},
//       {"t": 1.30, "scroll": [0, -1]},
//       {"t": 2.00, "touch": 3, "phase": "began", "x": 200, "y": 100},
//       {"t": 3.00, "application": "pause"}
//     ]}
//
// `t` is seconds of unscaled world time, `frame` a frame number
// (Time::frameCount, 1 for the first frame). Events play in the order of the
// file, each in the first frame's input phase at or after its time and not
// before the event ahead of it. Pointer phases are down, move, up and cancel;
// x and y (screen pixels, origin at the lower left) may be left out after the
// first event of a pointer, which keeps its last position. Key phases are down
// and up; keys are named as KeyCodeFromName accepts.
//
// Touches are fingers of a touch screen, each with its own id and position,
// in the phases a touch screen reports: began, moved, stationary (held still;
// it changes nothing), ended and canceled; x and y follow the pointer rule. A
// script with touches plays on a touch screen: Play switches the world to the
// touch build, where the first finger drives the mouse and pointers are
// fingers too, so a touch id may not also be a pointer of the script.
//
// Application events stand for the app going to the background and back
// ("pause", "resume") and the window losing and gaining the focus
// ("unfocus", "focus"); behaviours hear them as OnApplicationPause and
// OnApplicationFocus.
//
// A script that cannot be played as written is refused whole: a bad event,
// an event timed before the one ahead of it (times against times, frames
// against frames), an up of a pointer that is not down, or a touch that
// begins twice or moves, rests or ends while not down.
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
        enum class Kind { Pointer, Key, Scroll, Touch, Application };
        enum class AppEvent { Pause, Resume, Focus, Unfocus };
        Kind kind = Kind::Pointer;
        // When: seconds of unscaled time, or a frame number.
        std::optional<double> t;
        std::optional<int> frame;
        // A pointer's or a touch's id.
        int pointer = 0;
        PointerAction action = PointerAction::Down;
        TouchPhase touchPhase = TouchPhase::Began;
        Vector2 position;
        KeyCode key = KeyCode::None;
        bool keyDown = true;
        Vector2 scroll;
        AppEvent app = AppEvent::Pause;
    };

    std::vector<Event> events;

    // Null, with `error` naming the file (and the event's index, for a bad
    // event), when it cannot be read or is not a playable input script.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    // As Load, from text; `fileName` names the source in messages.
    static std::optional<InputScript> Parse(std::string_view text, const std::string& fileName, std::string& error);

    bool hasTouches() const;

    // Plays the script in the current world, replacing one that is playing;
    // with touches, the world becomes a touch build.
    void Play() const;
    // The hook order among the input phase hooks: before the input update.
    static constexpr int kPlayOrder = -100;
};

}  // namespace engine
