// What code below the walker layer asks an object on the paths about the
// splines it stands on, beyond its own spline: a walker also counts the
// hill it stands on and, with a switch ahead, the next spline. The path
// walker implements it, so that shaping never depends on the walker layer.
#pragma once

#include "game/framework/Common.h"

namespace game {

class ISplineOccupant {
public:
    virtual ~ISplineOccupant() = default;

    // Whether the component is the object's spline (or, with a switch ahead,
    // the next one), an ancestor of it, or a spline whose parent also holds
    // the object's spline. With nextOnly and a switch ahead only the next
    // spline counts.
    virtual bool IsOnSpline(const Component* component, bool nextOnly) const = 0;
};

}  // namespace game
