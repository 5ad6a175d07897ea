/*
 * Copies only the point's position to the transform; nothing is stored between calls.
 */
#include "game/animation/PositionSetter.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void PositionSetter::SetPosition(PointerPoint point) { transform()->set_position(point.position); }

ENGINE_REGISTER(PositionSetter) { type.Method("SetPosition", &PositionSetter::SetPosition); }

}  // namespace game
