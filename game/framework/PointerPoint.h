// Where a pointer is and which pointer it is: the argument of the pointer
// events of the hover, tap and drag components. The position is a screen
// point with the depth in front of the camera as z, or a world point when
// the component converts to world space.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Vector3.h"

namespace game {

struct PointerPoint {
    PointerPoint() = default;
    PointerPoint(int pointerId, engine::Vector3 position) : position(position), pointerId(pointerId) {}

    engine::Vector3 position;
    int pointerId = 0;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::PointerPoint)
