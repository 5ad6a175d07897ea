// The one way input reaches the engine: the window's event translation, input
// scripts and test code all call these. Events queue until the next input
// update (in the frame's input phase), which applies them in order.
//
// A press or release always shows for a whole frame: when a button, key or
// finger would change twice in one frame (a press and its release, a release
// and a new press), the second change and every later event of that source
// (the mouse, that key, that finger) wait for the next frame.
#pragma once

#include "engine/core/math/Vector2.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class PointerAction { Down, Move, Up, Cancel };

class InputInjector {
public:
    // Positions are screen pixels, origin at the lower left.
    static void MouseMove(Vector2 position);
    static void MouseButton(int button, bool down);
    // Wheel steps, accumulated over the frame.
    static void MouseScroll(Vector2 delta);
    static void Key(KeyCode key, bool down);
    // Began, Moved, Ended or Canceled; Stationary is what a frame without
    // events reports.
    static void Touch(int fingerId, TouchPhase phase, Vector2 position);

    // A pointer as input scripts name it: in touch builds a finger id; in
    // desktop builds a mouse button, the mouse moving to the position first
    // (Cancel releases the button).
    static void Pointer(int pointer, PointerAction action, Vector2 position);

    // The window's drawable size changed.
    static void Resize(int width, int height);
};

}  // namespace engine
