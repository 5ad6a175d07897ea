// Scripted input from C++, for tests and tools: each call feeds the injector
// as an input script's event would, then steps the world, so a test reads
// like the script it replaces. Pointers are named as in input scripts.
#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/core/math/Vector2.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputDriver {
public:
    explicit InputDriver(World& world, float frameStep = 1.0f / 60.0f) : world_(world), step_(frameStep) {}

    // Each takes effect in the next frame, which it runs.
    void Down(int pointer, Vector2 position);
    void Up(int pointer, Vector2 position);
    void Cancel(int pointer, Vector2 position);
    // Moves in `frames` equal steps, one frame each, ending at `position`.
    void MoveTo(int pointer, Vector2 position, int frames = 1);
    // Down, then up at the same place in the next frame.
    void Tap(int pointer, Vector2 position);
    // Down at `from`, a move over `frames` frames, then up at `to`.
    void Drag(int pointer, Vector2 from, Vector2 to, int frames);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Scroll(Vector2 delta);
    void Frames(int n);

private:
    void Step() { world_.Step(step_); }
    Vector2& LastPosition(int pointer);

    World& world_;
    float step_;
    struct Last {
        int pointer;
        Vector2 position;
    };
    std::vector<Last> last_;
};

}  // namespace engine
