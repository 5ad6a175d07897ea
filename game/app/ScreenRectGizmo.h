// Draws a screen rectangle (or one given in world units) as four gizmo
// lines at a depth in front of the main camera.
#pragma once

#include "engine/core/math/Rect.h"

namespace game {

class ScreenRectGizmo {
public:
    ScreenRectGizmo() = delete;

    // A depth of +infinity stands for the main camera's near clip distance.
    // A screen rectangle (worldMode false) goes through the main camera's
    // ScreenToWorldPoint. NullReferenceError when the main camera is needed
    // and there is none.
    static void DrawRect(bool worldMode, const engine::Rect& rect, float depth);
};

}  // namespace game
