// The state of one pointer (a finger, or a mouse button) in the latest input
// update, as the pointer input manager hands it to its listeners by value.
// A default record (all zero, not Active) stands for a pointer never seen.
#pragma once

#include "engine/core/math/Vector2.h"

namespace game {

// Bits of PointerRecord::Flags.
struct PointerFlags {
    // The pointer began in this update.
    static constexpr int Down = 1;
    // The pointer is pressed in this update (began, moved or stationary).
    static constexpr int Held = 2;
    // The pointer ended in this update (ended or cancelled).
    static constexpr int Up = 4;
};

struct PointerRecord {
    bool Active = false;
    int PointerId = 0;
    int Flags = 0;
    // Screen pixels, origin at the lower left.
    engine::Vector2 Position;
    // Since the previous update.
    engine::Vector2 Delta;
    engine::Vector2 StartPosition;
    // Time::realtimeSinceStartup when the pointer began.
    float StartTime = 0.0f;

    void Begin(int pointerId, int flags, engine::Vector2 position);
    // Active, PointerId, StartPosition and StartTime stay.
    void Update(int flags, engine::Vector2 position);
    void Clear() { Active = false; }

    engine::Vector2 TotalDelta() const { return Position - StartPosition; }
    engine::Vector2 PreviousPosition() const { return Position - Delta; }
    float Duration() const;

    static int MakeFlags(bool down, bool held, bool up) {
        return (down ? PointerFlags::Down : 0) | (held ? PointerFlags::Held : 0) | (up ? PointerFlags::Up : 0);
    }
};

}  // namespace game
