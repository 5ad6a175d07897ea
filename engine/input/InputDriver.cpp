/*
 * Turns pointer, key and scroll actions into injector events, stepping the world right after each
 * one. Pointer calls also record where the pointer was last put, and MoveTo starts from that
 * record. Tap and Drag are built from Down, MoveTo and Up, so each part gets frames of its own.
 */
#include "engine/input/InputDriver.h"

namespace engine {

// Adds an unknown pointer on first use. The reference holds only until another pointer is added,
// since that may move the vector's storage.
Vector2& InputDriver::LastPosition(int pointer) {
    for (Last& l : last_)
        if (l.pointer == pointer) return l.position;
    last_.push_back({pointer, {}});
    return last_.back().position;
}

void InputDriver::Down(int pointer, Vector2 position) {
    LastPosition(pointer) = position;
    InputInjector::Pointer(pointer, PointerAction::Down, position);
    Step();
}

void InputDriver::Up(int pointer, Vector2 position) {
    LastPosition(pointer) = position;
    InputInjector::Pointer(pointer, PointerAction::Up, position);
    Step();
}

void InputDriver::Cancel(int pointer, Vector2 position) {
    LastPosition(pointer) = position;
    InputInjector::Pointer(pointer, PointerAction::Cancel, position);
    Step();
}

void InputDriver::MoveTo(int pointer, Vector2 position, int frames) {
    Vector2 from = LastPosition(pointer);
    for (int i = 1; i <= frames; ++i) {
        // The last step uses the target itself, so rounding cannot leave the pointer short: x from
        // 0 to 90 in 3 frames gives 30, 60, 90.
        Vector2 at = i == frames ? position : Vector2::LerpUnclamped(from, position, float(i) / float(frames));
        InputInjector::Pointer(pointer, PointerAction::Move, at);
        Step();
    }
    LastPosition(pointer) = position;
}

void InputDriver::Tap(int pointer, Vector2 position) {
    Down(pointer, position);
    Up(pointer, position);
}

void InputDriver::Drag(int pointer, Vector2 from, Vector2 to, int frames) {
    Down(pointer, from);
    MoveTo(pointer, to, frames);
    Up(pointer, to);
}

void InputDriver::KeyDown(KeyCode key) {
    InputInjector::Key(key, true);
    Step();
}

void InputDriver::KeyUp(KeyCode key) {
    InputInjector::Key(key, false);
    Step();
}

void InputDriver::Scroll(Vector2 delta) {
    InputInjector::MouseScroll(delta);
    Step();
}

void InputDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
}

}  // namespace engine
