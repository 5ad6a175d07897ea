// What the player does this frame: touches, mouse buttons, position and
// scroll, and keys. The state is read from the injector's events once per
// frame, in the frame's input phase, so every reader in a frame sees the same
// values; a press or release always shows for a whole frame (see
// InputInjector.h).
//
// Two kinds of build, chosen at run time (the default is Touch when compiled
// with TOUCH and without EDITOR, Desktop otherwise):
// - Desktop: the mouse is real and simulates the first touch: while the left
//   button is held, touchCount is 1 and touch 0 (finger 0) follows the mouse,
//   Began on the press frame and Ended on the release frame. Touch events are
//   ignored.
// - Touch: touches are real and the first touch simulates the mouse: mouse
//   button 0 goes down when a finger touches while no other finger drives
//   the mouse, the mouse position follows that finger, and its release is
//   mouse button 0 up. Mouse button and motion events are ignored.
//
// State belongs to the current world: a new world starts with nothing held
// and the default build.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    // Screen pixels, origin at the lower left.
    Vector2 position;
    // Where the touch began.
    Vector2 rawPosition;
    // Since the previous frame; zero on the frame the touch began.
    Vector2 deltaPosition;
    // Unscaled seconds since the touch last began or moved.
    float deltaTime = 0.0f;
    // Taps in quick succession at about the same place, this one included.
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Where the input update runs among the input phase hooks; sources that
    // feed the injector during the phase (scripts) hook in before it.
    static constexpr int kUpdateOrder = 0;
    // A touch continues the tap count of the previous tap when it begins
    // within this many seconds of that tap's end and within kTapSlopInches
    // of it; a tap is a touch that ended within kMultiTapTime of beginning
    // and within kTapSlopInches of where it began.
    static constexpr float kMultiTapTime = 0.3f;
    static constexpr float kTapSlopInches = 0.25f;

    static bool touchBuild();
    static void set_touchBuild(bool value);

    static int touchCount();
    // Throws std::out_of_range for an index outside [0, touchCount).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    // When off, only the first finger down is reported; others are ignored
    // until they lift.
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool value);

    // Buttons 0 (left), 1 (right), 2 (middle) and up to 6; others throw
    // std::out_of_range.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // Wheel steps this frame; y is positive away from the player.
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    // "Mouse ScrollWheel" (scroll y times 0.1), "Mouse X" and "Mouse Y" (the
    // mouse's movement this frame in pixels times 0.1). Other names throw
    // std::invalid_argument, as an axis that is not set up does.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held, or pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();
};

}  // namespace engine
